// Draws the running scene with OpenGL ES 3.0: first the world through the scene's camera, then the
// UI canvases on top, then overlay sprites (the floating joystick).
//
// World pass: the first active Camera (perspective, its vertical field of view, the viewport's
// aspect, its background colour as the clear colour); every enabled MeshRenderer and
// SpriteRenderer, farthest from the camera first (the scene's z offsets give the order, equal
// depths keep scene order), blended with premultiplied alpha, no depth buffer. A material's shader
// name picks the program ("sprite" when it names none); its properties become uniforms. A sprite
// is a quad centred on its object, (image pixels / spritePixelsPerUnit) units times the object's
// scale, tinted by its colour.
// Batching: runs of consecutive objects (in that order) that one "<program>_batched" program can
// draw together go out in one call: sprites of the "sprite" program whose images share a page of
// the sprite atlas, and meshes whose materials agree on every value their program reads as a
// uniform (the ribbons of a tree or of stopped side roots). Anything else flushes the run and is
// drawn on its own, so the order never changes. A batch (or a tiled sprite drawn alone) whose images
// are all drawn at least as large as they are samples them without mipmaps: the same pixels, since
// only the full-size level is read then, for much less work in a software rasteriser.
// UI pass: see UiRenderer. Every draw call is counted (LastFrameDrawCalls).
// Sign walks the same passes without drawing and says what the frame would show, so the window
// can leave out frames that would show the picture already on screen.
// Needs the GL context that was current at construction; draws into the bound framebuffer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StringMap.hpp"
#include "engine/render/GameViewport.hpp"
#include "engine/render/PictureSignature.hpp"
#include "engine/render/RenderMath.hpp"
#include "engine/shell/PlatformSettings.hpp"

namespace engine {

class Scene;
class Camera;
class Component;
class Material;
class MeshRenderer;
class SpriteRenderer;
class FreeTypeFont;
class GlProgram;
class GlShaderLibrary;
class GlTextureCache;
struct GlTexture;
class GlSpriteAtlas;
class GlWorldBatch;
class GlyphAtlas;
class GlMeshCache;
class GlQuadBatch;
class UiRenderer;
class SliceTable;
class SpriteSheet;

class GlRenderer {
public:
    /// A sprite drawn over everything, in viewport pixels.
    struct OverlaySprite {
        std::string_view sprite;  ///< content path
        Vec2 center;
        float radius = 0.0f;
        Color color;
    };

    /// Loads the shaders, the slice table and the sprite sheet; ShaderError or ContentError on
    /// bad content. `font` must outlive the renderer.
    /// `batching` false draws every sprite, mesh and image on its own from textures of their own
    /// (the reference the batched drawing is compared with).
    GlRenderer(const RenderSettings& settings, FreeTypeFont& font, bool batching = true);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws one frame of `scene` (null: nothing but the clear) into `viewport` of the bound
    /// framebuffer; `seconds` is the real time shaders animate with.
    void Draw(Scene* scene, const PixelRect& viewport, float seconds, std::span<const OverlaySprite> overlay = {});
    /// What Draw with the same arguments would show (and the window's `letterbox` colour around it),
    /// without drawing anything. It loads what Draw would load (textures, glyphs).
    Picture Sign(Scene* scene, const PixelRect& viewport, Color letterbox, std::span<const OverlaySprite> overlay = {});
    /// Loads ahead what `scene` can show, so no frame of it waits for a texture or renders a
    /// glyph: the textures of its sprites and UI images drawn on their own, and the glyphs of every
    /// locale text at the sizes its labels are drawn at on this screen (font.prerender). Cheap when
    /// nothing changed since the last call; call it after each scene load and screen resize.
    void Preload(Scene& scene);
    /// Logs a GL error raised since the last check (once for a run of the same error). Debug builds
    /// check after every Draw; elsewhere the window checks only on frames that load a scene, since
    /// in a browser every check waits for the GPU to finish what was queued.
    void CheckErrors(const char* when);
    /// Draw calls of the last Draw.
    int LastFrameDrawCalls() const { return _drawCalls; }

    GlTextureCache& Textures() { return *_textures; }
    GlSpriteAtlas& Sprites() { return *_sprites; }
    GlyphAtlas& Atlas() { return *_atlas; }
    const GlMeshCache& Meshes() const { return *_meshes; }

private:
    struct Drawable {
        float depth;
        std::uint32_t order;
        Component* component;
        bool isMesh;
    };

    /// The world's objects in drawing order into _drawables, with the pass's view-projection.
    void SortWorld(Scene& scene, const Camera& camera, const PixelRect& viewport);
    void DrawWorld(Scene& scene, const Camera& camera, const PixelRect& viewport);
    void SignObject(const Drawable& drawable);
    void DrawMesh(MeshRenderer& renderer, const float* viewProjection);
    void DrawSprite(SpriteRenderer& renderer, const float* viewProjection);
    GlProgram* ProgramFor(const Material& material);
    /// The program that draws a sprite of `program` in a batch, or null when it draws alone.
    GlProgram* SpriteBatchProgram(const GlProgram* program) const;
    /// Whether a sprite of a program that repeats its image across the world (every "tiledBy" world
    /// units) is drawn with each texel covering a pixel or more, so its full-size level is all it reads.
    bool TiledImageMagnified(const GlProgram& program, const Material& material, const GlTexture& texture,
                             const Mat4& model, Vec3 origin) const;
    /// Adds the object to the world batch; false when it must be drawn on its own.
    bool Batch(MeshRenderer& renderer);
    bool Batch(SpriteRenderer& renderer);

    RenderSettings _settings;
    std::unique_ptr<SliceTable> _slices;
    std::unique_ptr<SpriteSheet> _sheet;
    std::unique_ptr<GlShaderLibrary> _shaders;
    std::unique_ptr<GlTextureCache> _textures;
    std::unique_ptr<GlSpriteAtlas> _sprites;
    std::unique_ptr<GlWorldBatch> _world;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlQuadBatch> _batch;
    std::unique_ptr<UiRenderer> _ui;
    GlProgram* _spriteProgram = nullptr;
    GlProgram* _spriteBatched = nullptr;  // many sprites at once; null when the content has none
    bool _batching = true;

    unsigned _quadVertexArray = 0;
    unsigned _quadBuffers[2] = {0, 0};
    unsigned _worldSampler = 0;          // repeat, mipmapped
    unsigned _uiSampler = 0;             // clamp, mipmapped
    unsigned _glyphSampler = 0;          // clamp, no mipmaps
    unsigned _worldFullSizeSampler = 0;  // repeat, no mipmaps: images drawn at least as large as they are

    std::vector<Drawable> _drawables;
    Mat4 _worldViewProjection;  // of the world pass being drawn
    Vec2 _viewportSize;
    std::vector<char32_t> _aheadCodePoints;  // what the glyph atlas was last asked to render ahead
    std::vector<int> _aheadSizes;
    StringMap<bool> _reportedShaders;  // unknown shader names already logged
    PictureSignature _signature;
    int _drawCalls = 0;
    unsigned _lastError = 0;
};

}  // namespace engine
