#version 300 es
// The depth bar: the image's area filled from its top down to _Value (0..1), or from its left to
// the right with _Horizontal 1; the image itself (a frame or a plain white) multiplies both parts.
precision highp float;

in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;

uniform sampler2D uMainTex;
uniform float _Value;
uniform int _Horizontal;
uniform vec4 _FillColor;  // unset: gold
uniform vec4 _BackColor;  // unset: a dark translucent track

out vec4 fragColor;

void main() {
    vec4 fill = _FillColor.a > 0.0 ? _FillColor : vec4(0.98, 0.80, 0.03, 1.0);
    vec4 back = _BackColor.a > 0.0 ? _BackColor : vec4(0.08, 0.06, 0.05, 0.55);
    float along = _Horizontal == 1 ? vUV.x : vUV.y;
    float aa = max(fwidth(along), 1e-4);
    float filled = 1.0 - smoothstep(_Value - aa, _Value + aa, along);
    vec4 color = mix(back, fill, filled);
    // A rounded outline when the image has a corner radius.
    vec2 halfSize = vShape.xy;
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    fragColor = texture(uMainTex, vUV) * vec4(color.rgb * color.a, color.a) * vColor * coverage;
}
