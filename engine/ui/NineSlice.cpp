/*
 * Cuts a rectangle into at most nine textured pieces, so that an image's borders keep their
 * thickness while the middle stretches, and loads border widths from a JSON table. Borders are in
 * image pixels: NineSliceQuads multiplies them by unitsPerPixel for positions and divides them by
 * the image size for texture coordinates.
 */
#include "engine/ui/NineSlice.hpp"

#include <filesystem>

#include "engine/content/Content.hpp"

namespace engine {

namespace {

/// Shrinks two opposite borders in proportion so they fit into `size`.
void FitBorders(float& a, float& b, float size) {
    const float sum = a + b;
    if (sum > size && sum > 0.0f) {
        // Borders of 30 and 10 in a size of 20 give k = 0.5 and become 15 and 5, which meet
        // without overlapping.
        const float k = size / sum;
        a *= k;
        b *= k;
    }
}

}  // namespace

int NineSliceQuads(const ui::Rect& rect, Vec2 imageSize, const SliceBorders& borders, float unitsPerPixel,
                   SlicedQuad (&out)[9]) {
    // Guards the divisions below; the negated form also turns away NaN.
    if (!(imageSize.x > 0.0f) || !(imageSize.y > 0.0f)) return 0;
    const Vec2 size = rect.Size();
    float left = borders.left * unitsPerPixel;
    float right = borders.right * unitsPerPixel;
    float top = borders.top * unitsPerPixel;
    float bottom = borders.bottom * unitsPerPixel;
    FitBorders(left, right, size.x);
    FitBorders(top, bottom, size.y);

    const float xs[4] = {rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
    const float ys[4] = {rect.max.y, rect.max.y - top, rect.min.y + bottom, rect.min.y};  // top to bottom
    // Taken from the borders before fitting, so a squeezed corner still shows its whole part of
    // the image: a left border of 16 pixels in a width of 64 ends at 0.25.
    const float us[4] = {0.0f, borders.left / imageSize.x, 1.0f - borders.right / imageSize.x, 1.0f};
    const float vs[4] = {0.0f, borders.top / imageSize.y, 1.0f - borders.bottom / imageSize.y, 1.0f};

    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Pieces without area are skipped, so only the first count entries of out are written.
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row] - ys[row + 1] <= 0.0f) continue;
            // Going down the rows, ys falls while vs rises, so the lower edge comes from ys[row +
            // 1].
            out[count++] = {{{xs[column], ys[row + 1]}, {xs[column + 1], ys[row]}},
                            {us[column], vs[row]},
                            {us[column + 1], vs[row + 1]}};
        }
    }
    return count;
}

void SliceTable::Load(const std::string& contentPath) {
    // Cleared first, so a missing file leaves an empty table rather than the previous one. An
    // entry that throws leaves those read before it in place.
    _borders.clear();
    std::error_code ec;
    if (!std::filesystem::exists(Content::Resolve(contentPath), ec)) return;
    const Json root = Content::ReadJson(contentPath);
    if (!root.is_object()) throw ContentError(contentPath, "", "expected an object of file name: [l, t, r, b]");
    for (auto it = root.begin(); it != root.end(); ++it) {
        const Json& v = *it;
        if (!v.is_array() || v.size() != 4)
            throw ContentError(contentPath, it.key(), "expected [left, top, right, bottom]");
        float b[4];
        const LoadContext ctx(contentPath, nullptr);
        for (int i = 0; i < 4; ++i) {
            b[i] = detail::ContentFloat(v[i], ctx, it.key() + "[" + std::to_string(i) + "]");
            if (b[i] < 0.0f) throw ContentError(contentPath, it.key(), "borders are pixel counts >= 0");
        }
        _borders[it.key()] = {b[0], b[1], b[2], b[3]};
    }
}

const SliceBorders* SliceTable::Find(std::string_view spritePath) const {
    // The table is keyed by bare file name, so sprites of the same name in different folders share
    // one entry. The returned pointer lasts until the next Load.
    const std::size_t slash = spritePath.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? spritePath : spritePath.substr(slash + 1);
    const auto it = _borders.find(name);
    return it == _borders.end() ? nullptr : &it->second;
}

}  // namespace engine
