/*
 * Runs one game in a window, from loading settings to teardown. Run builds the window, font,
 * renderer, audio, haptics and input in order of dependence, Play runs the frame loop, and
 * Shutdown takes everything down in reverse. In each pass scripted input is pushed as SDL events,
 * the event queue is drained, the engine steps, and the result is drawn, captured if asked, and
 * swapped. SaveGuard's mutex is held while a pass runs game code, so that a save request from
 * another thread waits for a gap between frames.
 */
#include "engine/platform/SdlApp.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/DataFolder.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "engine/audio/AudioService.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/platform/FreeTypeFont.hpp"
#include "engine/platform/GameViewport.hpp"
#include "engine/platform/GlFramebuffer.hpp"
#include "engine/platform/GlRenderer.hpp"
#include "engine/platform/GlShaderLibrary.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/OpenAlAudioBackend.hpp"
#include "engine/platform/PlatformSettings.hpp"
#include "engine/platform/Screenshot.hpp"
#include "engine/platform/SdlGamepads.hpp"
#include "engine/platform/SdlInput.hpp"
#include "engine/platform/SdlRumbleHaptics.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"

namespace engine {

namespace {

// Touch id of scripted pointer events (any id the hardware would not use).
constexpr SDL_TouchID kScriptTouch = 0x52570001;

int Fail(const std::string& message) {
    std::fprintf(stderr, "rootward play: %s\n", message.c_str());
    return 1;
}

/// The save hook's guard: runs it at most once between two frames, never beside a frame.
class SaveGuard {
public:
    std::mutex frame;  // held by the main loop while game code runs
    std::thread::id mainThread = std::this_thread::get_id();
    std::function<void()> hook;
    // Cleared after each engine frame. While the app is in the background no frame runs, so going
    // to the background and then being terminated saves once.
    bool savedSinceFrame = false;

    /// Called with `frame` held.
    void SaveLocked() {
        if (savedSinceFrame || !hook) return;
        // Set before the hook runs, so a hook that throws is not called again until another frame
        // has run.
        savedSinceFrame = true;
        hook();
    }
    void Save() {
        // The mutex is not recursive: the main thread already holds it while it pumps events, and
        // locking again there would hang.
        if (std::this_thread::get_id() == mainThread) {
            SaveLocked();  // inside the loop's event pump, which holds the lock
        } else {
            std::lock_guard<std::mutex> lock(frame);
            SaveLocked();
        }
    }
};

int SDLCALL LifecycleFilter(void* userData, SDL_Event* event) {
    if (event->type == SDL_APP_TERMINATING || event->type == SDL_APP_WILLENTERBACKGROUND) {
        // SDL calls this filter from its own C code, through which an exception must not travel,
        // so a failed save is logged here.
        try {
            static_cast<SaveGuard*>(userData)->Save();
        } catch (const std::exception& e) {
            Log::Error(std::string("Saving before the app stops failed: ") + e.what());
        }
    }
    // A non-zero result keeps the event in the queue, so PumpEvents still sees it and can quit or
    // pause.
    return 1;
}

/// Scripted input becomes ordinary SDL events, so it takes the player's own path.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : _script(std::move(script)) {}

    /// Names of keys the keyboard does not know.
    std::string UnknownKeys() const {
        std::string unknown;
        for (const ScriptEvent& e : _script.Events())
            if ((e.type == ScriptEventType::KeyDown || e.type == ScriptEventType::KeyUp) &&
                SDL_GetScancodeFromName(e.key.c_str()) == SDL_SCANCODE_UNKNOWN)
                unknown += (unknown.empty() ? "" : ", ") + e.key;
        return unknown;
    }

