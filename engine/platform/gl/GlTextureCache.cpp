/*
 * Turns content images into mipmapped GL textures, one per path, and remembers them. A first
 * request reads the file within a size limit, checks the header, decodes and premultiplies the
 * pixels, then uploads them with a full mipmap chain. Failures are remembered too, as copies of
 * one shared white texture whose loaded flag stays false. Decoding and the opacity test are static
 * and touch neither GL nor the cache's state, so the sprite atlas uses them on their own, decoding
 * partly on helper threads.
 */
#include "engine/platform/gl/GlTextureCache.hpp"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/render/ImageHalving.hpp"

namespace engine {

namespace {

// The size is checked before the buffer is allocated. A file that shrinks in between gives a short
// read, which counts as a failure.
bool ReadBounded(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the file";
        return false;
    }
    if (size > GlTextureCache::kMaxFileBytes) {
        error = "file too large";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

GlTextureCache::GlTextureCache(const SliceTable& slices) : _slices(slices) {
    const unsigned char white[4] = {255, 255, 255, 255};
    // White's loaded flag stays false, marking copies of it as not owning the texture.
    _white.id = Upload(white, 1, 1);
    _white.width = 1;
    _white.height = 1;
    _white.opaque = true;
}

GlTextureCache::~GlTextureCache() {
    // Entries of failed images share the white texture's id, so they are skipped and it is deleted
    // once, below.
    for (auto& [path, texture] : _textures)
        if (texture.loaded) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &_white.id);
}

unsigned GlTextureCache::Upload(const unsigned char* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Images whose sides are powers of two (all of the content's) get their levels halved on the
    // CPU, down to one pixel; the driver makes the levels of any other size.
    if (HalvesDownToOnePixel(width, height)) {
        // Works on a copy, since the caller still needs the full-size pixels for its opacity test.
        _levels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        // Runs until both sides are 1, as trilinear filtering needs a complete chain; the shorter
        // side waits at 1. An 8 × 2 image gets 4 × 1, 2 × 1 and 1 × 1, and a 1 × 1 image skips the
        // loop.
        for (int level = 1, w = width, h = height; w > 1 || h > 1; ++level) {
            HalveImage(_levels.data(), w, h, _levels.data(), Halving::PairsOfPairs);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, _levels.data());
        }
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ++_created;
    return id;
}

// On false, width and height may already hold the header's values, so callers must go by the
// result and not by the sizes.
bool GlTextureCache::Decode(const std::string& contentPath, std::vector<unsigned char>& rgba, int& width, int& height,
                            std::string& error) {
    std::vector<unsigned char> bytes;
    if (!ReadBounded(Content::Resolve(contentPath), bytes, error)) return false;
    int channels = 0;
    const auto* data = bytes.data();
    // The conversion to int cannot overflow: ReadBounded stops at 32 MiB.
    const int length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = "not an image";
        return false;
    }
    // Judged from the header, before memory for the pixels is taken: a small file can declare a
    // huge image. At the limit the pixels take 8192 × 8192 × 4 bytes, 256 MiB.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "image larger than " + std::to_string(kMaxSide) + " pixels a side";
        return false;
    }
    // The 4 asks for RGBA whatever the file holds; images without alpha come back with alpha 255.
    unsigned char* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    rgba.assign(pixels, pixels + count * 4);
    stbi_image_free(pixels);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* p = rgba.data() + i * 4;
        const unsigned a = p[3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha
        // 255 leaves a colour unchanged and alpha 0 makes it 0.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
    return true;
}

// Looks at the alpha bytes alone, at offsets 3, 7, 11 and so on; an empty buffer counts as not
// opaque.
bool GlTextureCache::Opaque(const std::vector<unsigned char>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

GlTexture GlTextureCache::Load(const std::string& contentPath) {
    std::vector<unsigned char> rgba;
    std::string error;
    int width = 0;
    int height = 0;
    if (Decode(contentPath, rgba, width, height, error)) {
        GlTexture texture;
        texture.id = Upload(rgba.data(), width, height);
        texture.width = width;
        texture.height = height;
        texture.slices = _slices.Find(contentPath);
        texture.loaded = true;
        texture.opaque = Opaque(rgba);
        return texture;
    }
    Log::Error("Texture " + contentPath + ": " + error + "; drawing it plain white");
    // Returns a copy that shares the white texture's id and its 1 × 1 size.
    return _white;
}

const GlTexture& GlTextureCache::Get(std::string_view contentPath) {
    if (auto it = _textures.find(contentPath); it != _textures.end()) return it->second;
    std::string path(contentPath);
    GlTexture texture = Load(path);
    return _textures.emplace(std::move(path), texture).first->second;
}

}  // namespace engine
