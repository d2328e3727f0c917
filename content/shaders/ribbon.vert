#version 300 es
// Roots and branches. The mesh is a ribbon one unit wide: each vertex sits half a unit out from
// the line along its in-plane normal, U is the length from the start, V runs 0..1 across. Here
// it is widened to _Width and narrowed towards the tip.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec3 aNormal;

uniform mat4 uViewProjection;
#ifdef BATCHED
// Many ribbons in one draw: positions and normals arrive in world space (so the model transform is
// the identity), and each ribbon's own values ride along with its vertices.
layout(location = 4) in float _Width;
layout(location = 5) in float _Length;
layout(location = 6) in float _TaperLength;
layout(location = 7) in float _WaterLength;
layout(location = 8) in float _FillLength;
flat out float vLength;
flat out float vWaterLength;
flat out float vFillLength;
const mat4 uModel = mat4(1.0);
#else
uniform mat4 uModel;
uniform float _Width;        // drawn width, local units; 0 keeps the mesh's unit width
uniform float _Length;       // U at the tip
uniform float _TaperLength;  // length over which the tip narrows; 0 means 2.5 widths
#endif

out vec2 vUV;
out float vOffset;     // signed distance from the centre line, local units
out float vHalfWidth;  // half the drawn width here; across = |offset| / half width stays exact on tapered quads

void main() {
    float width = _Width > 0.0 ? _Width : 1.0;
    float taper = _TaperLength > 0.0 ? _TaperLength : 2.5 * width;
    float toTip = max(_Length - aUV.x, 0.0);
    float narrowing = mix(0.3, 1.0, smoothstep(0.0, taper, toTip));
    vec3 centre = aPosition - aNormal * 0.5;
    float halfWidth = 0.5 * width * narrowing;
    vec3 position = centre + aNormal * halfWidth;
    vUV = aUV;
    vOffset = (aUV.y * 2.0 - 1.0) * halfWidth;
    vHalfWidth = halfWidth;
#ifdef BATCHED
    vLength = _Length;
    vWaterLength = _WaterLength;
    vFillLength = _FillLength;
#endif
    gl_Position = uViewProjection * uModel * vec4(position, 1.0);
}
