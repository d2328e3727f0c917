#version 300 es
// A ground layer: its image repeated across the world every _TileSize units, tinted by the
// layer's colour and the sprite's colour.
precision highp float;

in vec2 vUV;
in vec3 vWorld;

uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float _TileSize;   // world units per tile; 0 means 4
uniform vec4 _LayerColor;  // unset (transparent black) means no tint

out vec4 fragColor;

void main() {
    float tile = _TileSize > 0.0 ? _TileSize : 4.0;
    vec2 uv = vec2(vWorld.x, -vWorld.y) / tile;
    vec4 image = texture(uMainTex, uv);
    vec3 tint = _LayerColor.a > 0.0 ? _LayerColor.rgb : vec3(1.0);
    fragColor = vec4(image.rgb * tint, image.a) * vec4(uColor.rgb * uColor.a, uColor.a);
}
