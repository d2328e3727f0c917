// Feeds arbitrary bytes to the label text parser and lays the result out, wrapped and unwrapped.
// The first byte picks the rectangle width and the alignment, so narrow and zero widths get tried too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/FontMetrics.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"

using namespace engine::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t shape = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    static RichText text;
    static TextLayout layout;
    static const FixedFontMetrics metrics;
    text.Parse(bytes, engine::Color{1, 1, 1, 0.5f});

    TextLayoutSettings settings;
    settings.fontSize = 10.0f;
    settings.horizontal = static_cast<HorizontalAlignment>(shape % 3);
    settings.vertical = static_cast<VerticalAlignment>((shape / 3) % 3);
    const Rect rect{{0, 0}, {static_cast<float>(shape % 64) * 4.0f, 100}};
    for (bool wrap : {false, true}) {
        settings.wrap = wrap;
        layout.Layout(text, settings, rect, metrics);
        // Every glyph must come from the parsed text, and wrapping never adds any.
        if (layout.Quads().size() > text.CodePoints().size() + text.Runs().size()) __builtin_trap();
    }
    return 0;
}
