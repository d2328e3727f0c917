// `rootward play`: the game in a real window.
//
// RunWindowedGame opens the window (content/platform/window.json: portrait 540 × 960 points,
// resizable, high-DPI; the portrait game area letterboxed in a wider window), makes the GLES 3.0
// context, the font and the renderer, installs the OpenAL audio backend (silent with one log line
// without a device) and the gamepad-rumble haptics backend, lets the setup build the engine, starts
// it and runs the loop: events → Engine::Frame(dt) → draw → swap, paced by vsync and the game's
// target frame rate (the content's default when the game sets none).
//
// Lifecycle: closing the window, the system's terminate event and its will-enter-background event
// (as Android sends them; taken in an SDL event filter, the last reliable moment) call
// OnSaveRequested before anything else. In the background nothing is stepped or drawn; coming back
// resumes without counting the time away. OnSaveRequested runs on the main thread between frames,
// or - when the system calls the filter from another thread - on that thread while the main loop
// is held between frames, never at the same time as game code.
// Without a display the call prints one line saying so and pointing to `rootward sim`, and returns 1.
#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.hpp"
#include "engine/platform/PlayOptions.hpp"

namespace engine {

/// What the setup hands the window: the engine, built but not started (the window starts it once
/// the screen size, font metrics and audio backend are in place), and the game's hooks.
struct WindowedGame {
    std::unique_ptr<Engine> engine;
    /// Save the progress records and flush the stored preferences (close, terminate, background).
    std::function<void()> OnSaveRequested;
    /// Escape, the Android back key or a gamepad's B / Back was pressed.
    std::function<void()> OnBackPressed;
};

using SceneSetup = std::function<WindowedGame()>;

/// Figures of a finished run, for reports and tests.
struct PlayStats {
    int frames = 0;
    int busiestFrameDrawCalls = 0;   ///< the most draw calls any frame made
    double busiestFrameMs = 0.0;     ///< the work time (events, frame, draw, swap) of that frame
    double meanFrameMs = 0.0;        ///< mean work time per frame
    double worstFrameMs = 0.0;
    int screenshotsWritten = 0;
};

/// Plays until the window closes or `options.quitAfterSeconds` pass. 0 on a normal end; 1 after
/// printing one line when the window, content, font, script or a screenshot fails.
int RunWindowedGame(const PlayOptions& options, SceneSetup setup, PlayStats* stats = nullptr);

}  // namespace engine
