// A small writer of SVG documents: rectangles, lines, polylines and text in user units (x right,
// y down), with colours as SVG colour strings. Texts are escaped; numbers are printed with at most
// two decimals, the same on every machine.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace rw::app {

class SvgWriter {
public:
    enum class Anchor { Start, Middle, End };

    SvgWriter(float width, float height);

    void Rect(float x, float y, float width, float height, std::string_view fill, std::string_view stroke = "none");
    void Line(float x1, float y1, float x2, float y2, std::string_view stroke, float strokeWidth = 1.0f);
    /// Nothing for fewer than two points.
    void Polyline(std::span<const engine::Vec2> points, std::string_view stroke, float strokeWidth = 1.0f);
    void Circle(float cx, float cy, float r, std::string_view fill);
    /// `rotate` in degrees about the text's anchor point (−90 reads upward).
    void Text(float x, float y, std::string_view text, float size, Anchor anchor = Anchor::Start,
              std::string_view fill = "#222", float rotate = 0.0f);

    /// The whole document; the writer stays usable for nothing else afterwards.
    std::string Finish();

    static std::string Escape(std::string_view text);

private:
    void Number(float value);
    void Attribute(const char* name, float value);
    void Attribute(const char* name, std::string_view value);

    std::string _out;
};

}  // namespace rw::app
