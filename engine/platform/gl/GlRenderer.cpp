/*
 * Draws a frame in two passes: the world's meshes and sprites from the greatest view depth to the
 * least, then the UI canvases and overlay sprites in viewport pixels. Sign walks the same objects
 * without drawing and reduces what decides their pixels to a signature. In the world pass an
 * object joins the running batch if its program has a batched form; otherwise the batch is flushed
 * and the object drawn alone, which preserves the depth order. Draw and Sign both rely on
 * SortWorld, which leaves the sorted objects, the view-projection matrix and the viewport size in
 * members for the steps that follow.
 */
#include "engine/platform/gl/GlRenderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/platform/gl/GlMeshCache.hpp"
#include "engine/platform/gl/GlQuadBatch.hpp"
#include "engine/platform/gl/GlShaderLibrary.hpp"
#include "engine/platform/gl/GlSpriteAtlas.hpp"
#include "engine/platform/gl/GlTextureCache.hpp"
#include "engine/platform/gl/GlWorldBatch.hpp"
#include "engine/platform/gl/GlyphAtlas.hpp"
#include "engine/platform/gl/UiRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderMath.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/GlyphPlan.hpp"
#include "engine/ui/NineSlice.hpp"
#include "engine/ui/PreloadList.hpp"
#include "engine/ui/SpriteSheet.hpp"

namespace engine {

namespace {

// A bound sampler overrides the wrap and filter settings of the texture on its unit, so the same
// texture can be read one way in the world and another in the UI.
GLuint MakeSampler(GLint wrap, GLint minFilter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return sampler;
}

}  // namespace

// Builds the parts in order of dependence: the slice table is loaded before the texture cache and
// the sprite atlas receive it, and the UI renderer comes last because it takes references to the
// others. Without batching the UI gets no sprite atlas, and the two batches get no samplers.
GlRenderer::GlRenderer(const RenderSettings& settings, FreeTypeFont& font, bool batching)
    : _settings(settings),
      _slices(std::make_unique<SliceTable>()),
      _sheet(std::make_unique<SpriteSheet>()),
      _batching(batching) {
    _slices->Load(settings.slices);
    _sheet->Load(settings.spriteSheet);
    _shaders = std::make_unique<GlShaderLibrary>(settings.shaders);
    _spriteProgram = _shaders->Find("sprite");
    // ProgramFor falls back on this program, so the renderer cannot work without it.
    if (!_spriteProgram) throw ShaderError("the shader index has no \"sprite\" program");
    _spriteBatched = _shaders->Batched(_spriteProgram);
    _textures = std::make_unique<GlTextureCache>(*_slices);
    _sprites = std::make_unique<GlSpriteAtlas>(*_textures, *_slices);
    if (batching) _sprites->Preload(settings.atlasFolder);
    _world = std::make_unique<GlWorldBatch>();
    _atlas = std::make_unique<GlyphAtlas>(font, settings.font);
    _meshes = std::make_unique<GlMeshCache>();
    _batch = std::make_unique<GlQuadBatch>();
    _ui = std::make_unique<UiRenderer>(*_shaders, *_textures, batching ? _sprites.get() : nullptr, *_atlas, *_sheet,
                                       _settings);

    // The unit sprite quad: positions, UVs (v = 0 at the image's top), normals facing the camera.
    const float vertices[] = {-0.5f, -0.5f, 0, 0, 1, 0, 0, -1, -0.5f, 0.5f,  0, 0, 0, 0, 0, -1,
                              0.5f,  0.5f,  0, 1, 0, 0, 0, -1, 0.5f,  -0.5f, 0, 1, 1, 0, 0, -1};
    const unsigned short indices[] = {0, 1, 2, 0, 2, 3};
    glGenVertexArrays(1, &_quadVertexArray);
    glGenBuffers(2, _quadBuffers);
    glBindVertexArray(_quadVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    // A vertex is 3 position, 2 UV and 3 normal floats, 32 bytes in all, so the UVs start at byte
    // 12 and the normals at byte 20.
    const GLsizei stride = 8 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    // World images repeat, for tiling; UI images and glyphs clamp, so their edges do not blend
    // with the opposite side. The two samplers without mipmaps also serve images drawn at least as
    // large as their texels.
    _worldSampler = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
    _uiSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR);
    _glyphSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
    _worldFullSizeSampler = MakeSampler(GL_REPEAT, GL_LINEAR);
    if (batching) {
        _world->SetSamplers(_worldSampler, _worldFullSizeSampler);
        _batch->SetSamplers(_uiSampler, _glyphSampler);  // the glyphs' sampler: clamped, no mipmaps
        _batch->SetImagesOnlyProgram(_shaders->Find("ui"), _shaders->Find("ui_images"));
    }
}

// The GL context must still be current here and until the members are gone, since the mesh cache
// and the quad batch delete GL objects of their own.
GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_quadVertexArray);
    glDeleteBuffers(2, _quadBuffers);
    const GLuint samplers[] = {_worldSampler, _uiSampler, _glyphSampler, _worldFullSizeSampler};
    glDeleteSamplers(4, samplers);
}