    // Pushes what is due up to `time`. It must run before PumpEvents in the same pass for the
    // events to count in that frame.
    void PushDue(double time, Uint32 windowId, int drawableWidth, int drawableHeight, const PixelRect& viewport) {
        const Vec2 canvas = _script.CanvasSize();
        for (const ScriptEvent& e : _script.TakeDue(time)) {
            SDL_Event event;
            // SDL_Event is a union, so clearing all of it keeps the fields not set below at zero.
            std::memset(&event, 0, sizeof(event));
            switch (e.type) {
                case ScriptEventType::PointerDown:
                case ScriptEventType::PointerMove:
                case ScriptEventType::PointerUp: {
                    // Script positions are in canvas units. They are scaled to viewport pixels,
                    // then turned into the window fractions that SDL finger events carry: x 540 on
                    // a canvas 1080 wide, with a viewport of 600 pixels, is pixel 300.
                    const Vec2 pixels{e.position.x / canvas.x * static_cast<float>(viewport.width),
                                      e.position.y / canvas.y * static_cast<float>(viewport.height)};
                    const Vec2 f = ViewportToWindowFraction(pixels, drawableWidth, drawableHeight, viewport);
                    event.type = e.type == ScriptEventType::PointerDown   ? SDL_FINGERDOWN
                                 : e.type == ScriptEventType::PointerMove ? SDL_FINGERMOTION
                                                                          : SDL_FINGERUP;
                    event.tfinger.touchId = kScriptTouch;
                    // Scripted pointer events share one finger, so a down, its moves and its up
                    // belong to the same touch.
                    event.tfinger.fingerId = 0;
                    event.tfinger.x = f.x;
                    event.tfinger.y = f.y;
                    event.tfinger.pressure = e.type == ScriptEventType::PointerUp ? 0.0f : 1.0f;
                    event.tfinger.windowID = windowId;
                    SDL_PushEvent(&event);
                    break;
                }
                case ScriptEventType::KeyDown:
                case ScriptEventType::KeyUp: {
                    event.type = e.type == ScriptEventType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                    event.key.state = e.type == ScriptEventType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                    event.key.windowID = windowId;
                    // Run has already refused scripts with names SDL does not know, so this lookup
                    // yields a real key. The key symbol then follows from the current layout.
                    event.key.keysym.scancode = SDL_GetScancodeFromName(e.key.c_str());
                    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
                    SDL_PushEvent(&event);
                    break;
                }
                case ScriptEventType::Text:
                    PushText(e.text, windowId);
                    break;
            }
        }
    }

private:
    /// SDL carries text in pieces of at most 31 bytes, cut between UTF-8 sequences.
    static void PushText(const std::string& text, Uint32 windowId) {
        std::size_t begin = 0;
        while (begin < text.size()) {
            // One byte is left for the terminating zero, which the memset provides. The cut then
            // moves back while it would split a character: if a two-byte character sits at bytes
            // 30 and 31 of a longer text, the piece ends at 30 and the next one starts there.
            std::size_t end = std::min(text.size(), begin + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
            while (end > begin && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
            // A run of continuation bytes with no start byte gives no place to cut; stopping here
            // drops the rest instead of looping forever.
            if (end == begin) break;
            SDL_Event event;
            std::memset(&event, 0, sizeof(event));
            event.type = SDL_TEXTINPUT;
            event.text.windowID = windowId;
            std::memcpy(event.text.text, text.data() + begin, end - begin);
            SDL_PushEvent(&event);
            begin = end;
        }
    }

    InputScript _script;
};

// Holds the state of a single run. Failures before Play return straight from Run; once Play has
// been called, Shutdown follows whether it returned or threw.
class WindowedRun {
public:
    WindowedRun(const PlayOptions& options, PlayStats* stats) : _options(options), _stats(stats) {}

    int Run(SceneSetup& setup) {
        if (!_options.dataDir.empty()) DataFolder::SetOverride(_options.dataDir);
        try {
            _windowSettings = WindowSettings::Load();
            _renderSettings = RenderSettings::Load();
        } catch (const ContentError& e) {
            return Fail(e.what());
        }
        if (!_options.script.empty()) {
            try {
                _script = std::make_unique<ScriptPlayer>(InputScript::Load(_options.script));
            } catch (const InputScriptError& e) {
                return Fail(e.what());
            }
            // Checked before a window opens, so a misspelt key ends the run at once rather than
            // being pushed as an event for no key.
            if (const std::string unknown = _script->UnknownKeys(); !unknown.empty())
                return Fail("script " + _options.script.string() + ": unknown key names: " + unknown);
        }

        std::string error;
        _video = SdlVideo::Start(error);
        if (!_video)
            return Fail("no display to open a window on (" + error +
                        "); `rootward sim` plays whole runs without one");
        SdlWindow::Options windowOptions;
        windowOptions.title = _windowSettings.title;
        windowOptions.width = _options.windowWidth > 0 ? _options.windowWidth : _windowSettings.width;
        windowOptions.height = _options.windowHeight > 0 ? _options.windowHeight : _windowSettings.height;
        _window = SdlWindow::Create(windowOptions, error);
        if (!_window) return Fail(error);
        // A fixed step means running as fast as possible: vsync is switched off here and the loop
        // does not call Pace.
        const bool paced = _options.fixedStepSeconds <= 0.0;
        const bool vsync = _window->SetVsync(paced) && paced;
        Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + ", " + _window->Description() +
                  (vsync ? ", vsync" : ", no vsync"));

        try {
            _font = FreeTypeFont::Open(_renderSettings.font);
            _renderer = std::make_unique<GlRenderer>(_renderSettings, *_font);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }

        _audio = std::make_unique<OpenAlAudioBackend>();
        // The service is given a plain pointer while this object keeps ownership, so Shutdown has
        // to clear it before the backend is destroyed.
        AudioService::SetBackend(_audio.get());
        _gamepads = std::make_unique<SdlGamepads>(_windowSettings.gamepadDeadZone);
        _haptics = std::make_unique<SdlRumbleHaptics>(*_gamepads, _windowSettings.rumble);
        HapticsService::SetBackend(_haptics.get());
        _input = std::make_unique<SdlInput>(_windowSettings, *_gamepads);
        ui::Label::SetFontMetrics(_font.get());
        // Comes after _input exists, because it passes the viewport on to it, and before Play, so
        // that the setup already finds the screen size in place.
        UpdateViewport();

        int status = 0;
        try {
            status = Play(setup);
        } catch (const std::exception& e) {
            status = Fail(e.what());
        }
        Shutdown();
        return status;
    }

private:
    int Play(SceneSetup& setup) {
        {
            // Held through setup and Start, so a save request from another thread cannot run
            // beside them.
            std::lock_guard<std::mutex> lock(_guard.frame);
            _game = setup();
            if (!_game.engine) return Fail("the game setup made no engine");
            _guard.hook = _game.OnSaveRequested;
            // SDL has a single event filter slot; the earlier filter is remembered here so that
            // Shutdown can put it back.
            if (!SDL_GetEventFilter(&_previousFilter, &_previousFilterData)) _previousFilter = nullptr;
            _filterInstalled = true;
            SDL_SetEventFilter(LifecycleFilter, &_guard);
            _game.engine->Start();
            // Taken after Start, so time spent starting the engine does not count towards script,
            // screenshot or quit times.
            _timeOrigin = Time::RealTime();
        }
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 previousStart = SDL_GetPerformanceCounter();
        bool resetClock = true;
        int lastReloads = _game.engine->ReloadCount();
        double totalMs = 0.0;

        while (!_quit) {
            const Uint64 start = SDL_GetPerformanceCounter();
            std::unique_lock<std::mutex> lock(_guard.frame);
            float dt;
            // A fixed step ignores the clock altogether. Otherwise the first frame, and the first
            // after a pause, gets one nominal step (1/60 s at 60 frames per second), as there is
            // no useful earlier time to measure from.
            if (!(_options.fixedStepSeconds <= 0.0)) {
                dt = static_cast<float>(_options.fixedStepSeconds);
            } else if (resetClock) {
                dt = 1.0f / static_cast<float>(FrameRate());
            } else {
                // Capped so that a long stall reaches the game as one step of at most
                // maxFrameSeconds.
                dt = std::min(static_cast<float>(static_cast<double>(start - previousStart) / frequency),
                              _windowSettings.maxFrameSeconds);
            }
            previousStart = start;
            resetClock = false;

            // The time this frame will reach, so events falling within its step are delivered
            // before the step is made.
            const double frameTime = Elapsed() + dt;
            if (_script) _script->PushDue(frameTime, _window->Id(), _drawableWidth, _drawableHeight, _viewport);
            PumpEvents();
            if (_quit) break;
            if (_background) {
                // The lock is released before waiting, so that a save request from another thread
                // is not held up.
                lock.unlock();
                // With a null event SDL waits but leaves the event queued for the next PumpEvents.
                // The timeout makes the loop look again at least every 100 ms or so.
                SDL_WaitEventTimeout(nullptr, 100);
                resetClock = true;
                continue;
            }

            UpdateViewport();
            const bool reloaded = _game.engine->ReloadCount() != lastReloads;
            lastReloads = _game.engine->ReloadCount();
            Scene& sceneBefore = _game.engine->ActiveScene();
            // Set every frame, since the window may have been resized or the scene may have a
            // different camera.
            if (Camera* camera = sceneBefore.FindObjectOfType<Camera>()) camera->Aspect = ViewportAspect();
            _input->Update(&sceneBefore, reloaded);
            _game.engine->Frame(dt);
            // From here the progress of this frame counts as unsaved, so the next save request
            // runs the hook again.
            _guard.savedSinceFrame = false;

            Draw();
            // Must come before Swap, after which the contents of the back buffer are undefined.
            TakeScreenshots();
            // Tested after the screenshots, so one due at the quitting time is still taken. The
            // small tolerance accepts a time that rounding left just short.
            if (_options.quitAfterSeconds >= 0.0 && Elapsed() + 1e-9 >= _options.quitAfterSeconds) {
                RequestSave();
                _quit = true;
            }
            // Swap may block until the display refreshes; without the lock another thread can save
            // in the meantime.
            lock.unlock();
            _window->Swap();

            // Measured after Swap but before Pace, so any wait for vsync is included and the sleep
            // is not.
            const double workMs = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency * 1000.0;
            ++_frames;
            totalMs += workMs;
            _worstMs = std::max(_worstMs, workMs);
            // Strictly greater, so among frames with equally many draw calls the first one
            // supplies the time.
            if (_renderer->LastFrameDrawCalls() > _busiestDrawCalls) {
                _busiestDrawCalls = _renderer->LastFrameDrawCalls();
                _busiestMs = workMs;
            }
            if (!_quit && _options.fixedStepSeconds <= 0.0) Pace(start, frequency);
        }
        if (_stats) {
            _stats->frames = _frames;
            _stats->busiestFrameDrawCalls = _busiestDrawCalls;
            _stats->busiestFrameMs = _busiestMs;
            _stats->meanFrameMs = _frames > 0 ? totalMs / _frames : 0.0;
            _stats->worstFrameMs = _worstMs;
            _stats->screenshotsWritten = _screenshotsWritten;
        }
        Log::Info("Frames: " + std::to_string(_frames) + ", busiest " + std::to_string(_busiestDrawCalls) +
                  " draw calls (" + std::to_string(_busiestMs) + " ms), mean " +
                  std::to_string(_frames > 0 ? totalMs / _frames : 0.0) + " ms, worst " + std::to_string(_worstMs) +
                  " ms per frame");
        return ScreenshotStatus();
    }

    /// Real seconds of game time since the engine started (scripts, screenshots and quitting count from there).
    double Elapsed() const { return Time::RealTime() - _timeOrigin; }

    // Never below 1, because both the nominal step and the frame budget divide by it.
    int FrameRate() const {
        const int target = Time::TargetFrameRate();
        return target > 0 ? target : std::max(1, _windowSettings.defaultFrameRate);
    }

    /// Sleeps what is left of the frame at the target rate (vsync already waited for the display).
    void Pace(Uint64 start, double frequency) {
        const double budget = 1.0 / FrameRate();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // Rounded down to whole milliseconds: at 60 frames per second with 10 ms spent, 6.67 ms
        // remain and the delay asks for 6.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }

    float ViewportAspect() const {
        return _viewport.height > 0 ? static_cast<float>(_viewport.width) / static_cast<float>(_viewport.height) : 1.0f;
    }

    void UpdateViewport() {
        int w = 0;
        int h = 0;
        _window->DrawableSize(w, h);
        // The rest runs only when the drawable size changes. Both stored sizes start at zero, so
        // the first real size gets through.
        if (w == _drawableWidth && h == _drawableHeight) return;
        _drawableWidth = w;
        _drawableHeight = h;
        _viewport = FitGameViewport(w, h, _windowSettings.maxAspect);
        ui::Canvas::SetScreenSize({static_cast<float>(_viewport.width), static_cast<float>(_viewport.height)});
        _input->SetViewport(w, h, _viewport);
    }

    // For the main thread with the frame lock held. A failed save is logged and does not stop the
    // game from closing.
    void RequestSave() {
        try {
            _guard.SaveLocked();
        } catch (const std::exception& e) {
            Log::Error(std::string("Saving failed: ") + e.what());
        }
    }

    void PumpEvents() {
        SDL_Event event;
        // The queue is drained even after a quit event. Closing the last window can bring both a
        // close and a quit event; the second save request does nothing, as no frame has run in
        // between.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    RequestSave();
                    _quit = true;
                    break;
                case SDL_APP_TERMINATING:
                    _quit = true;  // saved by the filter already
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    // Presses in progress are dropped, because their release may never reach this
                    // window.
                    _input->Cancel();
                    _background = true;
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    _background = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                        RequestSave();
                        _quit = true;
                    } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        _input->Cancel();
                    }
                    break;
                default:
                    if (_input->HandleEvent(event) == SdlInput::Action::Back && _game.OnBackPressed) _game.OnBackPressed();
                    break;
            }
        }
    }

    void Draw() {
        GlFramebuffer::BindWindow();
        // glClear obeys the scissor test, so one left enabled would keep the bars from being
        // cleared in full.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, _drawableWidth, _drawableHeight);
        const Color bars = _windowSettings.letterboxColor;
        glClearColor(bars.r, bars.g, bars.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GlRenderer::OverlaySprite overlay[2];
        const int count = _input->Overlay(overlay);
        // The scene is asked for again rather than kept from before the step, as the engine may
        // have changed it during Frame.
        _renderer->Draw(&_game.engine->ActiveScene(), _viewport, static_cast<float>(Time::RealTime()),
                        std::span<const GlRenderer::OverlaySprite>(overlay, static_cast<std::size_t>(count)));
    }

    void TakeScreenshots() {
        for (std::size_t i = 0; i < _options.screenshots.size(); ++i) {
            // The list of taken shots stays empty until the first one is due, hence the bounds
            // check before reading it.
            if (i < _screenshotTaken.size() && _screenshotTaken[i]) continue;
            const ScreenshotRequest& request = _options.screenshots[i];
            if (Elapsed() + 1e-9 < request.seconds) continue;
            _screenshotTaken.resize(_options.screenshots.size(), false);
            // Marked before writing, so a shot that fails is not tried again on each later frame;
            // the failure is kept for the exit status.
            _screenshotTaken[i] = true;
            std::string error;
            if (SaveScreenshot(request.file, _drawableWidth, _drawableHeight, error)) {
                ++_screenshotsWritten;
                Log::Info("Screenshot at " + std::to_string(Elapsed()) + " s: " + request.file.string());
            } else {
                Log::Error("Screenshot " + request.file.string() + ": " + error);
                _screenshotFailed = true;
            }
        }
    }

    // Gives the exit status of a run that ended normally. A shot requested at 5 s in a run that
    // quits at 3 s counts as missing, and missing shots are reported ahead of failed writes.
    int ScreenshotStatus() const {
        int missing = 0;
        for (std::size_t i = 0; i < _options.screenshots.size(); ++i)
            if (i >= _screenshotTaken.size() || !_screenshotTaken[i]) ++missing;
        if (missing > 0) return Fail(std::to_string(missing) + " screenshot(s) not taken: the game ended before their time");
        if (_screenshotFailed) return Fail("a screenshot could not be written");
        return 0;
    }

    void Shutdown() {
        // The filter goes first, because it would otherwise call a save hook whose game is being
        // torn down.
        if (_filterInstalled) SDL_SetEventFilter(_previousFilter, _previousFilterData);
        _game.engine.reset();  // unloads the scene: its components save as they go
        _game = {};
        ui::PointerRouter::Reset();
        // The shared pointers are cleared before the objects behind them are destroyed, and only
        // after the engine has gone, since its components may use them while unloading.
        ui::Label::SetFontMetrics(nullptr);
        ui::Canvas::ResetScreenSize();
        HapticsService::SetBackend(nullptr);
        AudioService::SetBackend(nullptr);
        // Users go before what they use: input and haptics before the gamepads, the renderer
        // before its font, and both before the window they draw to.
        _input.reset();
        _haptics.reset();
        _gamepads.reset();
        _audio.reset();
        _renderer.reset();
        _font.reset();
        _window.reset();
        _video.reset();
    }

    // Kept by reference, so the caller's options must outlive this object.
    const PlayOptions& _options;
    PlayStats* _stats;
    WindowSettings _windowSettings;
    RenderSettings _renderSettings;
    std::unique_ptr<ScriptPlayer> _script;
    // The order of these members matters: when Run fails early, Shutdown is not called and they
    // are destroyed in reverse, which again takes the renderer before the font and the font before
    // the window.
    std::unique_ptr<SdlVideo> _video;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<FreeTypeFont> _font;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<OpenAlAudioBackend> _audio;
    std::unique_ptr<SdlGamepads> _gamepads;
    std::unique_ptr<SdlRumbleHaptics> _haptics;
    std::unique_ptr<SdlInput> _input;
    WindowedGame _game;
    SaveGuard _guard;
    double _timeOrigin = 0.0;
    bool _filterInstalled = false;
    SDL_EventFilter _previousFilter = nullptr;  // restored at the end
    void* _previousFilterData = nullptr;
    bool _quit = false;
    bool _background = false;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    PixelRect _viewport;
    // Runs parallel to the requested screenshots by index, once it has been sized.
    std::vector<bool> _screenshotTaken;
    bool _screenshotFailed = false;
    int _screenshotsWritten = 0;
    int _frames = 0;
    int _busiestDrawCalls = 0;
    double _busiestMs = 0.0;
    double _worstMs = 0.0;
};

}  // namespace

// The run lives only for this call, so holding the options by reference is enough. `stats` may be
// null and is filled only when the loop ends without an exception.
int RunWindowedGame(const PlayOptions& options, SceneSetup setup, PlayStats* stats) {
    WindowedRun run(options, stats);
    return run.Run(setup);
}

}  // namespace engine
