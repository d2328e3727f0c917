// Textures of content images (PNG, read with stb_image), loaded on first use and kept for the run.
//
// Pixels are premultiplied by their alpha at load time, so filtering never darkens soft edges and
// every shader blends with (1, 1 - source alpha). Row 0 of a texture is the image's top row: a
// texture coordinate v of 0 is the top. A missing or unreadable image logs one error line and
// draws as plain white from then on. Needs the GL context that was current at construction.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StringMap.hpp"
#include "engine/ui/NineSlice.hpp"

namespace engine {

struct GlTexture {
    unsigned id = 0;
    int width = 0;  ///< pixels
    int height = 0;
    /// 9-slice borders from the slice table, or null for a plain image.
    const SliceBorders* slices = nullptr;
    bool loaded = false;  ///< false for the white stand-in
    bool opaque = false;  ///< every pixel fully opaque
};

class GlTextureCache {
public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    static constexpr int kMaxSide = 8192;

    /// `slices` must outlive the cache.
    explicit GlTextureCache(const SliceTable& slices);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture of a content image path ("sprites/coin.png"); the white stand-in when it cannot
    /// be loaded. Allocates nothing once the path was seen.
    const GlTexture& Get(std::string_view contentPath);
    /// A 1 × 1 white texture (plain shapes and meshes without an image).
    const GlTexture& White() const { return _white; }
    /// Textures created so far, the white one included.
    int Created() const { return _created; }

    /// Reads and decodes a content image into premultiplied RGBA, top row first; false with the
    /// reason in `error` (missing, too large, not an image).
    static bool Decode(const std::string& contentPath, std::vector<unsigned char>& rgba, int& width, int& height,
                       std::string& error);
    /// Whether every pixel of decoded RGBA is fully opaque (such an image can be drawn without blending).
    static bool Opaque(const std::vector<unsigned char>& rgba);

private:
    GlTexture Load(const std::string& contentPath);
    unsigned Upload(const unsigned char* rgba, int width, int height);

    const SliceTable& _slices;
    GlTexture _white;
    StringMap<GlTexture> _textures;
    std::vector<unsigned char> _levels;  // mipmap levels being made, kept for the next image
    int _created = 0;
};

}  // namespace engine
