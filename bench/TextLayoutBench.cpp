// Cost of re-parsing and re-laying out a money counter's label every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/FontMetrics.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"

using namespace engine::ui;

// Times one frame's work for a label whose number changes on each pass: build the markup, parse
// it, then lay it out centred and wrapped. The text, layout and string objects are built once,
// outside the timed loop.
static void BM_CountingMoneyLabel(benchmark::State& state) {
    RichText text;
    TextLayout layout;
    const FixedFontMetrics metrics;
    TextLayoutSettings settings;
    settings.horizontal = HorizontalAlignment::Center;
    settings.vertical = VerticalAlignment::Middle;
    settings.wrap = true;
    const Rect rect{{0, 0}, {400, 80}};
    std::string source;
    int value = 0;
    for (auto _ : state) {
        source = "<color #FACC07>总计：</color> ";
        // Counts 0 to 99999 and starts over, so the number has one to five digits.
        source += std::to_string(value++ % 100000);
        source += "<sprite index=0>";
        text.Parse(source, engine::Color{1, 1, 1, 1});
        layout.Layout(text, settings, rect, metrics);
        benchmark::DoNotOptimize(layout.Quads().data());
    }
}
BENCHMARK(BM_CountingMoneyLabel);
