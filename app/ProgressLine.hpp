// One updating line of progress on a terminal: each Show replaces the line. Shows nothing when the
// stream is not a terminal (a file or a pipe gets no control characters).
#pragma once

#include <cstdio>
#include <string>

namespace rw::app {

class ProgressLine {
public:
    explicit ProgressLine(std::FILE* stream);
    /// Clears the line.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Enabled() const { return _enabled; }
    void Show(const std::string& text);
    /// Wipes the line so that other output can follow; the next Show draws it again.
    void Clear();

private:
    std::FILE* _stream;
    bool _enabled;
    bool _shown = false;
};

}  // namespace rw::app
