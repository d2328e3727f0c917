#version 300 es
// A water or poison pickup. Its image is a pocket: an interior disc (radius 96 of the image's 256
// pixels, centred) inside a rim. As _FillValue drops from 1 to 0 the liquid's surface sinks from the
// top of the interior to its bottom; the drained part keeps only a faint film of _Color, a thin
// bright line of _Outline (a fraction of the interior's height) marks the surface, the rim stays.
precision highp float;

in vec2 vUV;
in vec3 vWorld;

uniform sampler2D uMainTex;
uniform float uTime;
uniform vec4 _Color;       // the liquid's colour for the drained film; unset: the image's own, dimmed
#ifdef BATCHED
// Drawn from an atlas page: vUV samples the page, vImageUV places things in the pocket's image.
in vec4 vColor;
in vec2 vImageUV;
flat in float vFillValue;
flat in float vOutline;
#define uColor vColor
#define _FillValue vFillValue
#define _Outline vOutline
#define IMAGE_UV vImageUV
#else
uniform vec4 uColor;
uniform float _FillValue;  // 1 full .. 0 empty
uniform float _Outline;    // surface line thickness, fraction of the interior's height; 0 for none
#define IMAGE_UV vUV
#endif

out vec4 fragColor;

void main() {
    vec4 image = texture(uMainTex, vUV) * vec4(uColor.rgb * uColor.a, uColor.a);
    float fill = clamp(_FillValue, 0.0, 1.0);
    float interior = 1.0 - smoothstep(0.365, 0.38, length(IMAGE_UV - vec2(0.5)));
    // Height above the interior's lowest point (image row 224 of 256) as a fraction of its diameter.
    float height = (0.875 - IMAGE_UV.y) / 0.75;
    float wobble = 0.012 * sin(IMAGE_UV.x * 18.0 + uTime * 4.0) * step(0.001, fill) * step(fill, 0.999);
    float level = fill + wobble;
    float liquid = 1.0 - smoothstep(level - 0.03, level + 0.03, height);
    vec4 film = _Color.a > 0.0 ? vec4(_Color.rgb, 1.0) * 0.18 * image.a : image * 0.18;
    vec4 inside = mix(film, image, liquid);
    float line = _Outline > 0.0 && fill > 0.001 && fill < 0.999
                     ? 1.0 - smoothstep(0.0, _Outline * 0.5, abs(height - level))
                     : 0.0;
    inside = mix(inside, vec4(vec3(1.0), 1.0) * image.a, line * 0.6);
    fragColor = mix(image, inside, interior);
}
