// `rootward play`: the game in a real window, one frame at a time.
//
// Open reads the window's content (content/platform/window.json: portrait 540 × 960 points,
// resizable, high-DPI; the portrait game area letterboxed in a wider window), opens the window,
// makes the GLES 3.0 context, the font and the renderer, installs the OpenAL audio backend (silent
// with one log line without a device) and the gamepad-rumble haptics backend, lets the setup build
// the engine and starts it. Frame runs one frame and returns: events → Engine::Frame(dt) → draw →
// screenshots → swap, where a frame that would show the picture already on screen is neither
// drawn nor swapped (RedrawGate; the game still steps). It never blocks, so a native loop
// (RunWindowedGame) and a browser's animation-frame callback can both drive it; the native loop
// calls WaitForNextFrame in between
// (vsync and the game's target frame rate, the content's default when the game sets none).
//
// Lifecycle: closing the window, the system's terminate event and its will-enter-background event
// (as Android sends them; taken in an SDL event filter, the last reliable moment) call
// OnSaveRequested before anything else. In the background nothing is stepped or drawn; coming back
// resumes without counting the time away. Losing the screen (going to the background, the window
// minimised, hidden or unfocused) releases the held input and calls OnScreenLost, then saves.
// OnSaveRequested runs on the main thread between frames,
// or - when the system calls the filter from another thread - on that thread while the main loop
// is held between frames, never at the same time as game code.
// Without a display Open prints one line saying so and pointing to `rootward sim`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/loop/Engine.hpp"
#include "engine/shell/FrameStats.hpp"
#include "engine/shell/PlayOptions.hpp"

namespace engine {

/// What the setup hands the window: the engine, built but not started (the window starts it once
/// the screen size, font metrics and audio backend are in place), and the game's hooks.
struct WindowedGame {
    std::unique_ptr<Engine> engine;
    /// Save the progress records and flush the stored preferences (close, terminate, background).
    std::function<void()> OnSaveRequested;
    /// Escape, the Android back key or a gamepad's B / Back was pressed.
    std::function<void()> OnBackPressed;
    /// The player can no longer see or touch the game: pause what runs. Called in the frame's event
    /// pump, before the save that goes with it. Optional.
    std::function<void()> OnScreenLost;
    /// Asked after each game step: true while the game does more than a frame's usual work (the
    /// tree growing), so the frame statistics do not count the frame as steady. Optional.
    std::function<bool()> IsBusy;
};

using SceneSetup = std::function<WindowedGame()>;

class SdlApp {
public:
    /// `options` must outlive the app.
    explicit SdlApp(const PlayOptions& options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    /// Opens the window and starts the game; false after printing one line when the window,
    /// content, font or script fails (Close then returns 1).
    bool Open(SceneSetup setup);
    /// One frame (only events while in the background). False once the game is over: the window
    /// closed, the quit time came, or something failed; then call Close.
    bool Frame();
    /// For a native loop between two frames: sleeps what is left of the frame at the target rate,
    /// or waits for events while the game is in the background.
    void WaitForNextFrame();
    /// Ends the game (saving as it unloads), writes the statistics and closes the window. 0 after a
    /// normal end; 1 after printing one line when something failed or a screenshot was not taken.
    int Close();
    /// The figures so far.
    PlayStats Stats() const;
    /// The running game's scene; null before Open and after Close.
    Scene* ActiveScene();

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

/// Says why the game cannot start in a small window of the system's own, for a player who started it
/// without a terminal; waits until it is closed. Nothing where nobody can see it (no display, or an
/// offscreen or dummy video driver).
void ShowStartupMessage(const std::string& title, const std::string& message);

/// Plays until the window closes or `options.quitAfterSeconds` pass: Open, Frame and
/// WaitForNextFrame in a loop, Close. Returns Close's status; fills `stats` when given.
int RunWindowedGame(const PlayOptions& options, SceneSetup setup, PlayStats* stats = nullptr);

}  // namespace engine
