#version 300 es
// Images, antialiased rounded rectangles and ellipses, and glyphs, all in one program so the UI
// batches into few draws. Mode: 0 image, 1 rounded rectangle, 2 ellipse, 3 glyph.
precision highp float;

in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;

uniform sampler2D uMainTex;   // premultiplied
uniform sampler2D uGlyphTex;  // coverage in red; UVs are atlas pixels

out vec4 fragColor;

float Coverage(float distance) {
    float w = max(fwidth(distance), 1e-4);
    return clamp(0.5 - distance / w, 0.0, 1.0);
}

void main() {
#ifdef IMAGES_ONLY
    // A draw of images alone: a software rasteriser would run every branch below for every pixel.
    fragColor = texture(uMainTex, vUV) * vColor;
#else
    float mode = vShape.w;
    if (mode < 0.5) {
        fragColor = texture(uMainTex, vUV) * vColor;
    } else if (mode < 1.5) {
        vec2 halfSize = vShape.xy;
        float r = min(vShape.z, min(halfSize.x, halfSize.y));
        vec2 q = abs(vLocal) - halfSize + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        fragColor = vColor * Coverage(d);
    } else if (mode < 2.5) {
        vec2 p = vLocal / max(vShape.xy, vec2(1e-4));
        fragColor = vColor * Coverage(length(p) - 1.0);
    } else {
        vec2 size = vec2(textureSize(uGlyphTex, 0));
        fragColor = vColor * texture(uGlyphTex, vUV / size).r;
    }
#endif
}
