// Figures of a windowed run: per frame the work time (events, game step, draw, swap), the draw
// calls and what else the frame did; at the end frames, mean, 99th percentile and worst frame time,
// the busiest frame, the time from process start to the first presented frame, peak resident
// memory, and every frame after the first that took longer than the hitch threshold.
//
// Recording a frame allocates nothing: frame times go into a histogram of fixed buckets (the
// percentile is exact to a bucket), hitches into a list reserved at start (later ones only counted).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What a frame did besides its usual work, so a slow frame can say why.
enum class FrameWork : std::uint32_t {
    SceneReload = 1u << 0,    ///< the engine loaded a scene
    GlyphsRendered = 1u << 1, ///< new glyphs went into the glyph atlas
    GlyphPage = 1u << 2,      ///< the glyph atlas grew or started over
    TextureUpload = 1u << 3,  ///< an image was decoded and uploaded
    MeshUpload = 1u << 4,     ///< a mesh got new GPU storage
    Screenshot = 1u << 5,     ///< a screenshot was read back and written
    Save = 1u << 6,           ///< the progress was saved
};
constexpr std::uint32_t operator|(FrameWork a, FrameWork b) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t operator|(std::uint32_t a, FrameWork b) { return a | static_cast<std::uint32_t>(b); }

/// The summary of a finished run, for reports and tests.
struct PlayStats {
    int frames = 0;
    int busiestFrameDrawCalls = 0;   ///< the most draw calls any frame made
    double busiestFrameMs = 0.0;     ///< the work time of that frame
    double meanFrameMs = 0.0;        ///< mean work time per frame
    double p99FrameMs = 0.0;         ///< 99 % of the frames took at most this (to the histogram's bucket)
    double worstFrameMs = 0.0;
    double firstFrameMs = 0.0;       ///< process start to the first presented frame
    double peakResidentMb = 0.0;
    int screenshotsWritten = 0;
    struct Hitch {
        int frame = 0;           ///< counting from 1
        double gameSeconds = 0.0;
        double ms = 0.0;
        std::uint32_t work = 0;  ///< FrameWork bits
    };
    std::vector<Hitch> hitches;
    int hitchesNotListed = 0;    ///< beyond the list's room
};

class FrameStats {
public:
    static constexpr double kHitchMs = 50.0;
    static constexpr double kBucketMs = 0.05;
    static constexpr int kBuckets = 4000;  ///< 0..200 ms; longer frames share the last bucket
    static constexpr std::size_t kMaxHitches = 256;

    FrameStats();

    /// One presented frame: its work time, draw calls, the game's real clock when it began and
    /// what it did (FrameWork bits).
    void Record(double workMs, int drawCalls, double gameSeconds, std::uint32_t work);
    /// The summary so far (peak memory read now).
    PlayStats Summary() const;

    /// Milliseconds since the process started (a clock read at load time).
    static double SinceProcessStartMs();
    /// Peak resident memory of the process in megabytes, 0 where the system does not say.
    static double PeakResidentMb();
    /// The summary as a JSON document.
    static std::string ToJson(const PlayStats& stats);
    /// Names of the FrameWork bits, comma-separated ("scene reload, texture upload").
    static std::string DescribeWork(std::uint32_t work);
    /// Writes ToJson atomically; false with the reason in `error`.
    static bool WriteJson(const std::filesystem::path& file, const PlayStats& stats, std::string& error);

private:
    int _frames = 0;
    double _totalMs = 0.0;
    double _worstMs = 0.0;
    int _busiestDrawCalls = 0;
    double _busiestMs = 0.0;
    double _firstFrameMs = 0.0;
    std::array<std::uint32_t, kBuckets> _histogram{};
    std::vector<PlayStats::Hitch> _hitches;
    int _hitchesNotListed = 0;
};

}  // namespace engine