// Gives the program a material is drawn with, which is never null. An unknown name is logged once
// and then falls back silently, because this runs for every object in every frame.
GlProgram* GlRenderer::ProgramFor(const Material& material) {
    const std::string& name = material.ShaderName();
    if (name.empty()) return _spriteProgram;
    if (GlProgram* program = _shaders->Find(name)) return program;
    if (!_reportedShaders.contains(name)) {
        Log::Error("Material shader " + name + " is not in the shader index; drawing with \"sprite\"");
        _reportedShaders.emplace(name, true);
    }
    return _spriteProgram;
}

// Asks for images and glyphs ahead of drawing, from the same caches and by the same batching test
// as the world pass, so that what is fetched here is what a frame later looks up.
void GlRenderer::Preload(Scene& scene) {
    const PreloadList list = PreloadList::Of(scene);
    for (const PreloadList::WorldSprite& sprite : list.worldSprites) {
        // As the world pass draws it: from the atlas when its program batches, else a texture of its own.
        GlProgram* program = sprite.material ? ProgramFor(*sprite.material) : _spriteProgram;
        if (SpriteBatchProgram(program))
            _sprites->Get(sprite.image);
        else
            _textures->Get(sprite.image);
    }
    // With batching on, only images that have a material of their own are fetched as separate
    // textures; without it, all are.
    for (const PreloadList::UiImage& image : list.uiImages)
        if (!_batching || image.ownMaterial) _textures->Get(image.image);

    const GlyphPrerenderSettings& ahead = _settings.font.prerender;
    // A height of zero or less turns rendering glyphs ahead off.
    if (ahead.atlasHeight <= 0) return;
    // Sizes go through the atlas's own rounding, so they match the sizes that drawing asks for.
    std::vector<int> sizes = ui::GlyphPlan::PixelSizes(
        list.labelPixelsPerEm, ahead.overshoot, [this](float pixels) { return _atlas->QuantizePixelSize(pixels); });
    std::vector<char32_t> codePoints = ui::GlyphPlan::ContentCodePoints(ahead.characters);
    // A scene that needs the same sizes and characters as the last one causes no second rendering.
    if (sizes == _aheadSizes && codePoints == _aheadCodePoints) return;
    _atlas->Prerender(codePoints, sizes, ahead.atlasHeight);
    _aheadSizes = std::move(sizes);
    _aheadCodePoints = std::move(codePoints);
}

