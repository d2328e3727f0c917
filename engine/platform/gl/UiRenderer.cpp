/*
 * Walks the enabled canvases of a scene in sort order and turns their images and labels into quads
 * for a shared batch. Visit carries a layout rectangle and an affine transform down the object
 * tree; DrawImage and DrawLabel choose program, texture and UVs, and AddQuad applies the transform
 * to the corners. Batch state is changed only where a quad needs it, so neighbours can share a
 * draw, while images with a material are fenced by flushes. When the batch carries a signature,
 * the same walk records material values there instead of setting uniforms. `_lists` is set only
 * while DrawCanvases runs, and Visit depends on it.
 */
#include "engine/platform/gl/UiRenderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/gl/GlShaderLibrary.hpp"
#include "engine/platform/gl/GlSpriteAtlas.hpp"
#include "engine/platform/gl/GlTextureCache.hpp"
#include "engine/platform/gl/GlyphAtlas.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/render/MaterialAsset.hpp"
#include "engine/render/PictureSignature.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DecorativeMotion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/NineSlice.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteSheet.hpp"

namespace engine {

using ui::Rect;

// Combines two transforms so that `in` acts first and this one second: a scale of 2 followed by
// Then of a move by 3 gives a move of 6 pixels.
UiRenderer::Affine UiRenderer::Affine::Then(const Affine& in) const {
    return {a * in.a + b * in.c, a * in.b + b * in.d,        c * in.a + d * in.c,
            c * in.b + d * in.d, a * in.tx + b * in.ty + tx, c * in.tx + d * in.ty + ty};
}

// The square root of the area factor, so a stretch of 2 by 8 counts as 4. The absolute value keeps
// a mirrored transform from giving NaN.
float UiRenderer::Affine::UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

UiRenderer::UiRenderer(GlShaderLibrary& shaders, GlTextureCache& textures, GlSpriteAtlas* sprites, GlyphAtlas& atlas,
                       const SpriteSheet& sheet, const RenderSettings& settings)
    : _shaders(shaders),
      _textures(textures),
      _sprites(sprites),
      _atlas(atlas),
      _sheet(sheet),
      _sliceUnitsPerPixel(settings.sliceUnitsPerPixel),
      _uiProgram(shaders.Find("ui")) {
    // Everything without a material is drawn with this program, so a missing one ends construction
    // instead of failing at the first draw.
    if (!_uiProgram) throw ShaderError("the shader index has no \"ui\" program");
}

// Without a sprite atlas the result is built in `_whole`, which the next call overwrites: use the
// reference before asking for another sprite.
const ImageRegion& UiRenderer::Region(std::string_view sprite) {
    if (_sprites) return _sprites->Get(sprite);
    const GlTexture& texture = _textures.Get(sprite);
    _whole = {texture.id, texture.width, texture.height, {0, 0}, {1, 1}, texture.slices, texture.opaque};
    return _whole;
}

void UiRenderer::DrawCanvases(Scene& scene, GlQuadBatch& batch) {
    _lists = &DrawLists::Of(scene);
    const auto enabled = _lists->canvases.Items();
    // Copied into a member so that sorting leaves the draw list's own order alone and the memory
    // is reused from frame to frame.
    _canvases.assign(enabled.begin(), enabled.end());
    // Stable insertion sort (no allocation): lower orders first, creation order among equals.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        ui::Canvas* c = _canvases[i];
        std::size_t j = i;
        // The strict comparison stops at an equal order, which is what keeps equals in their
        // original sequence.
        for (; j > 0 && _canvases[j - 1]->SortOrder() > c->SortOrder(); --j) _canvases[j] = _canvases[j - 1];
        _canvases[j] = c;
    }
    for (ui::Canvas* canvas : _canvases) {
        const float scale = canvas->Scale();
        const Affine toPixels{scale, 0, 0, scale, 0, 0};
        // A canvas is passed as a root, so it takes its own rectangle as given and skips the
        // layout below.
        Visit(canvas->object(), canvas->CanvasRect(), toPixels, true, batch);
    }
    _canvases.clear();
    _lists = nullptr;
}

