// How long a windowed frame counts, and how long to wait before the next one.
//
// With a fixed step every frame counts exactly that long and frames follow each other as fast as
// they are drawn (repeatable scripted runs). Otherwise a frame counts the real time since the one
// before, capped (a stall or a debugger stop counts as `maxFrameSeconds`); the first frame, and
// the first after the game was in the background, count one frame at the target rate so the time
// away is not counted. A native loop then sleeps what is left of the frame's budget (vsync may
// have waited already); a browser's animation-frame callback paces itself and never sleeps.
// Times are seconds of a monotonic clock.
#pragma once

namespace engine {

class FramePacer {
public:
    /// `fixedStepSeconds` > 0 fixes every step; `maxFrameSeconds` caps a real step.
    FramePacer(double fixedStepSeconds, float maxFrameSeconds);

    bool Fixed() const { return _fixed > 0.0; }
    /// The step of a frame that starts at `now`, at a target of `frameRate` frames per second.
    float BeginFrame(double now, int frameRate);
    /// The next frame starts afresh (after the background, or a long wait on purpose).
    void ResetClock() { _reset = true; }
    /// Seconds a native loop should sleep at `now` for a frame that began at `frameStart`: what is
    /// left of 1 / `frameRate`, 0 when nothing is (or the step is fixed).
    double WaitSeconds(double frameStart, double now, int frameRate) const;

private:
    double _fixed;
    float _maxFrame;
    double _previousStart = 0.0;
    bool _reset = true;
};

}  // namespace engine
