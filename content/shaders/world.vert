#version 300 es
// Sprites and plain meshes: object space to clip space; UV and world position pass through.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aNormal;

uniform mat4 uModel;
uniform mat4 uViewProjection;

out vec2 vUV;
out vec3 vWorld;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUV = aUV;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
