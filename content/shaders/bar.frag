#version 300 es
// The depth bar: the image (the bar's fill, 9-sliced like any image) shown from the top of the
// element down to _Value (0..1) of its height, or from the left to the right with _Horizontal 1;
// the rest is left out, so the bar's frame behind it shows through. _FillColor tints the fill.
precision highp float;

in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;

uniform sampler2D uMainTex;
uniform float _Value;
uniform int _Horizontal;
uniform vec4 _FillColor;  // unset: no tint

out vec4 fragColor;

void main() {
    vec2 halfSize = max(vShape.xy, vec2(1e-4));
    // 0 at the start edge (top, or left) .. 1 at the end edge, over the whole element.
    float along = _Horizontal == 1 ? 0.5 + vLocal.x / (2.0 * halfSize.x) : 0.5 - vLocal.y / (2.0 * halfSize.y);
    float aa = max(fwidth(along), 1e-4);
    float filled = 1.0 - smoothstep(_Value - aa, _Value + aa, along);
    vec4 tint = _FillColor.a > 0.0 ? vec4(_FillColor.rgb * _FillColor.a, _FillColor.a) : vec4(1.0);
    // A plain bar (no image) with a corner radius gets rounded ends.
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    float coverage = 1.0;
    if (r > 0.0) {
        vec2 q = abs(vLocal) - halfSize + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    fragColor = texture(uMainTex, vUV) * vColor * tint * (filled * coverage);
}
