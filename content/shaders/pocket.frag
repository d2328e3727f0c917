#version 300 es
// A water or poison pocket. Its image holds the rim and the liquid; as _FillValue drops from 1 to 0
// the liquid level sinks from the top of the pocket to its bottom (with a small wobble), the part
// above the level fades to a pale trace, and the whole pocket fades a little once empty.
precision highp float;

in vec2 vUV;
in vec3 vWorld;

uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uTime;
uniform float _FillValue;  // 1 full .. 0 empty

out vec4 fragColor;

void main() {
    vec4 image = texture(uMainTex, vUV) * vec4(uColor.rgb * uColor.a, uColor.a);
    float fill = clamp(_FillValue, 0.0, 1.0);
    // The liquid occupies the inner disc; the rim (outer ring of the image) stays as it is.
    float radius = length(vUV - vec2(0.5)) * 2.0;
    float inner = 1.0 - smoothstep(0.72, 0.8, radius);
    float level = mix(0.92, 0.08, fill) + 0.015 * sin(vUV.x * 14.0 + uTime * 3.0) * fill * (1.0 - fill) * 4.0;
    float aa = fwidth(vUV.y) * 1.5;
    float liquid = smoothstep(level - aa, level + aa, vUV.y);
    float keep = mix(1.0, mix(0.18, 1.0, liquid), inner);
    float fade = mix(0.55, 1.0, fill);
    fragColor = image * keep * fade;
}
