#version 300 es
// Many pickups in one draw: positions arrive in world space, each quad with its own tint, its fill
// and outline, and its image's own 0..1 coordinates beside the atlas page's, so the pocket's disc and
// surface are placed in the image exactly as when it is drawn from a texture of its own.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aImageUV;
layout(location = 5) in float _FillValue;
layout(location = 6) in float _Outline;

uniform mat4 uViewProjection;

out vec2 vUV;
out vec3 vWorld;
out vec4 vColor;
out vec2 vImageUV;
flat out float vFillValue;
flat out float vOutline;

void main() {
    vUV = aUV;
    vWorld = aPosition;
    vColor = aColor;
    vImageUV = aImageUV;
    vFillValue = _FillValue;
    vOutline = _Outline;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