// Handles one object and then, recursively, its children. Each early return drops the whole
// subtree, and all of them come before the signature's decorative flag is touched, so the flag is
// always put back.
void UiRenderer::Visit(GameObject& object, const Rect& parentRect, const Affine& parent, bool isRoot,
                       GlQuadBatch& batch) {
    if (!object.ActiveSelf()) return;
    const DrawLists::UiNode* node = _lists->FindUi(&object);
    Rect rect = parentRect;
    Affine toPixels = parent;
    if (!isRoot) {
        if (!node || node->canvas) return;  // nothing to lay out, or drawn as a root of its own
        const ui::RectTransform* rt = node->rect;
        if (!rt) return;
        rect = rt->ComputeLayoutRect(parentRect);
        const ui::PivotTransform pivot = rt->ComputePivotTransform(rect);
        // A zero scale flattens the element and everything below it to no area.
        if (pivot.scale.x == 0.0f || pivot.scale.y == 0.0f) return;
        const float radians = pivot.rotationDegrees * kDegToRad;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        // Scale first, then rotation, with no translation yet.
        Affine local{cs * pivot.scale.x, -sn * pivot.scale.y, sn * pivot.scale.x, cs * pivot.scale.y, 0, 0};
        // The translation is chosen so that the pivot maps onto itself: with pivot (10, 0) and
        // scale 2 the point lands at (20, 0), so tx becomes -10 and brings it back to 10.
        const Vec2 moved = local.Apply(pivot.pivotPoint);
        local.tx = pivot.pivotPoint.x - moved.x;
        local.ty = pivot.pivotPoint.y - moved.y;
        toPixels = parent.Then(local);
    }
    // While signing, a decorative element and everything under it go into the decorative part.
    PictureSignature* signature = batch.Signature();
    const bool decorativeBefore = signature && signature->Decorative();
    // Inside an element that is already decorative the component is not looked up again, and only
    // the outermost one switches the flag back off.
    if (signature && !decorativeBefore && object.GetComponent<ui::DecorativeMotion>()) signature->SetDecorative(true);
    if (node)
        for (const DrawLists::UiNode::Entry& e : node->graphics) {
            if (e.kind == DrawLists::UiNode::Kind::Image)
                DrawImage(static_cast<const ui::Image&>(*e.graphic), rect, toPixels, batch);
            else
                DrawLabel(static_cast<const ui::Label&>(*e.graphic), rect, toPixels, batch);
        }
    // Children come after the object's own graphics, so they are painted over it. They are laid
    // out inside its rectangle and inherit its rotation and scale.
    for (Transform* child : object.transform().Children()) Visit(child->object(), rect, toPixels, false, batch);
    if (signature) signature->SetDecorative(decorativeBefore);
}

// Works out the size of the whole texture from one region: 64 pixels across a UV span of 0.25 mean
// a texture 256 wide. A flipped region still gives a positive size, and an empty span gives a zero
// size instead of a division by zero.
Vec2 UiRenderer::TextureSize(const ImageRegion& region) {
    const Vec2 span = region.uvMax - region.uvMin;
    if (span.x == 0.0f || span.y == 0.0f) return {};
    return {std::fabs(static_cast<float>(region.width) / span.x),
            std::fabs(static_cast<float>(region.height) / span.y)};
}

// Emits one quad and gives each vertex the data of the shape it belongs to. `shapeRect` can be
// larger than `rect`: all pieces of a sliced image pass the full image, so their local coordinates
// share one centre.
void UiRenderer::AddQuad(GlQuadBatch& batch, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color,
                         const Affine& toPixels, QuadMode mode, const Rect& shapeRect, float radius) {
    // Layout y points up, so the order is bottom-left, top-left, top-right, bottom-right. The UVs
    // below follow it, with the top-left UV on the second corner.
    const Vec2 corners[4] = {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}};
    const Vec2 uvs[4] = {{uvTopLeft.x, uvBottomRight.y}, uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight};
    const Vec2 centre = shapeRect.Center();
    const Vec2 half = shapeRect.Size() * 0.5f;
    QuadVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = toPixels.Apply(corners[i]);
        v[i].uv = uvs[i];
        v[i].color = color;
        // Measured in layout units before the transform, so it shares its units with the half
        // sizes and the radius whatever the rotation or scale.
        v[i].local = corners[i] - centre;
        v[i].halfWidth = half.x;
        v[i].halfHeight = half.y;
        v[i].radius = radius;
        v[i].mode = static_cast<float>(mode);
    }
    batch.Add(v);
}

