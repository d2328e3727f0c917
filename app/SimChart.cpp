/*
 * Draws a series of simulated runs as one SVG text: three panels over the run number and, below
 * them, stacked bars over the level. Draw describes the upper three as Panel values, whose
 * function picks one number out of a run, and gives each a PanelPainter; the bars are grouped
 * through SimSummary instead. The records must be in ascending order of run, because the
 * horizontal axis spans from the first record to the last.
 */
#include "app/SimChart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/SimSummary.hpp"
#include "app/SvgWriter.hpp"

namespace rw::app {
namespace {
using engine::Vec2;

// Layout in SVG user units.
constexpr float kWidth = 960.0f;
constexpr float kLeft = 90.0f;  // room for the value labels
constexpr float kRight = 30.0f;
constexpr float kTop = 70.0f;  // room for the chart's title and the first panel's title
constexpr float kPanelHeight = 200.0f;
constexpr float kPanelGap = 60.0f;  // room for a panel's run labels and the next title
constexpr float kBottom = 50.0f;
constexpr int kPanels = 3;  // over the runs; the runs-per-level panel comes below them
constexpr int kAllPanels = kPanels + 1;
constexpr float kLegend = 24.0f;  // the bar panel's legend under its level axis
// Four panels with three gaps: 70 + 4 * 200 + 3 * 60 + 50 + 24 = 1124 units.
constexpr float kHeight = kTop + kAllPanels * kPanelHeight + (kAllPanels - 1) * kPanelGap + kBottom + kLegend;
// Bar colours by EndReason: finish, water, rock, poison.
constexpr const char* kEndColours[kEndReasons] = {"#e0a800", "#4a90d9", "#8a8a8a", "#8e44ad"};
constexpr int kWantedTicks = 5;

/// A round step (1, 2 or 5 times a power of ten) that cuts `range` into about `ticks` parts;
/// at least `minStep`.
double NiceStep(double range, int ticks, double minStep) {
    // Written as a negation so that NaN lands here too. The result is positive in any case, which
    // callers rely on when they divide by the step or loop with it.
    if (!(range > 0.0)) return std::max(minStep, 1.0);
    const double raw = range / ticks;
    // Splits the raw step into a power of ten and a factor from 1 up to 10, then rounds the factor
    // up. A range of 1300 in 5 ticks gives raw 260, magnitude 100, factor 2.6 and step 500.
    // Rounding up means the range is cut into at most `ticks` parts, here three.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0;
    return std::max(nice * magnitude, minStep);
}

// Shortens from ten thousand up: 5000 stays "5000", 20000 becomes "20k" and 2500000 becomes
// "2.5M". The six significant digits of %g also hide the error of adding steps repeatedly, so
// 0.30000000000000004 prints as 0.3.
std::string TickLabel(double value) {
    char text[32];
    const double a = std::fabs(value);
    if (a >= 1e9)
        std::snprintf(text, sizeof text, "%gG", value / 1e9);
    else if (a >= 1e6)
        std::snprintf(text, sizeof text, "%gM", value / 1e6);
    else if (a >= 1e4)
        std::snprintf(text, sizeof text, "%gk", value / 1e3);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct Panel {
    const char* title;
    const char* unit;
    const char* colour;
    std::function<double(const RunRecord&)> value;
    bool integer;  // ticks never finer than 1
    bool steps;    // drawn as a staircase (a value held until the next run)
};

// Paints one panel with its upper edge at `top`. It keeps a reference to the writer and a view of
// the records, so both must outlive it. Paint sets the vertical scale that Y uses and must run
// before MarkCompleted.
class PanelPainter {
public:
    PanelPainter(SvgWriter& svg, std::span<const RunRecord> records, float top)
        : _svg(svg), _records(records), _top(top) {}

    void Paint(const Panel& panel) {
        double max = 0.0;
        for (const RunRecord& r : _records) max = std::max(max, panel.value(r));
        const double step = NiceStep(max, kWantedTicks, panel.integer ? 1.0 : 0.0);
        // The axis ends at the first tick at or above the maximum: 37 has step 10 and ends at 40.
        // When all values are zero the step itself is the end, so Y never divides by zero.
        _yMax = std::max(step, std::ceil(max / step) * step);
        const float bottom = _top + kPanelHeight;

        _svg.Text(kLeft, _top - 12.0f, panel.title, 15.0f, SvgWriter::Anchor::Start, "#222");
        _svg.Rect(kLeft, _top, kWidth - kLeft - kRight, kPanelHeight, "#fbfaf6", "#999");
        // The half step of slack keeps the top tick when repeated addition ends slightly above
        // _yMax.
        for (double v = 0.0; v <= _yMax + step * 0.5; v += step) {
            const float y = Y(v);
            _svg.Line(kLeft, y, kWidth - kRight, y, "#e2ded2");
            _svg.Line(kLeft - 5.0f, y, kLeft, y, "#555");
            _svg.Text(kLeft - 8.0f, y + 4.0f, TickLabel(v), 11.0f, SvgWriter::Anchor::End, "#444");
        }
        _svg.Text(22.0f, _top + kPanelHeight * 0.5f, panel.unit, 12.0f, SvgWriter::Anchor::Middle, "#444", -90.0f);
        PaintRunAxis(bottom);

        std::vector<Vec2> points;
        points.reserve(_records.size() * 2);
        for (std::size_t i = 0; i < _records.size(); ++i) {
            const float x = X(_records[i].run);
            const float y = Y(panel.value(_records[i]));
            // Holds the old value up to the new run, then jumps. Level 1 in run 5 and level 2 in
            // run 6 give the points (5, 1), (6, 1), (6, 2), which is why room for two points a run
            // is reserved.
            if (panel.steps && !points.empty()) points.push_back({x, points.back().y});
            points.push_back({x, y});
        }
        _svg.Polyline(points, panel.colour, 2.0f);
        // A line through one point would show nothing, so a single run gets a dot.
        if (points.size() == 1) _svg.Circle(points[0].x, points[0].y, 3.0f, panel.colour);
    }

    // Takes the panel that was just painted, so the dots sit on its curve.
    void MarkCompleted(const Panel& panel) {
        for (const RunRecord& r : _records)
            if (r.result.levelCompleted) _svg.Circle(X(r.run), Y(panel.value(r)), 4.0f, "#e0a800");
    }

private:
    void PaintRunAxis(float bottom) {
        const int first = _records.empty() ? 1 : _records.front().run;
        const int last = _records.empty() ? 1 : _records.back().run;
        const double step = NiceStep(static_cast<double>(last - first), 10, 1.0);
        // Ticks stand on multiples of the step, and the first run gets one of its own when it is
        // not a multiple. Runs 1 to 100 have step 10 and ticks at 1, 10, 20 and so on to 100.
        const double start = std::ceil(first / step) * step;
        if (first < start) Tick(first, bottom);
        for (double run = start; run <= last; run += step) Tick(static_cast<int>(run), bottom);
        _svg.Text((kLeft + kWidth - kRight) * 0.5f, bottom + 34.0f, "run", 12.0f, SvgWriter::Anchor::Middle, "#444");
    }

    void Tick(int run, float bottom) {
        const float x = X(run);
        _svg.Line(x, bottom, x, bottom + 5.0f, "#555");
        _svg.Text(x, bottom + 18.0f, std::to_string(run), 11.0f, SvgWriter::Anchor::Middle, "#444");
    }

    float X(int run) const {
        const int first = _records.empty() ? 1 : _records.front().run;
        const int last = _records.empty() ? 1 : _records.back().run;
        const float width = kWidth - kLeft - kRight;
        // With one run or none there is no span to divide by, and the point goes to the middle.
        if (last <= first) return kLeft + width * 0.5f;
        return kLeft + width * static_cast<float>(run - first) / static_cast<float>(last - first);
    }

    float Y(double value) const {
        // SVG's y grows downwards, hence the subtraction from 1. With _yMax 40 a value of 10 lies
        // 150 units below the top edge; values outside the axis are held at its ends.
        return _top + kPanelHeight * (1.0f - static_cast<float>(std::clamp(value / _yMax, 0.0, 1.0)));
    }

    SvgWriter& _svg;
    std::span<const RunRecord> _records;
    float _top;
    double _yMax = 1.0;
};

/// Runs per level as stacked bars, one a level, split by how the runs ended: a wall stands out as
/// the one tall bar.
void PaintRunsPerLevel(SvgWriter& svg, std::span<const RunRecord> records, float top) {
    const SimSummary summary = SimSummary::Of(records);
    int most = 0, highest = 0;
    for (const auto& l : summary.Levels()) {
        most = std::max(most, l.runs);
        highest = std::max(highest, l.level);
    }
    const double step = NiceStep(most, kWantedTicks, 1.0);
    // At least one step, so the lambda `y` divides by a positive number even without records.
    const double yMax = std::max(step, std::ceil(most / step) * step);
    const float width = kWidth - kLeft - kRight;
    const float bottom = top + kPanelHeight;
    const auto y = [&](double v) { return top + kPanelHeight * (1.0f - static_cast<float>(v / yMax)); };

    svg.Text(kLeft, top - 12.0f, "Runs per level, by how they ended", 15.0f, SvgWriter::Anchor::Start, "#222");
    svg.Rect(kLeft, top, width, kPanelHeight, "#fbfaf6", "#999");
    for (double v = 0.0; v <= yMax + step * 0.5; v += step) {
        svg.Line(kLeft, y(v), kWidth - kRight, y(v), "#e2ded2");
        svg.Line(kLeft - 5.0f, y(v), kLeft, y(v), "#555");
        svg.Text(kLeft - 8.0f, y(v) + 4.0f, TickLabel(v), 11.0f, SvgWriter::Anchor::End, "#444");
    }
    svg.Text(22.0f, top + kPanelHeight * 0.5f, "runs", 12.0f, SvgWriter::Anchor::Middle, "#444", -90.0f);

    // Each level from 1 to the highest one played gets a slot of equal width; the lower bound of 1
    // avoids a division by zero when there are no runs.
    const float slot = width / static_cast<float>(std::max(highest, 1));
    // With 37 levels the raw step 3.7 becomes 5, which labels 1, 5, 10 and so on to 35. The
    // minimum of 1 keeps the remainder below from dividing by zero.
    const int labelEvery = static_cast<int>(NiceStep(highest, 10, 1.0));
    for (int level = 1; level <= highest; ++level) {
        const float x = kLeft + slot * static_cast<float>(level - 1);
        if (level == 1 || level % labelEvery == 0)
            svg.Text(x + slot * 0.5f, bottom + 18.0f, std::to_string(level), 11.0f, SvgWriter::Anchor::Middle, "#444");
        const SimSummary::LevelRuns* l = summary.Level(level);
        // A level without runs keeps its slot, so the axis stays even.
        if (!l) continue;
        // Runs already drawn in this bar. Counts of 3 and 2 give one piece from 0 to 3 and the
        // next from 3 to 5; the rectangle starts at its upper edge, which is the smaller y.
        int stacked = 0;
        for (int reason = 0; reason < kEndReasons; ++reason) {
            const int n = l->ends[static_cast<std::size_t>(reason)];
            if (n == 0) continue;
            svg.Rect(x + slot * 0.15f, y(stacked + n), slot * 0.7f, y(stacked) - y(stacked + n), kEndColours[reason]);
            stacked += n;
        }
    }
    svg.Text((kLeft + kWidth - kRight) * 0.5f, bottom + 34.0f, "level", 12.0f, SvgWriter::Anchor::Middle, "#444");
    float legendX = kLeft;
    // Uses the same index into kEndColours as the bars, so the colours must stay in the order of
    // EndReason.
    for (int reason = 0; reason < kEndReasons; ++reason) {
        svg.Rect(legendX, bottom + 46.0f, 12.0f, 12.0f, kEndColours[reason]);
        svg.Text(legendX + 16.0f, bottom + 56.0f, EndReasonName(static_cast<EndReason>(reason)), 11.0f,
                 SvgWriter::Anchor::Start, "#444");
        legendX += 90.0f;
    }
}

}  // namespace

std::string SimChart::Draw(std::span<const RunRecord> records) {
    // The two flags closing each entry are `integer` and `steps`. The depth panel must stay first,
    // because only index 0 gets the gold marks its title explains.
    const Panel panels[kPanels] = {
        {"Depth reached (gold: level completed)", "depth", "#7a4a22",
         [](const RunRecord& r) { return static_cast<double>(r.result.depth); }, false, false},
        {"Level played", "level", "#2f7d32", [](const RunRecord& r) { return static_cast<double>(r.level); }, true,
         true},
        {"Balance after the payout", "coins", "#1f5fa8",
         [](const RunRecord& r) { return static_cast<double>(r.balance); }, true, false},
    };
    SvgWriter svg(kWidth, kHeight);
    // Drawn first, as later SVG shapes cover earlier ones.
    svg.Rect(0.0f, 0.0f, kWidth, kHeight, "#ffffff");
    svg.Text(kWidth * 0.5f, 24.0f, "Rootward simulation: " + std::to_string(records.size()) + " runs", 18.0f,
             SvgWriter::Anchor::Middle, "#111");
    for (int i = 0; i < kPanels; ++i) {
        // Upper edges fall at 70, 330 and 590, and the bar panel follows at 850.
        PanelPainter painter(svg, records, kTop + static_cast<float>(i) * (kPanelHeight + kPanelGap));
        painter.Paint(panels[i]);
        if (i == 0) painter.MarkCompleted(panels[i]);
    }
    PaintRunsPerLevel(svg, records, kTop + static_cast<float>(kPanels) * (kPanelHeight + kPanelGap));
    return svg.Finish();
}

}  // namespace rw::app