// Expects the target framebuffer to be bound already. Without a scene, or with an empty viewport,
// it only clears.
void GlRenderer::Draw(Scene* scene, const PixelRect& viewport, float seconds, std::span<const OverlaySprite> overlay) {
    _drawCalls = 0;
    _atlas->BeginFrame();
    _shaders->BeginFrame(seconds);
    // Raises the frame counter by which EndFrame, called at the end of the world pass, finds idle
    // meshes.
    _meshes->BeginFrame();

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear ignores the viewport but obeys the scissor box; without this test the background
    // would also cover everything around the viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    // Visibility comes from the drawing order alone, which SortWorld establishes.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // everything is premultiplied

    Color background{0, 0, 0, 1};
    Camera* camera = scene ? DrawLists::Of(*scene).MainCamera() : nullptr;
    if (camera) background = camera->Background;
    // Premultiplied like all other colours: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0,
    // 0.5).
    glClearColor(background.r * background.a, background.g * background.a, background.b * background.a, background.a);
    glClear(GL_COLOR_BUFFER_BIT);

    // A zero width or height would lead to a division by zero in the aspect ratio or in the
    // batch's pixel scale.
    if (scene && viewport.width > 0 && viewport.height > 0) {
        if (camera) DrawWorld(*scene, *camera, viewport);
        // The world pass leaves unit 0 without a sampler. Without batching the quad batch binds
        // none itself and depends on this one.
        glBindSampler(0, _uiSampler);
        glBindSampler(1, _glyphSampler);
        _batch->Begin({static_cast<float>(viewport.width), static_cast<float>(viewport.height)}, _atlas->Texture(),
                      &_drawCalls);
        _ui->DrawCanvases(*scene, *_batch);
        // Drawn after the canvases, so overlay sprites lie on top of the UI.
        for (const OverlaySprite& s : overlay) _ui->DrawSprite(*_batch, s.sprite, s.center, s.radius, s.color);
        _batch->End();
        glBindSampler(0, 0);
        glBindSampler(1, 0);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

#ifndef NDEBUG
    CheckErrors("while drawing a frame");
#endif
}

// Mirrors Draw step by step. Anything that comes to influence the pixels there must be added here
// too, or a changed frame would keep its old signature. The letterbox colour is included although
// Draw does not paint it.
Picture GlRenderer::Sign(Scene* scene, const PixelRect& viewport, Color letterbox,
                         std::span<const OverlaySprite> overlay) {
    _signature.Begin();
    _atlas->BeginFrame();  // a full atlas starts over now, so the glyphs signed are those drawn
    _signature.Add(viewport);
    _signature.Add(letterbox);
    _signature.Add(_atlas->TextureAllocations() + _atlas->Resets());
    Camera* camera = scene ? DrawLists::Of(*scene).MainCamera() : nullptr;
    _signature.Add(camera ? camera->Background : Color{0, 0, 0, 1});
    // The same condition as in Draw: only the background shows then, and it has been added
    // already.
    if (!scene || viewport.width <= 0 || viewport.height <= 0) return _signature.Result();
    if (camera) {
        SortWorld(*scene, *camera, viewport);
        // Covers the camera's position, rotation, field of view, clip distances and aspect ratio
        // in one value.
        _signature.Add(_worldViewProjection);
        for (const Drawable& d : _drawables) SignObject(d);
    }
    _batch->Begin({static_cast<float>(viewport.width), static_cast<float>(viewport.height)}, _atlas->Texture(),
                  nullptr);
    // Has to follow Begin, which clears the signature pointer. The draw counter is null because
    // nothing is drawn.
    _batch->SignInto(&_signature);
    _ui->DrawCanvases(*scene, *_batch);
    for (const OverlaySprite& s : overlay) _ui->DrawSprite(*_batch, s.sprite, s.center, s.radius, s.color);
    _batch->End();
    return _signature.Result();
}

void GlRenderer::SignObject(const Drawable& d) {
    // What decides the object's pixels: its program, material values, place and size, and its
    // mesh or its image and tint.
    const Component& component = *d.component;
    const Material& material = d.isMesh ? static_cast<const MeshRenderer&>(component).DrawnMaterial()
                                        : static_cast<const SpriteRenderer&>(component).DrawnMaterial();
    const GlProgram* program = ProgramFor(material);
    if (program->Location(GlProgram::Builtin::Time) >= 0) _signature.MarkTimeAnimated();
    const Transform& t = component.transform();
    _signature.Add(program);
    _signature.Add(&material);
    // Materials and meshes are signed by address and version, not by content, so a change to their
    // values shows up here only if it changes the version.
    _signature.Add(material.Version());
    _signature.Add(Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale()));
    if (d.isMesh) {
        // Not null: SortWorld leaves out renderers without a mesh.
        const Mesh* mesh = static_cast<const MeshRenderer&>(component).SharedMesh().get();
        _signature.Add(mesh);
        _signature.Add(mesh->Version());
    } else {
        const auto& sprite = static_cast<const SpriteRenderer&>(component);
        // Signed by name instead of by texture, so signing a world sprite does not fetch its
        // image.
        _signature.Add(std::string_view(sprite.Sprite()));
        _signature.Add(sprite.Color());
    }
}

// Logs an error only when it differs from the last one logged, so that a fault repeated in each
// frame does not flood the log.
void GlRenderer::CheckErrors(const char* when) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && error != _lastError) {
        Log::Error("GL error " + std::to_string(error) + " " + when);
        _lastError = error;
    }
}

