#include "app/ProgressLine.hpp"

#include <unistd.h>  // Required for: isatty()

namespace rw::app {

ProgressLine::ProgressLine(std::FILE* stream) : _stream(stream), _enabled(stream && ::isatty(::fileno(stream)) == 1) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(const std::string& text) {
    if (!_enabled) return;
    // Carriage return, the text, then erase whatever a longer earlier line left to the right.
    std::fprintf(_stream, "\r%s\x1b[K", text.c_str());
    std::fflush(_stream);
    _shown = true;
}

void ProgressLine::Clear() {
    if (!_enabled || !_shown) return;
    std::fputs("\r\x1b[K", _stream);
    std::fflush(_stream);
    _shown = false;
}

}  // namespace rw::app