// Returns null when the image should be drawn plain. A path that fails is logged once and
// remembered, so later frames neither repeat the message nor try the load again. `values` stays
// null for a program given by name, which has no material asset behind it.
GlProgram* UiRenderer::MaterialProgram(const ui::Image& image, const Material*& values) {
    values = nullptr;
    const std::string& path = image.MaterialPath();
    if (path.empty() || _reportedMaterials.contains(path)) return nullptr;
    // A content material ("materials/depth_bar.json") or a program by its name ("bar").
    if (!path.ends_with(".json")) {
        if (GlProgram* program = _shaders.Find(path)) return program;
        Log::Error("UI material " + path + ": no such shader; drawing the image plain");
    } else {
        try {
            const auto asset = TemplateLibrary::Instance().Asset<MaterialAsset>(path);
            if (GlProgram* program = _shaders.Find(asset->shader)) {
                values = &asset->Prototype();  // the library keeps the asset alive
                return program;
            }
            Log::Error("UI material " + path + ": no shader named " + asset->shader + "; drawing the image plain");
        } catch (const ContentError& e) {
            Log::Error(std::string("UI material: ") + e.what() + "; drawing the image plain");
        }
    }
    _reportedMaterials.emplace(path, true);
    return nullptr;
}

void UiRenderer::AddImageQuads(GlQuadBatch& batch, const ImageRegion& image, const Rect& rect, Color color,
                               const Affine& toPixels, float radius) {
    if (image.slices) {
        SlicedQuad pieces[9];
        // The pieces come with UVs relative to the image, so Map moves them into the image's
        // region of the texture.
        const int count = NineSliceQuads(rect, {static_cast<float>(image.width), static_cast<float>(image.height)},
                                         *image.slices, _sliceUnitsPerPixel, pieces);
        for (int i = 0; i < count; ++i)
            AddQuad(batch, pieces[i].rect, image.Map(pieces[i].uvMin), image.Map(pieces[i].uvMax), color, toPixels,
                    QuadMode::Image, rect, radius);
    } else {
        AddQuad(batch, rect, image.uvMin, image.uvMax, color, toPixels, QuadMode::Image, rect, radius);
    }
}

// Tries a material first, then a sprite, then a bare shape. Invisible and empty images leave
// before any batch state changes, so they do not split a batch.
void UiRenderer::DrawImage(const ui::Image& image, const Rect& rect, const Affine& toPixels, GlQuadBatch& batch) {
    const Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    const Vec2 size = rect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    const Material* values = nullptr;
    if (GlProgram* program = MaterialProgram(image, values)) {
        // Each material image draws alone: its values are uniforms of its own.
        const GlTexture& texture = image.Sprite().empty() ? _textures.White() : _textures.Get(image.Sprite());
        const ImageRegion whole{texture.id, texture.width,  texture.height, {0, 0},
                                {1, 1},     texture.slices, texture.opaque};
        batch.SetState(program, texture.id, {static_cast<float>(texture.width), static_cast<float>(texture.height)});
        // Draws what was collected before the uniforms change; earlier quads of the same program
        // would otherwise be drawn with this image's values.
        batch.Flush();
        if (PictureSignature* signature = batch.Signature()) {
            signature->Add(values);
            // The pointer alone would not show that a material was edited in place, so its version
            // is recorded as well.
            if (values) signature->Add(values->Version());
            for (const auto& [name, value] : image.Floats()) {
                signature->Add(std::string_view(name));
                signature->Add(value);
            }
        } else {
            // Uniforms are set on the program in use, so it has to be made current first.
            glUseProgram(program->Id());
            program->Apply(values, &image.Floats());
        }
        const float radius =
            image.Sprite().empty() && image.Shape() == ui::ImageShape::RoundedRect ? image.CornerRadius() : 0.0f;
        AddImageQuads(batch, whole, rect, color, toPixels, radius);
        // Sends the image out while its uniforms are still set, before the next material can
        // replace them.
        batch.Flush();
        return;
    }

    if (!image.Sprite().empty()) {
        const ImageRegion& region = Region(image.Sprite());
        batch.SetState(_uiProgram, region.texture, TextureSize(region));
        AddImageQuads(batch, region, rect, color, toPixels, 0);
        return;
    }

    switch (image.Shape()) {
        case ui::ImageShape::Rect:
            batch.SetState(_uiProgram, _textures.White().id, {1, 1});
            AddQuad(batch, rect, {0, 0}, {1, 1}, color, toPixels, QuadMode::Image, rect, 0);
            break;
        case ui::ImageShape::RoundedRect:
        case ui::ImageShape::Circle: {
            // Shapes read no texture: keep whichever is bound so they batch with their neighbours.
            if (batch.Program() != _uiProgram) batch.SetState(_uiProgram, _textures.White().id);
            const bool circle = image.Shape() == ui::ImageShape::Circle;
            // Held to half the shorter side so that opposite corners cannot overlap: a 100 by 20
            // box with radius 15 gets 10.
            const float radius = circle ? 0.0f : std::min(image.CornerRadius(), std::min(size.x, size.y) * 0.5f);
            AddQuad(batch, rect, {0, 0}, {1, 1}, color, toPixels, circle ? QuadMode::Ellipse : QuadMode::RoundedRect,
                    rect, radius);
            break;
        }
    }
}