// Fills the members that drawing and signing share. The viewport height must not be zero, because
// the aspect ratio divides by it.
void GlRenderer::SortWorld(Scene& scene, const Camera& camera, const PixelRect& viewport) {
    const Transform& eye = camera.transform();
    const Vec3 eyePosition = eye.Position();
    const Quat eyeRotation = eye.Rotation();
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const Mat4 viewProjection =
        Mat4::Perspective(camera.FieldOfView, aspect, camera.Near, camera.Far) * Mat4::View(eyePosition, eyeRotation);
    _worldViewProjection = viewProjection;
    _viewportSize = {static_cast<float>(viewport.width), static_cast<float>(viewport.height)};

    // Ties keep scene order, every mesh before every sprite.
    _drawables.clear();
    const DrawLists& lists = DrawLists::Of(scene);
    // Numbers the meshes first and then the sprites: with two meshes and one sprite they are 0, 1
    // and 2.
    std::uint32_t order = 0;
    for (MeshRenderer* r : lists.meshes.Items())
        if (r->SharedMesh())
            _drawables.push_back({ViewDepth(eyePosition, eyeRotation, r->transform().Position()), order++, r, true});
    for (SpriteRenderer* r : lists.sprites.Items())
        if (!r->Sprite().empty())
            _drawables.push_back({ViewDepth(eyePosition, eyeRotation, r->transform().Position()), order++, r, false});
    // std::sort may reorder equal elements, so the number settles ties and the order stays the
    // same from frame to frame. Depths 5, 5 and 8 numbered 0, 1 and 2 are drawn as 2, 0, 1.
    std::sort(_drawables.begin(), _drawables.end(), [](const Drawable& a, const Drawable& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
}

void GlRenderer::DrawWorld(Scene& scene, const Camera& camera, const PixelRect& viewport) {
    SortWorld(scene, camera, viewport);
    const Mat4& viewProjection = _worldViewProjection;
    glBindSampler(0, _worldSampler);
    // DrawMesh and DrawSprite bind their textures to the active unit without choosing one, so unit
    // 0 is selected for the whole pass.
    glActiveTexture(GL_TEXTURE0);
    _world->Begin(viewProjection, _viewportSize, &_drawCalls);
    for (const Drawable& d : _drawables) {
        if (d.isMesh) {
            auto& renderer = *static_cast<MeshRenderer*>(d.component);
            if (!Batch(renderer)) {
                // What the batch holds comes before this object in the sorted order, so it must
                // reach the target first.
                _world->Flush();
                DrawMesh(renderer, viewProjection.Data());
            }
        } else {
            auto& renderer = *static_cast<SpriteRenderer*>(d.component);
            if (!Batch(renderer)) {
                _world->Flush();
                DrawSprite(renderer, viewProjection.Data());
            }
        }
    }
    // Nothing follows the last batch to push it out. It is drawn while the world sampler is still
    // bound.
    _world->Flush();
    glBindSampler(0, 0);
    _meshes->EndFrame();
}

// False tells the caller to draw the mesh alone, because batching is off or its program has no
// batched form. A mesh with nothing to draw counts as handled, which avoids a needless flush.
bool GlRenderer::Batch(MeshRenderer& renderer) {
    const Material& material = renderer.DrawnMaterial();
    GlProgram* batched = _batching ? _shaders->Batched(ProgramFor(material)) : nullptr;
    if (!batched) return false;
    const Mesh& mesh = *renderer.SharedMesh();
    if (!mesh.IsDrawable() || mesh.Triangles().empty()) return true;  // nothing to draw
    // Every batched mesh uses the same white texture, so the texture does not split a run of
    // meshes.
    const GLuint white = _textures->White().id;
    if (!_world->CanJoin(batched, white, &material)) _world->Start(batched, white, &material);
    const Transform& t = renderer.transform();
    _world->AddMesh(mesh, Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale()), material);
    return true;
}

// Null means the sprite cannot be batched. The default program's batched form was fetched at
// construction and is returned directly.
GlProgram* GlRenderer::SpriteBatchProgram(const GlProgram* program) const {
    if (!_batching) return nullptr;
    return program == _spriteProgram ? _spriteBatched : _shaders->Batched(program);
}

bool GlRenderer::Batch(SpriteRenderer& renderer) {
    const Material& drawn = renderer.DrawnMaterial();
    GlProgram* program = ProgramFor(drawn);
    GlProgram* batched = SpriteBatchProgram(program);
    if (!batched) return false;
    // Plain sprites join whatever their materials hold; others (pickups) when their uniforms agree.
    const Material* material = program == _spriteProgram ? nullptr : &drawn;
    const ImageRegion& image = _sprites->Get(renderer.Sprite());
    // A new batch starts only when the program, the atlas texture or the material's values do not
    // fit the running one.
    if (!_world->CanJoin(batched, image.texture, material)) _world->Start(batched, image.texture, material);
    const Transform& t = renderer.transform();
    const Vec3 scale = t.LossyScale();
    const float ppu = _settings.spritePixelsPerUnit;
    // Scales the unit quad to the image's size in world units: 200 pixels at 100 pixels per unit
    // and a scale of 1.5 make 3 units.
    const Vec3 size{scale.x * static_cast<float>(image.width) / ppu, scale.y * static_cast<float>(image.height) / ppu,
                    scale.z};
    _world->AddSprite(Mat4::TRS(t.Position(), t.Rotation(), size), image, renderer.Color(), material);
    return true;
}

void GlRenderer::DrawMesh(MeshRenderer& renderer, const float* viewProjection) {
    const Material& material = renderer.DrawnMaterial();
    GlProgram* program = ProgramFor(material);
    glUseProgram(program->Id());
    const Transform& t = renderer.transform();
    const Mat4 model = Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale());
    // GL ignores a uniform location of -1, so a program that lacks one of these uniforms needs no
    // check.
    glUniformMatrix4fv(program->Location(GlProgram::Builtin::ViewProjection), 1, GL_FALSE, viewProjection);
    glUniformMatrix4fv(program->Location(GlProgram::Builtin::Model), 1, GL_FALSE, model.Data());
    glUniform4f(program->Location(GlProgram::Builtin::Color), 1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, _textures->White().id);
    program->Apply(&material);
    const int count = _meshes->Bind(renderer.SharedMesh());
    // In this case Bind has bound no vertex array, so drawing must stop here.
    if (count <= 0) return;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
}

