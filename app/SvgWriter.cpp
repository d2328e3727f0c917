/*
 * Builds an SVG document by appending to one string: the constructor writes the opening tag, the
 * drawing calls add an element each, and Finish closes the root element and hands the string over.
 * Elements are painted in the order of the calls, so later shapes cover earlier ones. Number
 * formatting and escaping each live in one helper that the drawing calls share.
 */
#include "app/SvgWriter.hpp"

#include <cmath>
#include <cstdio>

namespace rw::app {

SvgWriter::SvgWriter(float width, float height) {
    _out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    Attribute("width", width);
    Attribute("height", height);
    // The view box repeats the width and height, so one user unit equals one pixel at the
    // document's natural size.
    _out += " viewBox=\"0 0 ";
    Number(width);
    _out += ' ';
    Number(height);
    _out += "\" font-family=\"sans-serif\">\n";
}

// Works through the input one character at a time and never rereads its output, so the ampersand
// that begins a replacement is not escaped again. The bytes of multi-byte UTF-8 characters match
// none of the cases and pass through unchanged.
std::string SvgWriter::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

void SvgWriter::Number(float value) {
    // Two decimals without trailing zeros; no "-0", nothing that is not a number.
    if (!std::isfinite(value)) value = 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // The point goes after the zeros behind it: 2.50 ends as "2.5", and 100.00 becomes "100." and
    // then "100", keeping the zeros of the whole part.
    if (s.back() == '.') s.pop_back();
    // A small negative value such as -0.001 is rounded to "-0.00" and stripped to "-0".
    if (s == "-0") s = "0";
    _out += s;
}

void SvgWriter::Attribute(const char* name, float value) {
    _out += ' ';
    _out += name;
    _out += "=\"";
    Number(value);
    _out += '"';
}

void SvgWriter::Attribute(const char* name, std::string_view value) {
    _out += ' ';
    _out += name;
    _out += "=\"";
    // An unescaped quote in the value would end the attribute early.
    _out += Escape(value);
    _out += '"';
}

void SvgWriter::Rect(float x, float y, float width, float height, std::string_view fill, std::string_view stroke) {
    _out += "<rect";
    Attribute("x", x);
    Attribute("y", y);
    Attribute("width", width);
    Attribute("height", height);
    Attribute("fill", fill);
    Attribute("stroke", stroke);
    _out += "/>\n";
}

void SvgWriter::Line(float x1, float y1, float x2, float y2, std::string_view stroke, float strokeWidth) {
    _out += "<line";
    Attribute("x1", x1);
    Attribute("y1", y1);
    Attribute("x2", x2);
    Attribute("y2", y2);
    Attribute("stroke", stroke);
    Attribute("stroke-width", strokeWidth);
    _out += "/>\n";
}

void SvgWriter::Polyline(std::span<const engine::Vec2> points, std::string_view stroke, float strokeWidth) {
    if (points.size() < 2) return;
    _out += "<polyline points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) _out += ' ';
        Number(points[i].x);
        _out += ',';
        Number(points[i].y);
    }
    _out += '"';
    // SVG fills a polyline with black by default, as if its ends were joined; "none" leaves just
    // the stroke.
    Attribute("fill", std::string_view("none"));
    Attribute("stroke", stroke);
    Attribute("stroke-width", strokeWidth);
    Attribute("stroke-linejoin", std::string_view("round"));
    _out += "/>\n";
}

void SvgWriter::Circle(float cx, float cy, float r, std::string_view fill) {
    _out += "<circle";
    Attribute("cx", cx);
    Attribute("cy", cy);
    Attribute("r", r);
    Attribute("fill", fill);
    _out += "/>\n";
}

void SvgWriter::Text(float x, float y, std::string_view text, float size, Anchor anchor, std::string_view fill,
                     float rotate) {
    // Indexed by the value of Anchor, so the order here must follow the order of that enum.
    static constexpr const char* kAnchors[] = {"start", "middle", "end"};
    _out += "<text";
    Attribute("x", x);
    Attribute("y", y);
    Attribute("font-size", size);
    Attribute("text-anchor", std::string_view(kAnchors[static_cast<int>(anchor)]));
    Attribute("fill", fill);
    // The rotation names x and y as its centre, because SVG would otherwise turn the text about
    // the origin and move it away from its anchor point.
    if (rotate != 0.0f) {
        _out += " transform=\"rotate(";
        Number(rotate);
        _out += ' ';
        Number(x);
        _out += ' ';
        Number(y);
        _out += ")\"";
    }
    _out += '>';
    _out += Escape(text);
    _out += "</text>\n";
}

std::string SvgWriter::Finish() {
    _out += "</svg>\n";
    // A member is not moved implicitly on return, so without the explicit move the whole document
    // would be copied.
    return std::move(_out);
}

}  // namespace rw::app
