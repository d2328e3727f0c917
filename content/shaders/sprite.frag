#version 300 es
// An image tinted by the sprite's colour.
precision highp float;

in vec2 vUV;
in vec3 vWorld;

uniform sampler2D uMainTex;  // premultiplied
#ifdef BATCHED
in vec4 vColor;              // each sprite's tint, straight alpha
#define uColor vColor
#else
uniform vec4 uColor;         // straight alpha
#endif

out vec4 fragColor;

void main() {
    fragColor = texture(uMainTex, vUV) * vec4(uColor.rgb * uColor.a, uColor.a);
}
