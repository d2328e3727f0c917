#version 300 es
// An image tinted by the sprite's colour.
precision highp float;

in vec2 vUV;
in vec3 vWorld;

uniform sampler2D uMainTex;  // premultiplied
uniform vec4 uColor;         // straight alpha

out vec4 fragColor;

void main() {
    fragColor = texture(uMainTex, vUV) * vec4(uColor.rgb * uColor.a, uColor.a);
}