// Glyph positions and sizes are in layout units, like `rect`. Each quad is either an inline sprite
// or a character from the glyph atlas, and one that cannot be resolved is skipped without ending
// the label.
void UiRenderer::DrawLabel(const ui::Label& label, const Rect& rect, const Affine& toPixels, GlQuadBatch& batch) {
    const Color tint = label.Tint();
    const auto& quads = label.QuadsIn(rect);
    if (quads.empty()) return;
    // One factor serves both axes, so text under an uneven scale is rendered at an average size
    // and stretched by the transform.
    const float pixelsPerUnit = toPixels.UniformScale();
    for (const ui::GlyphQuad& q : quads) {
        const Color color{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        if (color.a <= 0.0f) continue;
        if (q.IsSprite()) {
            const std::string* sprite = _sheet.Find(q.spriteIndex, label.Sprites());
            if (!sprite) continue;
            const ImageRegion& region = Region(*sprite);
            batch.SetState(_uiProgram, region.texture, TextureSize(region));
            const Rect square{q.position, q.position + Vec2{q.size, q.size}};
            AddQuad(batch, square, region.uvMin, region.uvMax, color, toPixels, QuadMode::Image, square, 0);
            continue;
        }
        // A glyph of 20 units at 1.5 pixels per unit covers 30 pixels and is rendered at 32.
        const int pixelSize = _atlas.QuantizePixelSize(q.size * pixelsPerUnit);
        const AtlasGlyph* glyph = _atlas.Find(q.codePoint, pixelSize);
        // Null for characters with nothing to draw, such as spaces, and for glyphs that have to
        // wait until the atlas starts over.
        if (!glyph) continue;
        // Glyph quads do not set the glyph texture as batch state, so they can share a batch with
        // the images and shapes around them.
        if (batch.Program() != _uiProgram) batch.SetState(_uiProgram, _textures.White().id);
        // Uses the size actually rendered, not the one wanted: 20 units over 32 pixels is 0.625,
        // so a bitmap 24 pixels high takes 15 units.
        const float k = q.size / static_cast<float>(glyph->pixelSize);  // layout units per glyph pixel
        const float left = q.position.x + static_cast<float>(glyph->left) * k;
        const float top = q.position.y + static_cast<float>(glyph->top) * k;
        // `top` is the upper edge and y points up, so the bitmap's height is subtracted to get the
        // lower one.
        const Rect box{{left, top - static_cast<float>(glyph->height) * k},
                       {left + static_cast<float>(glyph->width) * k, top}};
        // Left in atlas pixels, not 0 to 1: if a later glyph makes the atlas grow before this quad
        // is drawn, the position still holds.
        const Vec2 uvTopLeft{static_cast<float>(glyph->x), static_cast<float>(glyph->y)};
        const Vec2 uvBottomRight{static_cast<float>(glyph->x + glyph->width),
                                 static_cast<float>(glyph->y + glyph->height)};
        AddQuad(batch, box, uvTopLeft, uvBottomRight, color, toPixels, QuadMode::Glyph, box, 0);
    }
}

// Draws a sprite outside any canvas, so no canvas scale or layout is involved. The radius is half
// the side: centre (50, 50) with radius 10 covers 40 to 60 on both axes.
void UiRenderer::DrawSprite(GlQuadBatch& batch, std::string_view sprite, Vec2 center, float radius, Color color) {
    if (sprite.empty() || radius <= 0.0f || color.a <= 0.0f) return;
    const ImageRegion& region = Region(sprite);
    batch.SetState(_uiProgram, region.texture, TextureSize(region));
    const Rect square{center - Vec2{radius, radius}, center + Vec2{radius, radius}};
    AddQuad(batch, square, region.uvMin, region.uvMax, color, Affine{}, QuadMode::Image, square, 0);
}

}  // namespace engine
