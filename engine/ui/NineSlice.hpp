// 9-slice images: the borders of a sprite keep their size while its middle stretches, so one
// rounded button image serves buttons of any size. Borders come from the content's slice table,
// {"button_green.png": [left, top, right, bottom], ...} in image pixels, keyed by file name.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/core/StringMap.hpp"
#include "engine/ui/RectMath.hpp"

namespace engine {

/// Image pixels kept unstretched on each side.
struct SliceBorders {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

/// One textured piece: a rectangle (element units, y up) and its part of the image (u right,
/// v down from the image's top row, both 0..1).
struct SlicedQuad {
    ui::Rect rect;
    Vec2 uvMin;  ///< at rect (min.x, max.y): the piece's top-left
    Vec2 uvMax;  ///< at rect (max.x, min.y): its bottom-right
};

/// The pieces that cover `rect`: borders of `unitsPerPixel` units per image pixel, shrunk in
/// proportion where two opposite borders would not fit; pieces of no area are left out.
/// Returns how many of `out` were written (at most 9).
int NineSliceQuads(const ui::Rect& rect, Vec2 imageSize, const SliceBorders& borders, float unitsPerPixel,
                   SlicedQuad (&out)[9]);

class SliceTable {
public:
    /// Reads the table; a missing file leaves it empty (no image is sliced), a malformed one is
    /// a ContentError naming the entry.
    void Load(const std::string& contentPath);
    /// The borders of a sprite by its content path ("sprites/button_green.png"), or null.
    const SliceBorders* Find(std::string_view spritePath) const;
    std::size_t Size() const { return _borders.size(); }

private:
    StringMap<SliceBorders> _borders;  // by file name
};

}  // namespace engine
