#version 300 es
// A root: warm brown with a lighter core and a darker rim. The water it carries glows as a blue
// core along the last _WaterLength units behind the tip; the end-of-run fill flows over the last
// _FillLength units; while _IsPoisoned is 1 an acid green pulse runs through it; while _LowWater is 1
// the water left beats towards a warning red.
precision highp float;

in vec2 vUV;
in float vOffset;
in float vHalfWidth;

uniform float uTime;
#ifdef BATCHED
flat in float vLength;
flat in float vWaterLength;
flat in float vFillLength;
#define _Length vLength
#define _WaterLength vWaterLength
#define _FillLength vFillLength
#else
uniform float _Length;
uniform float _WaterLength;
uniform float _FillLength;
#endif
uniform int _IsPoisoned;
uniform float _LowWater;
uniform vec4 _RootColor;    // each colour: unset (transparent black) takes the built-in one
uniform vec4 _CoreColor;
uniform vec4 _WaterColor;
uniform vec4 _FillColor;
uniform vec4 _PoisonColor;
uniform vec4 _LowWaterColor;

out vec4 fragColor;

vec3 Pick(vec4 chosen, vec3 builtIn) { return chosen.a > 0.0 ? chosen.rgb : builtIn; }

void main() {
    vec3 root = Pick(_RootColor, vec3(0.47, 0.30, 0.18));
    vec3 core = Pick(_CoreColor, vec3(0.78, 0.60, 0.40));
    vec3 water = Pick(_WaterColor, vec3(0.30, 0.72, 1.0));
    vec3 fill = Pick(_FillColor, vec3(0.98, 0.86, 0.42));
    vec3 poison = Pick(_PoisonColor, vec3(0.55, 0.90, 0.20));
    vec3 warning = Pick(_LowWaterColor, vec3(1.0, 0.36, 0.30));

    float halfWidth = max(vHalfWidth, 1e-5);
    float across = clamp(abs(vOffset) / halfWidth, 0.0, 1.0);  // 0 on the centre line, 1 at the edges
    float coverage = clamp((halfWidth - abs(vOffset)) / max(fwidth(vOffset), 1e-5) + 0.5, 0.0, 1.0);

    vec3 color = mix(core, root, smoothstep(0.05, 0.75, across));
    color = mix(color, root * 0.62, smoothstep(0.72, 0.98, across));

    float fromTip = _Length - vUV.x;
    float aaLength = max(fwidth(vUV.x), 1e-4);
    float filled = _FillLength > 0.0 ? 1.0 - smoothstep(_FillLength - aaLength, _FillLength, fromTip) : 0.0;
    color = mix(color, mix(fill, root, smoothstep(0.6, 1.0, across) * 0.5), filled);

    // The water's front is soft over a short stretch, so it seems to flow rather than end in a cut.
    float front = min(0.2, _WaterLength);
    float wet = _WaterLength > 0.0 ? 1.0 - smoothstep(_WaterLength - front - aaLength, _WaterLength, fromTip) : 0.0;
    float channel = 1.0 - smoothstep(0.25, 0.7, across);
    float shimmer = 0.85 + 0.15 * sin(vUV.x * 6.0 - uTime * 5.0);
    // Low water beats about twice a second, from the water's own colour to the warning and back.
    vec3 waterNow = mix(water, warning, _LowWater * (0.5 + 0.5 * sin(uTime * 12.0)) * 0.85);
    color = mix(color, waterNow * shimmer, wet * channel);
    color += waterNow * wet * (1.0 - smoothstep(0.0, 0.35, across)) * 0.25;  // the glow of the core

    if (_IsPoisoned == 1) {
        float pulse = 0.45 + 0.2 * sin(uTime * 8.0 - vUV.x * 3.0);
        color = mix(color, poison, pulse);
    }
    fragColor = vec4(color * coverage, coverage);
}
