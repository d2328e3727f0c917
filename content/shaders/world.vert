#version 300 es
// Sprites and plain meshes: object space to clip space; UV and world position pass through.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aNormal;

uniform mat4 uViewProjection;
#ifdef BATCHED
// Many sprites in one draw: positions arrive in world space, each quad with its own tint.
layout(location = 3) in vec4 aColor;
out vec4 vColor;
#else
uniform mat4 uModel;
#endif

out vec2 vUV;
out vec3 vWorld;

void main() {
#ifdef BATCHED
    vec4 world = vec4(aPosition, 1.0);
    vColor = aColor;
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
#endif
    vUV = aUV;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