void GlRenderer::DrawSprite(SpriteRenderer& renderer, const float* viewProjection) {
    const GlTexture& texture = _textures->Get(renderer.Sprite());
    const Material& material = renderer.DrawnMaterial();
    GlProgram* program = ProgramFor(material);
    glUseProgram(program->Id());
    const Transform& t = renderer.transform();
    const Vec3 scale = t.LossyScale();
    const float ppu = _settings.spritePixelsPerUnit;
    // The same size rule as in the batched path, so a sprite has the same extent whichever way it
    // is drawn.
    const Vec3 size{scale.x * static_cast<float>(texture.width) / ppu,
                    scale.y * static_cast<float>(texture.height) / ppu, scale.z};
    const Mat4 model = Mat4::TRS(t.Position(), t.Rotation(), size);
    const Color c = renderer.Color();
    // SortWorld must have run for this frame, since the test reads its matrix and viewport size.
    const bool fullSize = _batching && TiledImageMagnified(*program, material, texture, model, t.Position());
    if (fullSize) glBindSampler(0, _worldFullSizeSampler);
    // An opaque image, tint and program hide what lies behind: no blending then (the same pixels).
    const bool unblended = _batching && program->KeepsImageAlpha() && texture.opaque && c.a >= 1.0f;
    if (unblended) glDisable(GL_BLEND);
    glUniformMatrix4fv(program->Location(GlProgram::Builtin::ViewProjection), 1, GL_FALSE, viewProjection);
    glUniformMatrix4fv(program->Location(GlProgram::Builtin::Model), 1, GL_FALSE, model.Data());
    glUniform4f(program->Location(GlProgram::Builtin::Color), c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    program->Apply(&material);
    glBindVertexArray(_quadVertexArray);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    // The objects after this one count on the world sampler and on blending, so both changes are
    // undone at once.
    if (fullSize) glBindSampler(0, _worldSampler);
    if (unblended) glEnable(GL_BLEND);
}

// Decides whether a tiled image can do without mipmaps. False is the answer whenever that is not
// certain, and it keeps the mipmapped sampler.
bool GlRenderer::TiledImageMagnified(const GlProgram& program, const Material& material, const GlTexture& texture,
                                     const Mat4& model, Vec3 origin) const {
    if (program.TileProperty() < 0) return false;
    const float tile = material.GetFloat(program.TileProperty());
    // Written as a negation so that NaN is turned away as well as zero and negative sizes.
    if (!(tile > 0.0f)) return false;  // the program's own default: unknown here
    // The quad and one repeat of the image from its origin both face the camera, so they lie in one
    // plane that the screen maps affinely.
    Vec2 quad[3];
    Vec2 repeat[3];
    // The quad's own corners are needed only for the check that it can be projected this way; the
    // density is measured on the single repeat.
    if (!FacingCorners(_worldViewProjection, _viewportSize, model, quad) ||
        !FacingCorners(_worldViewProjection, _viewportSize, Mat4::TRS(origin, {}, {tile, tile, 1}), repeat))
        return false;
    // Bottom-left, top-left and top-right of the image, with rows counted from its top, so the
    // bottom corner carries the full height. A repeat 256 texels wide that covers 512 pixels has
    // half a texel per pixel across.
    const Vec2 texels[3] = {{0, static_cast<float>(texture.height)}, {0, 0}, {static_cast<float>(texture.width), 0}};
    return TexelsPerPixel(repeat, texels) <= kMagnifiedTexelsPerPixel;
}

}  // namespace engine
