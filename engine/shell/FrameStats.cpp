/*
 * Collects what the frames of a run cost and turns it into a report. AllocationLaps counts the
 * allocations made between points of a frame; Record adds one finished frame to running totals, a
 * histogram and short lists of the worst cases. Summary works out means, percentiles and rates
 * from these without changing them, and ToJson and WriteJson put the result into text and a file.
 * The first frame is kept apart in several figures, because it carries the cost of starting up.
 */
#include "engine/shell/FrameStats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/content/Content.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace engine {

namespace {

// Set while the program's static objects are initialised, so the time to the first frame includes
// the startup after that point.
const auto kProcessStart = std::chrono::steady_clock::now();

// The position is the bit number in a frame's work mask: DescribeWork reads name i for bit 1 << i,
// so the order must follow the FrameWork flags.
constexpr const char* kWorkNames[] = {"scene reload", "glyph rendering",    "glyph page", "texture upload",
                                      "mesh upload",  "screenshot",         "save",       "scene change",
                                      "game event",   "library allocations"};

/// `value` to `decimals` places (the nearest double, so JSON shows it short).
double Round(double value, int decimals) {
    // Round(16.6667, 2) goes through 1667 and gives 16.67.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

namespace {
// What the calling thread allocated itself, without the part counted as made by libraries.
std::uint64_t OwnAllocations() { return ThreadAllocationCount() - ThreadLibraryAllocationCount(); }
}  // namespace

// Takes the starting points for the other methods. The counters belong to the calling thread, so
// laps must be read on the thread that called this.
void AllocationLaps::Begin() {
    _own = OwnAllocations();
    _threadAtBegin = ThreadAllocationCount();
    _librariesAtBegin = ThreadLibraryAllocationCount();
    _processAtBegin = AllocationCount();
}

// Counts since the previous lap, or since Begin for the first one. With the counter at 100, then
// 103, then 110, two laps return 3 and 7.
std::uint32_t AllocationLaps::Lap() {
    const std::uint64_t now = OwnAllocations();
    const auto made = static_cast<std::uint32_t>(now - _own);
    _own = now;
    return made;
}

// Unlike Lap, this moves no starting point: it gives the total since Begin however often it is
// called.
std::uint32_t AllocationLaps::Libraries() const {
    return static_cast<std::uint32_t>(ThreadLibraryAllocationCount() - _librariesAtBegin);
}

std::uint32_t AllocationLaps::OtherThreads() const {
    const std::uint64_t all = AllocationCount() - _processAtBegin;
    const std::uint64_t mine = ThreadAllocationCount() - _threadAtBegin;
    // The counters are unsigned, so a plain subtraction would wrap to a huge number if this
    // thread's count came out ahead of the process's.
    return static_cast<std::uint32_t>(all > mine ? all - mine : 0);
}

// Room for both lists is taken up front and Record never fills them past it, so recording a frame
// does not add allocations to the figures it gathers.
FrameStats::FrameStats() {
    _hitches.reserve(kMaxHitches);
    _allocations.counted = AllocationsCounted();
    _allocations.worstSteadyFrames.reserve(kMaxAllocatingFrames);
}

double FrameStats::SinceProcessStartMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

// User and system time of all the process's threads together. A failed query gives 0, which leads
// Summary to fall back on the measured frame work.
double FrameStats::ProcessCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double FrameStats::PeakResidentMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::Record(double workMs, int drawCalls, double gameSeconds, std::uint32_t work,
                        const FrameAllocations& allocations, bool drawn) {
    // Done before anything reads `work`, so that a frame with library allocations names them if it
    // is a hitch and is not taken for a steady one.
    if (allocations.libraries > 0) work = work | FrameWork::LibraryAllocations;
    ++_frames;
    if (drawn) ++_framesDrawn;
    // The CPU time and the work used for the per-minute rate start counting after the first frame,
    // leaving startup out.
    if (_frames == 1) {
        _firstFrameMs = SinceProcessStartMs();
        _cpuAfterFirstFrame = ProcessCpuSeconds();
    } else {
        _workAfterFirstFrameMs += workMs;
    }
    _totalMs += workMs;
    _worstMs = std::max(_worstMs, workMs);
    // Strictly greater: among frames with equally many draw calls the earliest one keeps its time.
    if (drawCalls > _busiestDrawCalls) {
        _busiestDrawCalls = drawCalls;
        _busiestMs = workMs;
    }
    // The last bucket also takes all slower frames, so a long stall cannot index past the
    // histogram.
    const int bucket = std::clamp(static_cast<int>(workMs / kBucketMs), 0, kBuckets - 1);
    ++_histogram[static_cast<std::size_t>(bucket)];
    if (_frames > 1 && workMs > kHitchMs) {
        // The list keeps the earliest hitches; later ones are only counted, which bounds the
        // memory of a long run.
        if (_hitches.size() < kMaxHitches)
            _hitches.push_back({_frames, gameSeconds, workMs, work});
        else
            ++_hitchesNotListed;
    }
    RecordAllocations(gameSeconds, work, allocations);
}

// Relies on Record having counted the frame already, since `_frames` serves as its number here.
void FrameStats::RecordAllocations(double gameSeconds, std::uint32_t work, const FrameAllocations& made) {
    PlayStats::Allocations& a = _allocations;
    const std::uint32_t mine = made.Own();
    a.total += mine;
    a.libraries += made.libraries;
    a.otherThreads += made.otherThreads;
    if (_frames == 1) a.firstFrame = mine;
    if (mine > 0) ++a.framesAllocating;
    // A steady frame is one after the first with no work bit set, where allocations have no listed
    // cause. Three own allocations in such a frame raise steadyFrames by 1, steadyFramesAllocating
    // by 1 and steady by 3.
    if (_frames == 1 || work != 0) return;
    ++a.steadyFrames;
    if (mine == 0) return;
    ++a.steadyFramesAllocating;
    a.steady += mine;
    // The list keeps the worst frames: when full, a frame replaces the least of them if it made more.
    auto& list = a.worstSteadyFrames;
    const PlayStats::Allocations::Frame entry{_frames, gameSeconds, made};
    if (list.size() < kMaxAllocatingFrames) {
        list.push_back(entry);
        return;
    }
    auto least = std::min_element(list.begin(), list.end(),
                                  [](const auto& x, const auto& y) { return x.made.Own() < y.made.Own(); });
    // On a tie the frame already listed stays.
    if (least->made.Own() < mine) *least = entry;
}

PlayStats FrameStats::Summary() const {
    PlayStats s;
    s.frames = _frames;
    s.busiestFrameDrawCalls = _busiestDrawCalls;
    s.busiestFrameMs = _busiestMs;
    s.meanFrameMs = _frames > 0 ? _totalMs / _frames : 0.0;
    s.worstFrameMs = _worstMs;
    s.firstFrameMs = _firstFrameMs;
    s.framesDrawn = _framesDrawn;
    s.framesSkipped = _frames - _framesDrawn;
    // Measured from the end of the first frame, to match the CPU and work totals it is divided
    // into.
    const double wallSeconds = (SinceProcessStartMs() - _firstFrameMs) / 1000.0;
    if (_frames > 1 && wallSeconds > 0.0) {
        const double cpu = ProcessCpuSeconds() - _cpuAfterFirstFrame;
        s.cpuOfProcess = cpu > 0.0;
        // Scales to one minute: 3 CPU seconds over 120 seconds of wall time give 1.5. The fallback
        // counts only the time spent in frames, and cpuOfProcess tells the reader which was used.
        s.cpuSecondsPerMinute = (s.cpuOfProcess ? cpu : _workAfterFirstFrameMs / 1000.0) * 60.0 / wallSeconds;
    }
    s.peakResidentMb = PeakResidentMb();
    s.hitches = _hitches;
    s.hitchesNotListed = _hitchesNotListed;
    s.allocations = _allocations;
    // Sorts the copy in the summary, most allocations first and the earlier frame first on a tie;
    // the collected list keeps its order.
    std::stable_sort(s.allocations.worstSteadyFrames.begin(), s.allocations.worstSteadyFrames.end(),
                     [](const auto& x, const auto& y) {
                         const std::uint32_t a = x.made.Own(), b = y.made.Own();
                         return a != b ? a > b : x.frame < y.frame;
                     });
    if (_frames > 0) {
        // The upper edge of the bucket that holds the 99th percentile frame, never above the worst.
        const auto rank = static_cast<std::uint64_t>(std::ceil(0.99 * _frames));
        // Of 250 frames the rank is 248 (247.5 rounded up), so the loop stops at the first bucket
        // where the running count reaches 248.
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

// A mask of 9 has bits 0 and 3 set and gives "scene reload, texture upload"; 0 gives an empty
// text.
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
    const PlayStats::Allocations& a = s.allocations;
    Json allocations = {{"counted", a.counted}};
    // Without counting, the totals would be misleading zeros, so only the `counted` flag is
    // written.
    if (a.counted) {
        Json worst = Json::array();
        for (const PlayStats::Allocations::Frame& f : a.worstSteadyFrames)
            worst.push_back({{"frame", f.frame},
                             {"gameSeconds", Round(f.gameSeconds, 3)},
                             {"allocations", f.made.Own()},
                             {"input", f.made.input},
                             {"game", f.made.game},
                             {"draw", f.made.draw},
                             {"present", f.made.present},
                             {"libraries", f.made.libraries}});
        allocations.update({{"total", a.total},
                            {"firstFrame", a.firstFrame},
                            {"libraries", a.libraries},
                            {"otherThreads", a.otherThreads},
                            {"framesAllocating", a.framesAllocating},
                            {"steadyFrames", a.steadyFrames},
                            {"steadyFramesAllocating", a.steadyFramesAllocating},
                            {"steadyAllocations", a.steady},
                            {"steadyAllocationsPerFrame",
                             a.steadyFrames > 0 ? Round(static_cast<double>(a.steady) / a.steadyFrames, 4) : 0.0},
                            {"worstSteadyFrames", worst}});
    }
    // Rounding happens only here, so PlayStats keeps full precision for other readers.
    const Json doc = {{"frames", s.frames},
                      {"meanFrameMs", Round(s.meanFrameMs, 3)},
                      {"p99FrameMs", Round(s.p99FrameMs, 3)},
                      {"worstFrameMs", Round(s.worstFrameMs, 3)},
                      {"busiestFrameDrawCalls", s.busiestFrameDrawCalls},
                      {"framesDrawn", s.framesDrawn},
                      {"framesSkipped", s.framesSkipped},
                      {"cpuSecondsPerMinute", Round(s.cpuSecondsPerMinute, 2)},
                      {"cpuMeasured", s.cpuOfProcess ? "process" : "frame work"},
                      {"firstFrameMs", Round(s.firstFrameMs, 1)},
                      {"peakResidentMb", Round(s.peakResidentMb, 1)},
                      {"hitchMs", kHitchMs},
                      {"hitches", hitches},
                      {"hitchesNotListed", s.hitchesNotListed},
                      {"allocations", allocations}};
    return doc.dump(2) + "\n";
}

bool FrameStats::WriteJson(const std::filesystem::path& file, const PlayStats& stats, std::string& error) {
    const std::string text = ToJson(stats);
    // The span only views the bytes of `text`, which therefore has to live until the write
    // returns.
    const auto result = AtomicFile::Write(
        file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!result.ok) error = result.error;
    return result.ok;
}

}  // namespace engine
