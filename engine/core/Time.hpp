// Frame clock of the running game. The engine loop advances it once per frame; game code reads it.
// Game time and real time are kept in double so long sessions do not lose precision; frame steps are
// single precision like the rest of the game's arithmetic.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled frame step in seconds (0 while the time scale is 0).
    static float DeltaTime() { return _deltaTime; }
    /// Real frame step in seconds, independent of the time scale.
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    /// Seconds of scaled time since the engine started.
    static double GameTime() { return _gameTime; }
    /// Seconds of real time since the engine started.
    static double RealTime() { return _realTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Fixed physics step in seconds (0.02 unless configured).
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds > 0.0f ? seconds : 0.02f; }
    /// Frames per second the game asks for; -1 means the platform's default.
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    /// Number of the current frame, counting from 1 for the first frame.
    static std::uint64_t FrameCount() { return _frameCount; }

    /// Starts a new frame of `unscaledSeconds` real time. Called by the engine loop only.
    static void BeginFrame(float unscaledSeconds);
    /// Back to the state of a fresh process (tests).
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _gameTime = 0.0;
    static inline double _realTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline int _targetFrameRate = -1;
    static inline std::uint64_t _frameCount = 0;
};

}  // namespace engine
