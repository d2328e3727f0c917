// Draws the UI canvases of a scene into a quad batch: every enabled canvas by sort order (later
// created on top when equal), each tree in pre-order like the pointer router hits it (later
// siblings and deeper children on top; inactive objects and elements scaled to zero hide their
// subtree; nested canvases are drawn as roots of their own).
//
// Images draw their sprite from the sprite atlas, so consecutive images, shapes and glyphs of one
// atlas page go out in one call (9-sliced when the slice table has borders for it), or their shape;
// an image with a material (a content material path, or a program's name such as "bar") draws with
// that program, the material's values and the image's own float values.
// Labels draw the glyphs of their laid-out text from the glyph atlas, at a pixel size that follows
// the canvas scale, and inline sprites from the label's sprite list or the sprite sheet.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StringMap.hpp"
#include "engine/platform/gl/GlQuadBatch.hpp"
#include "engine/platform/gl/GlSpriteAtlas.hpp"
#include "engine/ui/RectMath.hpp"

namespace engine {

class DrawLists;
class GameObject;
class Scene;
class GlShaderLibrary;
class GlProgram;
class GlTextureCache;
class GlyphAtlas;
class Material;
class SpriteSheet;
struct GlTexture;
struct RenderSettings;

namespace ui {
class Canvas;
class Image;
class Label;
}  // namespace ui

class UiRenderer {
public:
    /// Sprites come from `sprites`, or from textures of their own when it is null.
    UiRenderer(GlShaderLibrary& shaders, GlTextureCache& textures, GlSpriteAtlas* sprites, GlyphAtlas& atlas,
               const SpriteSheet& sheet, const RenderSettings& settings);

    /// Draws the scene's canvases; the batch must have begun a pass over the viewport.
    void DrawCanvases(Scene& scene, GlQuadBatch& batch);
    /// A sprite as a square of side 2 × `radius`, centred at `center`, viewport pixels.
    void DrawSprite(GlQuadBatch& batch, std::string_view sprite, Vec2 center, float radius, Color color);

private:
    /// Layout frame to viewport pixels: p' = linear × p + offset.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Affine Then(const Affine& inner) const;  // this ∘ inner
        float UniformScale() const;
    };

    void Visit(GameObject& object, const ui::Rect& parentRect, const Affine& parent, bool isRoot, GlQuadBatch& batch);
    void DrawImage(const ui::Image& image, const ui::Rect& rect, const Affine& toPixels, GlQuadBatch& batch);
    void DrawLabel(const ui::Label& label, const ui::Rect& rect, const Affine& toPixels, GlQuadBatch& batch);
    void AddQuad(GlQuadBatch& batch, const ui::Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color,
                 const Affine& toPixels, QuadMode mode, const ui::Rect& shapeRect, float radius);
    void AddImageQuads(GlQuadBatch& batch, const ImageRegion& image, const ui::Rect& rect, Color color,
                       const Affine& toPixels, float radius);
    /// The program of an image's material and the material's own values (null when it has none),
    /// or null to draw the image plain.
    GlProgram* MaterialProgram(const ui::Image& image, const Material*& values);
    const ImageRegion& Region(std::string_view sprite);
    /// The texels of the whole texture a region lies in.
    static Vec2 TextureSize(const ImageRegion& region);

    GlShaderLibrary& _shaders;
    GlTextureCache& _textures;  // images drawn with a material of their own
    GlSpriteAtlas* _sprites;
    ImageRegion _whole;  // a sprite's whole texture, when there is no atlas
    GlyphAtlas& _atlas;
    const SpriteSheet& _sheet;
    float _sliceUnitsPerPixel;
    GlProgram* _uiProgram;
    std::vector<ui::Canvas*> _canvases;
    const DrawLists* _lists = nullptr;   // of the scene being drawn
    StringMap<bool> _reportedMaterials;  // material paths already logged as unusable
};

}  // namespace engine
