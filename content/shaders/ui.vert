#version 300 es
// UI quads in viewport pixels (uViewProjection maps them to clip space).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;  // straight alpha
layout(location = 3) in vec2 aLocal;  // from the element's centre, in its own units
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, mode

uniform mat4 uViewProjection;

out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;

void main() {
    vUV = aUV;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
