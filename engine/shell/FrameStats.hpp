// Figures of a windowed run: per frame the work time (events, game step, draw, swap), the draw
// calls and what else the frame did; at the end frames, mean, 99th percentile and worst frame time,
// the busiest frame, the time from process start to the first presented frame, peak resident
// memory, and every frame after the first that took longer than the hitch threshold. Frames are
// drawn or skipped (they would have shown the picture already on screen); both are counted, and
// the CPU time the process used per minute from the end of the first frame on (all its threads,
// the software rasteriser's among them; where the system does not say, as in a browser, the
// frames' own work time instead).
//
// Heap allocations are counted per frame too (where the build counts them, see
// engine/diagnostics/AllocationCounter.hpp), split by the part of the frame that made them. A steady frame is
// one after the first that did nothing but its usual work: no FrameWork bit set (no scene reload,
// no object created or destroyed, no component enabled, started or disabled, no timed task or tween
// started, no game event such as the tree growing, no glyph, texture or mesh upload, no screenshot,
// no save, no allocation by a library on the main thread). Steady frames should allocate nothing;
// the worst of those that did are listed.
//
// Recording a frame allocates nothing: frame times go into a histogram of fixed buckets (the
// percentile is exact to a bucket), hitches and allocating frames into lists reserved at start
// (later ones only counted).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What a frame did besides its usual work, so a slow frame can say why.
enum class FrameWork : std::uint32_t {
    SceneReload = 1u << 0,     ///< the engine loaded a scene
    GlyphsRendered = 1u << 1,  ///< new glyphs went into the glyph atlas
    GlyphPage = 1u << 2,       ///< the glyph atlas grew or started over
    TextureUpload = 1u << 3,   ///< an image was decoded and uploaded
    MeshUpload = 1u << 4,      ///< a mesh got new GPU storage
    Screenshot = 1u << 5,      ///< a screenshot was read back and written
    Save = 1u << 6,            ///< the progress was saved
    SceneChanged = 1u << 7,    ///< objects created or destroyed, components enabled, started or disabled,
                               ///< timed tasks or tweens started
    GameEvent = 1u << 8,       ///< the game said it did more than a frame's usual work
    /// A library allocated on the main thread (a GL driver compiling a shader variant). Such a
    /// library's calls into the standard library cannot all be told from the game's own, so the
    /// frame is not counted as steady.
    LibraryAllocations = 1u << 9,
};
constexpr std::uint32_t operator|(FrameWork a, FrameWork b) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t operator|(std::uint32_t a, FrameWork b) { return a | static_cast<std::uint32_t>(b); }

/// Heap allocations one frame made on the main thread, by the part of the frame that made them
/// (the game's own: the program and the C++ standard library it calls), those that libraries made
/// on the main thread (a GL driver compiling a shader), and what other threads allocated meanwhile.
struct FrameAllocations {
    std::uint32_t input = 0;    ///< events, script playback, input
    std::uint32_t game = 0;     ///< the engine's frame: game code, tasks, tweens, physics, sound calls
    std::uint32_t draw = 0;     ///< the renderer
    std::uint32_t present = 0;  ///< screenshots, saves, swap and the frame fence
    std::uint32_t libraries = 0;
    std::uint32_t otherThreads = 0;
    /// The game's own allocations of the frame.
    std::uint32_t Own() const { return input + game + draw + present; }
};

/// Counts the game's own allocations on the calling thread between laps, and what libraries on
/// this thread and all other threads allocated since the frame began.
class AllocationLaps {
public:
    /// Starts a frame.
    void Begin();
    /// The game's own allocations on this thread since Begin or the last Lap.
    std::uint32_t Lap();
    /// Allocations libraries made on this thread since Begin.
    std::uint32_t Libraries() const;
    /// Allocations of other threads since Begin.
    std::uint32_t OtherThreads() const;

private:
    std::uint64_t _own = 0;
    std::uint64_t _threadAtBegin = 0;
    std::uint64_t _librariesAtBegin = 0;
    std::uint64_t _processAtBegin = 0;
};

