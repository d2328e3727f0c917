/*
 * Turns a JSON content file into a settings record in two passes: the record's schema fills the
 * fields, then range checks report values outside the accepted limits. Both Load functions share
 * the first pass through one template and make their own checks in the second.
 */
#include "engine/shell/PlatformSettings.hpp"

#include "engine/content/Content.hpp"

namespace engine {

namespace {

template <class T>
T LoadRecord(const std::string& contentPath) {
    const Json node = Content::ReadJson(contentPath);
    T record;
    const LoadContext context(contentPath, nullptr);
    RecordSchema<T>().Load(record, node, context, "");
    return record;
}

}  // namespace

WindowSettings WindowSettings::Load(const std::string& contentPath) {
    WindowSettings s = LoadRecord<WindowSettings>(contentPath);
    // The context inside LoadRecord ended with that call, so the checks need their own, tied to
    // the same content path.
    const LoadContext context(contentPath, nullptr);
    if (s.width <= 0 || s.height <= 0) context.Fail("width", "the window size must be positive");
    // Negating the comparison also rejects NaN, which a plain "<= 0" test would let through.
    if (!(s.maxAspect > 0.0f)) context.Fail("maxAspect", "must be positive");
    if (!(s.maxFrameSeconds > 0.0f)) context.Fail("maxFrameSeconds", "must be positive");
    if (s.decorativeFrameRate < 1) context.Fail("decorativeFrameRate", "must be at least 1");
    if (!(s.joystick.radius > 0.0f)) context.Fail("joystick.radius", "must be positive");
    return s;
}

RenderSettings RenderSettings::Load(const std::string& contentPath) {
    RenderSettings s = LoadRecord<RenderSettings>(contentPath);
    const LoadContext context(contentPath, nullptr);
    if (!(s.spritePixelsPerUnit > 0.0f)) context.Fail("spritePixelsPerUnit", "must be positive");
    // Equal heights pass: 512 with a maximum of 512 is accepted, 512 with a maximum of 256 is not.
    if (s.font.atlasWidth < 64 || s.font.atlasHeight < 64 || s.font.maxAtlasHeight < s.font.atlasHeight)
        context.Fail("font", "the atlas must be at least 64 x 64 and maxAtlasHeight at least atlasHeight");
    if (s.font.maxGlyphPixels < 8) context.Fail("font.maxGlyphPixels", "must be at least 8");
    if (!(s.font.prerender.overshoot >= 1.0f)) context.Fail("font.prerender.overshoot", "must be at least 1");
    // Both ends are allowed: with maxAtlasHeight 2048, 0 and 2048 pass and 2049 fails.
    if (s.font.prerender.atlasHeight < 0 || s.font.prerender.atlasHeight > s.font.maxAtlasHeight)
        context.Fail("font.prerender.atlasHeight", "must be between 0 and maxAtlasHeight");
    return s;
}

}  // namespace engine
