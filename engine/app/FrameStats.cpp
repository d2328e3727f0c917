/*
 * Accumulates per-frame timings of a run and turns them into a summary and a JSON report. Record
 * folds each frame into running totals, a fixed histogram and a bounded hitch list, so its cost
 * stays the same however long the run gets. Summary derives the mean and the 99th percentile from
 * those without changing them, so it can be taken in the middle of a run. ToJson and WriteJson
 * work only on the PlayStats they are given.
 */
#include "engine/app/FrameStats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/AtomicFile.hpp"
#include "engine/Content.hpp"

namespace engine {

namespace {

// Initialised while the program's statics are set up, so time spent before that is not counted.
// The steady clock keeps later differences from jumping when the system time is changed.
const auto kProcessStart = std::chrono::steady_clock::now();

// Indexed by bit position: entry i names the bit 1u << i, so the order has to follow the FrameWork
// enumerators.
constexpr const char* kWorkNames[] = {"scene reload", "glyph rendering", "glyph page", "texture upload",
                                      "mesh upload", "screenshot", "save"};

/// `value` to `decimals` places (the nearest double, so JSON shows it short).
double Round(double value, int decimals) {
    // For example 16.6667 to 2 places: 1666.67 rounds to 1667, which gives 16.67.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

// Record stops adding at kMaxHitches, so this one reservation means push_back never reallocates
// during a frame.
FrameStats::FrameStats() { _hitches.reserve(kMaxHitches); }

double FrameStats::SinceProcessStartMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

double FrameStats::PeakResidentMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::Record(double workMs, int drawCalls, double gameSeconds, std::uint32_t work) {
    ++_frames;
    if (_frames == 1) _firstFrameMs = SinceProcessStartMs();
    _totalMs += workMs;
    _worstMs = std::max(_worstMs, workMs);
    // Strictly greater, so among frames with equal draw calls the earliest keeps its time.
    if (drawCalls > _busiestDrawCalls) {
        _busiestDrawCalls = drawCalls;
        _busiestMs = workMs;
    }
    // 16.67 ms / 0.05 gives bucket 333; 250 ms would give 5000 and is clamped to the last bucket,
    // 3999.
    const int bucket = std::clamp(static_cast<int>(workMs / kBucketMs), 0, kBuckets - 1);
    ++_histogram[static_cast<std::size_t>(bucket)];
    // The first frame is exempt from the hitch list but still counts in the mean, the worst time
    // and the histogram.
    if (_frames > 1 && workMs > kHitchMs) {
        if (_hitches.size() < kMaxHitches)
            _hitches.push_back({_frames, gameSeconds, workMs, work});
        else
            ++_hitchesNotListed;
    }
}

PlayStats FrameStats::Summary() const {
    PlayStats s;
    s.frames = _frames;
    s.busiestFrameDrawCalls = _busiestDrawCalls;
    s.busiestFrameMs = _busiestMs;
    s.meanFrameMs = _frames > 0 ? _totalMs / _frames : 0.0;
    s.worstFrameMs = _worstMs;
    s.firstFrameMs = _firstFrameMs;
    s.peakResidentMb = PeakResidentMb();
    s.hitches = _hitches;
    s.hitchesNotListed = _hitchesNotListed;
    if (_frames > 0) {
        // The upper edge of the bucket that holds the 99th percentile frame, never above the worst.
        const auto rank = static_cast<std::uint64_t>(std::ceil(0.99 * _frames));
        // Walks up from the fastest bucket until `rank` frames are covered. With 250 frames the
        // rank is ceil(247.5) = 248; if that frame lies in bucket 333, the result is 334 * 0.05 =
        // 16.7 ms, or the worst time if that is lower.
        std::uint64_t seen = 0;
        for (int b = 0; b < kBuckets; ++b) {
            seen += _histogram[static_cast<std::size_t>(b)];
            if (seen >= rank) {
                s.p99FrameMs = std::min((b + 1) * kBucketMs, _worstMs);
                break;
            }
        }
    }
    return s;
}

// Bits without a name are skipped and 0 gives an empty text. For example 9 (bits 0 and 3) gives
// "scene reload, texture upload".
std::string FrameStats::DescribeWork(std::uint32_t work) {
    std::string text;
    for (std::size_t i = 0; i < std::size(kWorkNames); ++i)
        if (work & (1u << i)) text += (text.empty() ? "" : ", ") + std::string(kWorkNames[i]);
    return text;
}

std::string FrameStats::ToJson(const PlayStats& s) {
    Json hitches = Json::array();
    for (const PlayStats::Hitch& h : s.hitches)
        hitches.push_back({{"frame", h.frame},
                           {"gameSeconds", Round(h.gameSeconds, 3)},
                           {"ms", Round(h.ms, 2)},
                           {"work", DescribeWork(h.work)}});
    const Json doc = {{"frames", s.frames},
                      {"meanFrameMs", Round(s.meanFrameMs, 3)},
                      {"p99FrameMs", Round(s.p99FrameMs, 3)},
                      {"worstFrameMs", Round(s.worstFrameMs, 3)},
                      {"busiestFrameDrawCalls", s.busiestFrameDrawCalls},
                      {"firstFrameMs", Round(s.firstFrameMs, 1)},
                      {"peakResidentMb", Round(s.peakResidentMb, 1)},
                      {"hitchMs", kHitchMs},
                      {"hitches", hitches},
                      {"hitchesNotListed", s.hitchesNotListed}};
    return doc.dump(2) + "\n";
}

bool FrameStats::WriteJson(const std::filesystem::path& file, const PlayStats& stats, std::string& error) {
    // Kept in a local because the span passed below only points into its characters.
    const std::string text = ToJson(stats);
    const auto result = AtomicFile::Write(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // `error` is left untouched on success, so callers should go by the return value.
    if (!result.ok) error = result.error;
    return result.ok;
}

}  // namespace engine