/// The summary of a finished run, for reports and tests.
struct PlayStats {
    int frames = 0;
    int busiestFrameDrawCalls = 0;  ///< the most draw calls any frame made
    double busiestFrameMs = 0.0;    ///< the work time of that frame
    double meanFrameMs = 0.0;       ///< mean work time per frame
    double p99FrameMs = 0.0;        ///< 99 % of the frames took at most this (to the histogram's bucket)
    double worstFrameMs = 0.0;
    double firstFrameMs = 0.0;  ///< process start to the first presented frame
    double peakResidentMb = 0.0;
    int screenshotsWritten = 0;
    int framesDrawn = 0;               ///< frames drawn and presented
    int framesSkipped = 0;             ///< frames that showed the picture already on screen
    double cpuSecondsPerMinute = 0.0;  ///< CPU seconds per minute of play after the first frame
    bool cpuOfProcess = false;         ///< the process's CPU time (false: the frames' work time)
    struct Hitch {
        int frame = 0;  ///< counting from 1
        double gameSeconds = 0.0;
        double ms = 0.0;
        std::uint32_t work = 0;  ///< FrameWork bits
    };
    std::vector<Hitch> hitches;
    int hitchesNotListed = 0;  ///< beyond the list's room

    struct Allocations {
        bool counted = false;     ///< false where the build does not count them
        std::uint64_t total = 0;  ///< the game's own, on the main thread over all frames
        std::uint64_t firstFrame = 0;
        std::uint64_t libraries = 0;     ///< by libraries on the main thread (GL driver, audio library)
        std::uint64_t otherThreads = 0;  ///< by other threads (audio mixer, drivers) meanwhile
        int framesAllocating = 0;
        int steadyFrames = 0;
        int steadyFramesAllocating = 0;
        std::uint64_t steady = 0;  ///< the game's own, made in steady frames
        struct Frame {
            int frame = 0;  ///< counting from 1
            double gameSeconds = 0.0;
            FrameAllocations made;
        };
        std::vector<Frame> worstSteadyFrames;  ///< the steady frames that allocated most, most first
    } allocations;
};

class FrameStats {
public:
    static constexpr double kHitchMs = 50.0;
    static constexpr double kBucketMs = 0.05;
    static constexpr int kBuckets = 4000;  ///< 0..200 ms; longer frames share the last bucket
    static constexpr std::size_t kMaxHitches = 256;
    static constexpr std::size_t kMaxAllocatingFrames = 16;  ///< steady frames listed

    FrameStats();

    /// One frame: its work time, draw calls, the game's real clock when it began, what it did
    /// (FrameWork bits), what it allocated (library allocations add their bit) and whether it was
    /// drawn.
    void Record(double workMs, int drawCalls, double gameSeconds, std::uint32_t work,
                const FrameAllocations& allocations = {}, bool drawn = true);
    /// The summary so far (peak memory read now).
    PlayStats Summary() const;

    /// Milliseconds since the process started (a clock read at load time).
    static double SinceProcessStartMs();
    /// Peak resident memory of the process in megabytes, 0 where the system does not say.
    static double PeakResidentMb();
    /// CPU seconds the process used so far (user and system, all threads); 0 where the system
    /// does not say.
    static double ProcessCpuSeconds();
    /// The summary as a JSON document.
    static std::string ToJson(const PlayStats& stats);
    /// Names of the FrameWork bits, comma-separated ("scene reload, texture upload").
    static std::string DescribeWork(std::uint32_t work);
    /// Writes ToJson atomically; false with the reason in `error`.
    static bool WriteJson(const std::filesystem::path& file, const PlayStats& stats, std::string& error);

private:
    void RecordAllocations(double gameSeconds, std::uint32_t work, const FrameAllocations& made);

    int _frames = 0;
    double _totalMs = 0.0;
    double _worstMs = 0.0;
    int _busiestDrawCalls = 0;
    double _busiestMs = 0.0;
    double _firstFrameMs = 0.0;
    int _framesDrawn = 0;
    double _cpuAfterFirstFrame = 0.0;     // process CPU seconds at the end of the first frame
    double _workAfterFirstFrameMs = 0.0;  // the frames' work since
    std::array<std::uint32_t, kBuckets> _histogram{};
    std::vector<PlayStats::Hitch> _hitches;
    int _hitchesNotListed = 0;
    PlayStats::Allocations _allocations;
};

}  // namespace engine
