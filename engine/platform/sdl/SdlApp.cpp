/*
 * Runs the game in one SDL window, with SdlApp passing its calls on to Impl. Open builds content,
 * window, renderer, input and services in dependency order, then the engine; Step takes one frame
 * from events through the engine's step to drawing and swapping; Shutdown takes it all down again.
 * A frame holds the mutex of _guard until just before the swap, so that a save asked for by the
 * system's lifecycle event does not overlap game code. During the frame _work collects flags
 * saying what unusual work was done, for the statistics. A failure sets _status, which Close
 * returns after cleaning up, so Close belongs after a failed Open too.
 */
#include "engine/platform/sdl/SdlApp.hpp"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioService.hpp"
#include "engine/content/SystemLocale.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/haptics/RumbleHaptics.hpp"
#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/platform/gl/GlFramebuffer.hpp"
#include "engine/platform/gl/GlMeshCache.hpp"
#include "engine/platform/gl/GlRenderer.hpp"
#include "engine/platform/gl/GlShaderLibrary.hpp"
#include "engine/platform/gl/GlTextureCache.hpp"
#include "engine/platform/gl/GlyphAtlas.hpp"
#include "engine/platform/openal/OpenAlAudioBackend.hpp"
#include "engine/platform/sdl/SdlGamepads.hpp"
#include "engine/platform/sdl/SdlInput.hpp"
#include "engine/platform/sdl/SdlLocale.hpp"
#include "engine/platform/sdl/SdlScriptPlayer.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/render/GameViewport.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/shell/FramePacer.hpp"
#include "engine/shell/PlayContent.hpp"
#include "engine/shell/RedrawGate.hpp"
#include "engine/shell/SaveGuard.hpp"
#include "engine/shell/ScreenshotSchedule.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine {

namespace {

// Gives back 1 so that a caller can print the message and return the exit status in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "rootward play: %s\n", message.c_str());
    return 1;
}

// SDL calls the filter as the event is raised, possibly on another thread and before the main loop
// polls it; on a phone the process may be frozen by then. Exceptions stop here because they must
// not unwind through SDL's C code.
int SDLCALL LifecycleFilter(void* userData, SDL_Event* event) {
    if (event->type == SDL_APP_TERMINATING || event->type == SDL_APP_WILLENTERBACKGROUND) {
        try {
            static_cast<SaveGuard*>(userData)->Save();
        } catch (const std::exception& e) {
            Log::Error(std::string("Saving before the app stops failed: ") + e.what());
        }
    }
    // 1 keeps the event in the queue, so PumpEvents still sees it and stops or pauses the loop.
    return 1;
}

#ifndef __EMSCRIPTEN__
// GL counts in nanoseconds, so this is one second: a stalled GPU delays a frame by that much
// instead of hanging the loop.
constexpr GLuint64 kFenceTimeoutNs = 1000000000;
#endif

/// Seconds of SDL's monotonic clock.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

class SdlApp::Impl {
public:
    // The pacer's frame limit of 0 only fills the place until Open has read the content and builds
    // the pacer anew.
    explicit Impl(const PlayOptions& options)
        : _options(options), _pacer(options.fixedStepSeconds, 0.0f), _screenshots(options.screenshots) {}

    // Also runs after Close has shut down already; Shutdown leaves null pointers and cleared flags
    // behind, so the second pass finds nothing left to release.
    ~Impl() { Shutdown(); }

    // Any failure leaves _open false, so that Frame returns false at once and Close releases
    // whatever had been made up to then.
    bool Open(SceneSetup& setup) {
        std::string error;
        if (!PlayContent::Load(_options, _content, error)) return Failed(error);
        _pacer = FramePacer(_options.fixedStepSeconds, _content.window.maxFrameSeconds);
        _gate = RedrawGate(_content.window.decorativeFrameRate);
        // The script is checked before a window exists, so a misspelt key name fails at once
        // instead of in the middle of a run.
        if (_content.script) {
            _script.emplace(std::move(*_content.script));
            _content.script.reset();
            if (const std::string unknown = _script->UnknownKeys(); !unknown.empty())
                return Failed("script " + _options.script.string() + ": unknown key names: " + unknown);
        }

        _video = SdlVideo::Start(error);
        if (!_video)
            return Failed("no display to open a window on (" + error +
                          "); `rootward sim` plays whole runs without one");
        const WindowSettings& window = _content.window;
        SdlWindow::Options windowOptions;
        windowOptions.title = window.title;
        // A size of 0 or less in the options means not given, and the content's size is used.
        windowOptions.width = _options.windowWidth > 0 ? _options.windowWidth : window.width;
        windowOptions.height = _options.windowHeight > 0 ? _options.windowHeight : window.height;
        _window = SdlWindow::Create(windowOptions, error);
        if (!_window) return Failed(error);
        // Fixed steps ask for vsync off so that they run as fast as they can. The log says vsync
        // only when it was both wanted and granted.
        const bool paced = !_pacer.Fixed();
        const bool vsync = _window->SetVsync(paced) && paced;
        Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + ", " + _window->Description() +
                  (vsync ? ", vsync" : ", no vsync"));

        // Font and renderer report failure by throwing. The renderer is handed the font, so the
        // font is made first and released after it.
        try {
            _font = FreeTypeFont::Open(_content.render.font);
            _renderer = std::make_unique<GlRenderer>(_content.render, *_font, !_options.unbatched);
        } catch (const std::exception& e) {
            return Failed(e.what());
        }

        _audio = std::make_unique<OpenAlAudioBackend>();
        // The services get bare pointers while this object keeps ownership; Shutdown takes the
        // pointers back before it destroys the backends.
        AudioService::SetBackend(_audio.get());
        _gamepads = std::make_unique<SdlGamepads>(window.gamepadDeadZone);
        _haptics = std::make_unique<RumbleHaptics>(*_gamepads, window.rumble);
        HapticsService::SetBackend(_haptics.get());
        _input = std::make_unique<SdlInput>(_content.window, *_gamepads);
        ui::Label::SetFontMetrics(_font.get());
        SystemLocale::SetProvider(&SdlPreferredLocales);
        // Has to follow the making of _input, which it passes the viewport to, and precede
        // setup(), so that game code finds the canvas sizes in place.
        UpdateViewport();

        try {
            // Held over setup and Start because both run game code, just as Step holds it over a
            // frame.
            std::lock_guard<std::mutex> lock(_guard.Frame());
            _game = setup();
            if (!_game.engine) return Failed("the game setup made no engine");
            _guard.SetHook(_game.OnSaveRequested);
            // SDL returns false when no filter was set; null is then what Shutdown puts back.
            if (!SDL_GetEventFilter(&_previousFilter, &_previousFilterData)) _previousFilter = nullptr;
            _filterInstalled = true;
            SDL_SetEventFilter(LifecycleFilter, &_guard);
            _game.engine->Start();
            // Taken after Start, so the time spent building and starting the game does not count
            // towards scripts, screenshots or the quit time.
            _timeOrigin = Time::RealTime();
            // The count at the start is the baseline; without it the first frame could take the
            // opening scene for a reload.
            _lastReloads = _game.engine->ReloadCount();
        } catch (const std::exception& e) {
            return Failed(e.what());
        }
        _open = true;
        return true;
    }

    // An exception from the game or renderer ends the run: Failed sets the status to 1, later
    // calls return false, and the frame mutex is released as Step unwinds.
    bool Frame() {
        if (!_open || _quit) return false;
        try {
            return Step();
        } catch (const std::exception& e) {
            Failed(e.what());
            _quit = true;
            return false;
        }
    }

    void WaitForNextFrame() {
        if (_quit) return;
        if (_background) {
            // With a null event SDL leaves what arrives in the queue for PumpEvents. The 100 ms
            // limit lets the loop come round even when nothing arrives.
            SDL_WaitEventTimeout(nullptr, 100);
            return;
        }
        const double wait = _pacer.WaitSeconds(_frameStart, Now(), FrameRate());
        // The cast drops the fraction of a millisecond: a wait of 0.0127 s asks for 12 ms, so
        // rounding does not make the frame late.
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }

    int Close() {
        if (!_open) {
            Shutdown();
            return _status;
        }
        // GL errors can be read only while the context exists, hence before Shutdown.
        if (_renderer) _renderer->CheckErrors("during the game");
        const PlayStats stats = Stats();
        Log::Info("Frames: " + std::to_string(stats.frames) + ", busiest " +
                  std::to_string(stats.busiestFrameDrawCalls) + " draw calls (" + std::to_string(stats.busiestFrameMs) +
                  " ms), mean " + std::to_string(stats.meanFrameMs) + " ms, worst " +
                  std::to_string(stats.worstFrameMs) + " ms per frame");
        // Comes before the results are judged, so that every return below leaves the game saved
        // and the window closed.
        Shutdown();
        if (!_options.statsFile.empty()) {
            std::string error;
            if (!FrameStats::WriteJson(_options.statsFile, stats, error)) return Fail("statistics: " + error);
        }
        // An earlier failure outranks missing screenshots, which would often be just its
        // consequence.
        if (_status != 0) return _status;
        if (const int missing = _screenshots.Missing(); missing > 0)
            return Fail(std::to_string(missing) + " screenshot(s) not taken: the game ended before their time");
        if (_screenshots.Failed()) return Fail("a screenshot could not be written");
        return 0;
    }

    Scene* ActiveScene() { return _game.engine ? &_game.engine->ActiveScene() : nullptr; }

    // Reads only the recorded figures, which Shutdown leaves alone, so it still works after Close.
    PlayStats Stats() const {
        PlayStats stats = _stats.Summary();
        stats.screenshotsWritten = _screenshots.Written();
        return stats;
    }

private:
    bool Failed(const std::string& message) {
        _status = Fail(message);
        return false;
    }

    // Returns false when the game is over. The order matters: events, viewport and input come
    // before the engine's step, and the picture is judged after it, on the scene as the step left
    // it.
    bool Step() {
        _frameStart = Now();
        _allocationLaps.Begin();
        FrameAllocations allocations;
        // Covers all game code and saving in this frame. An early return or an exception releases
        // it too.
        std::unique_lock<std::mutex> lock(_guard.Frame());
        const float dt = _pacer.BeginFrame(_frameStart, FrameRate());
        // The engine has not stepped yet, so dt is added: with 2.00 s elapsed and a dt of 0.02 the
        // script is asked for what is due by 2.02 s.
        const double frameTime = Elapsed() + dt;
        // Goes ahead of PumpEvents so that events the script queues are handled in this same
        // frame. The sizes are those of the last UpdateViewport.
        if (_script) _script->PushDue(frameTime, _window->Id(), _drawableWidth, _drawableHeight, _viewport);
        // Cleared before the pump, because a save during the pump already sets a flag.
        _work = 0;
        // Read before the pump so that changes made by OnBackPressed or OnScreenLost count as well
        // as those of the step.
        const std::uint64_t sceneChanges = _game.engine->ActiveScene().Changes();
        PumpEvents();
        if (_quit) return false;
        if (_background) {
            // Without this the whole time away would reach the game as one long step on return.
            _pacer.ResetClock();
            return true;
        }

        UpdateViewport();
        // Catches a reload from the end of the previous step. If the count went from 3 to 4 there,
        // that frame was flagged after its step and this one is flagged again, as the new scene
        // starts now and input must be told.
        const bool reloaded = _game.engine->ReloadCount() != _lastReloads;
        _lastReloads = _game.engine->ReloadCount();
        if (reloaded) _work = _work | FrameWork::SceneReload;
        Scene& sceneBefore = _game.engine->ActiveScene();
        // Set before input and game run, so both see the camera with the current window's shape.
        if (Camera* camera = DrawLists::Of(sceneBefore).MainCamera()) camera->Aspect = ViewportAspect();
        _input->Update(&sceneBefore, reloaded);
        allocations.input = _allocationLaps.Lap();
        _game.engine->Frame(dt);
        _guard.FrameRan();
        // A reload happens at the end of the engine's frame (and the new scene starts in the next).
        if (_game.engine->ReloadCount() != _lastReloads)
            _work = _work | FrameWork::SceneReload;
        else if (sceneBefore.Changes() != sceneChanges)
            _work = _work | FrameWork::SceneChanged;
        if (_game.IsBusy && _game.IsBusy()) _work = _work | FrameWork::GameEvent;
        allocations.game = _allocationLaps.Lap();

        // These counts are taken before preloading and drawing; comparing them afterwards shows
        // whether this frame made textures, glyphs or atlas pages.
        const int textures = _renderer->Textures().Created();
        const std::size_t glyphs = _renderer->Atlas().GlyphCount();
        const int glyphPages = _renderer->Atlas().TextureAllocations() + _renderer->Atlas().Resets();
        const bool loaded = PreloadIfDue();
        // Room for two sprites; the number Overlay returns decides how many the span covers. The
        // same span goes to Sign and Draw, so the gate judges what would really be drawn.
        GlRenderer::OverlaySprite overlay[2];
        const std::span<const GlRenderer::OverlaySprite> overlaySprites(
            overlay, static_cast<std::size_t>(_input->Overlay(overlay)));
        // Fetched again because the step may have replaced the scene that sceneBefore refers to.
        Scene& scene = _game.engine->ActiveScene();
        const Picture picture = _renderer->Sign(&scene, _viewport, _content.window.letterboxColor, overlaySprites);
        // A screenshot's frame always draws; so does one that loaded or changed the scene.
        const bool forced = loaded || _options.drawEveryFrame || _screenshots.AnyDue(Elapsed()) ||
                            (_work & (FrameWork::SceneReload | FrameWork::SceneChanged)) != 0;
        // Without a forced draw the gate compares this picture with what it knows to be on screen
        // and may skip drawing; the game has stepped either way.
        const bool drawn = _gate.Draw(picture, frameTime, forced);
        if (drawn) Draw(scene, overlaySprites);
        if (loaded) _renderer->CheckErrors("while loading and drawing a scene");
        allocations.draw = _allocationLaps.Lap();
        if (_renderer->Textures().Created() != textures) _work = _work | FrameWork::TextureUpload;
        if (_renderer->Atlas().GlyphCount() != glyphs) _work = _work | FrameWork::GlyphsRendered;
        if (_renderer->Atlas().TextureAllocations() + _renderer->Atlas().Resets() != glyphPages)
            _work = _work | FrameWork::GlyphPage;
        if (_renderer->Meshes().FrameUploads().reallocations > 0) _work = _work | FrameWork::MeshUpload;
        // Must come before the swap, after which the contents of the back buffer are undefined.
        TakeScreenshots();
        // A negative time means no limit. The small margin accepts a sum of steps that rounding
        // left just short, such as 9.9999999999 for 10.
        if (_options.quitAfterSeconds >= 0.0 && Elapsed() + 1e-9 >= _options.quitAfterSeconds) {
            RequestSave();
            _quit = true;
        }
        // Everything that touches the game is done, so a save waiting on another thread can run
        // during the swap and the sleep after it.
        lock.unlock();
        // Without a draw there is no swap, which would bring up a back buffer this frame has not
        // filled.
        if (drawn) {
            _window->Swap();
            KeepOneFrameInFlight();
        }

        // Reading back and writing a screenshot is the tester's time, not the player's.
        const double workMs = (Now() - _frameStart - _screenshotSeconds) * 1000.0;
        allocations.present = _allocationLaps.Lap();
        allocations.libraries = _allocationLaps.Libraries();
        allocations.otherThreads = _allocationLaps.OtherThreads();
        // A skipped frame records 0 draw calls, since the renderer's own figure would still be
        // that of an earlier frame.
        _stats.Record(workMs, drawn ? _renderer->LastFrameDrawCalls() : 0, frameTime, _work, allocations, drawn);
        return !_quit;
    }

    /// Waits until the GPU has finished the frame before this one, so the CPU never runs more than
    /// a frame ahead: frames that are not paced (fixed steps) would otherwise queue up behind the
    /// GPU and the next texture update would wait for all of them at once. A frame's work time then
    /// counts what the GPU needed for it.
    /// In a browser the page's animation frames pace the game and WebGL forbids a blocking wait
    /// (any timeout above zero is an error), so there is nothing to keep there.
    void KeepOneFrameInFlight() {
#ifndef __EMSCRIPTEN__
        if (_previousFrame) {
            // The flush bit makes sure the fence has been sent to the GPU; waiting for one still
            // in the command buffer could run into the timeout.
            glClientWaitSync(static_cast<GLsync>(_previousFrame), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
            glDeleteSync(static_cast<GLsync>(_previousFrame));
        }
        // Set right after the swap and waited for after the next one. Skipped frames do not come
        // here, so the fence belongs to the last drawn frame.
        _previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
    }

    /// Loads what a newly loaded scene, or the old one on a resized screen, can show (textures,
    /// glyphs at the new sizes) before it draws. This frame then counts that work.
    /// True when it loaded.
    bool PreloadIfDue() {
        const int reloads = _game.engine->ReloadCount();
        // Only the size counts: a viewport that merely moves needs no new glyphs.
        if (_preloaded && reloads == _preloadedReloads && _viewport.width == _preloadedViewport.width &&
            _viewport.height == _preloadedViewport.height)
            return false;
        _renderer->Preload(_game.engine->ActiveScene());
        _preloaded = true;
        _preloadedReloads = reloads;
        _preloadedViewport = _viewport;
        return true;
    }

    /// Real seconds of game time since the engine started (scripts, screenshots and quitting count from there).
    double Elapsed() const { return Time::RealTime() - _timeOrigin; }

    // The game's own target wins when it is above 0. Otherwise the content's default applies,
    // raised to at least 1 so that no rate of zero reaches the pacer.
    int FrameRate() const {
        const int target = Time::TargetFrameRate();
        return target > 0 ? target : std::max(1, _content.window.defaultFrameRate);
    }

    // A 540 × 960 area gives 0.5625; a height of 0 gives 1 instead of a division by zero.
    float ViewportAspect() const {
        return _viewport.height > 0 ? static_cast<float>(_viewport.width) / static_cast<float>(_viewport.height) : 1.0f;
    }

    void UpdateViewport() {
        int w = 0;
        int h = 0;
        _window->DrawableSize(w, h);
        // Called each frame, so an unchanged size returns early. The stored size starts at 0 × 0,
        // which lets the first call with a real window through.
        if (w == _drawableWidth && h == _drawableHeight) return;
        _drawableWidth = w;
        _drawableHeight = h;
        _viewport = FitGameViewport(w, h, _content.window.maxAspect);
        ui::Canvas::SetScreenSize({static_cast<float>(_viewport.width), static_cast<float>(_viewport.height)});
        // ViewportInsets reads the drawable size and _viewport, so both are updated above before
        // it is called.
        ui::Canvas::SetSafeInsets(ViewportInsets(DrawableInsets()));
        ui::Canvas::SetWindowSize({static_cast<float>(w), static_cast<float>(h)});
        _input->SetViewport(w, h, _viewport);
    }

    /// The drawable's unsafe edges in pixels: the page's own in a browser, the content's elsewhere.
    ui::ScreenInsets DrawableInsets() const {
#ifdef __EMSCRIPTEN__
        // CSS pixels from the page (0 where it has no notch), at the page's pixel ratio.
        const auto side = [](int i) {
            return static_cast<float>(EM_ASM_DOUBLE(
                {
                    const insets = Module.rootwardSafeInsets ? Module.rootwardSafeInsets() : null;
                    return insets ? insets[$0] * (window.devicePixelRatio || 1) : 0;
                },
                i));
        };
        // Left, bottom, right, top: the order in which ViewportInsets fills the same struct.
        return {side(0), side(1), side(2), side(3)};
#else
        return _content.window.safeInsets;
#endif
    }

    /// The drawable's insets as the game area sees them: a letterboxed area is clear of the edges
    /// by the bars' width already.
    ui::ScreenInsets ViewportInsets(const ui::ScreenInsets& drawable) const {
        // An inset of 44 beside a bar of 30 leaves 14; beside a bar of 60 it leaves 0. The
        // viewport's y is paired with the bottom inset because it counts from the bottom edge, as
        // GL does.
        const auto less = [](float inset, int by) { return std::max(0.0f, inset - static_cast<float>(by)); };
        return {less(drawable.left, _viewport.x), less(drawable.bottom, _viewport.y),
                less(drawable.right, _drawableWidth - _viewport.x - _viewport.width),
                less(drawable.top, _drawableHeight - _viewport.y - _viewport.height)};
    }

    // Call only while the frame mutex is held, as it is throughout Step. A failed save is logged
    // and the game goes on; the frame is then not flagged as a saving one.
    void RequestSave() {
        try {
            _guard.SaveLocked();
            _work = _work | FrameWork::Save;
        } catch (const std::exception& e) {
            Log::Error(std::string("Saving failed: ") + e.what());
        }
    }

    void PumpEvents() {
        SDL_Event event;
        // Empties the whole queue even after a quit, so one call may run the hooks several times.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    // SDL by default follows the closing of its last window with this event, so
                    // one close can ask for two saves.
                    RequestSave();
                    _quit = true;
                    break;
                case SDL_APP_TERMINATING:
                    _quit = true;  // saved by the filter already
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    // Both background events lead here, so OnScreenLost can run twice for one trip
                    // and has to bear being repeated.
                    LoseScreen();  // saved by the filter already
                    _background = true;
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    _background = false;
                    // The system may have dropped the surface's contents, so the next frame must
                    // draw even an unchanged picture.
                    _gate.Invalidate();
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                        RequestSave();
                        _quit = true;
                    } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                               event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                               event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        // The hook runs first so that the save includes what it changes, such as a
                        // pause.
                        LoseScreen();
                        RequestSave();
                    } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                               event.window.event == SDL_WINDOWEVENT_SHOWN ||
                               event.window.event == SDL_WINDOWEVENT_RESTORED ||
                               event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        _gate.Invalidate();  // what was on screen may be gone
                    }
                    break;
                default:
                    if (_input->HandleEvent(event) == SdlInput::Action::Back && _game.OnBackPressed)
                        _game.OnBackPressed();
                    break;
            }
        }
    }

    /// The player cannot see or touch the game any more: a finger or key held now is let go.
    void LoseScreen() {
        _input->Cancel();
        if (_game.OnScreenLost) _game.OnScreenLost();
    }

    void Draw(Scene& scene, std::span<const GlRenderer::OverlaySprite> overlay) {
        GlFramebuffer::BindWindow();
        // glClear obeys the scissor rectangle; one left over from earlier drawing would keep the
        // bars from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, _drawableWidth, _drawableHeight);
        const Color bars = _content.window.letterboxColor;
        glClearColor(bars.r, bars.g, bars.b, 1.0f);
        // Clears the whole drawable in the bars' colour; the renderer then draws the game area
        // over it, and what stays visible are the bars.
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer->Draw(&scene, _viewport, static_cast<float>(Time::RealTime()), overlay);
    }

    void TakeScreenshots() {
        const double start = Now();
        // The callback's result tells the schedule whether the file was written, which Close asks
        // about at the end.
        _screenshots.TakeDue(Elapsed(), [this](const ScreenshotRequest& request) {
            _work = _work | FrameWork::Screenshot;
            std::string error;
            if (!WritePng(request.file, ReadPixels(0, 0, _drawableWidth, _drawableHeight), _drawableWidth,
                          _drawableHeight, error)) {
                Log::Error("Screenshot " + request.file.string() + ": " + error);
                return false;
            }
            Log::Info("Screenshot at " + std::to_string(Elapsed()) + " s: " + request.file.string());
            if (_options.uiTree) {
                std::filesystem::path tree = request.file;
                // Puts the tree next to the picture: menu.png gets menu.ui.json.
                tree.replace_extension(".ui.json");
                std::ofstream(tree) << ui::DescribeUiTree(_game.engine->ActiveScene()).dump(1) << "\n";
            }
            return true;
        });
        // Set even when nothing was due, so that an earlier frame's time is not subtracted again
        // from this one's.
        _screenshotSeconds = Now() - start;
    }

    // Releases in roughly the reverse order of Open and copes with a half-finished Open, where the
    // later members are still null.
    void Shutdown() {
        // Needs the GL context, so it goes before the window.
        if (_previousFrame) glDeleteSync(static_cast<GLsync>(_previousFrame));
        _previousFrame = nullptr;
        // Removed before the engine goes, so that a late system event does not ask a
        // half-dismantled game to save.
        if (_filterInstalled) SDL_SetEventFilter(_previousFilter, _previousFilterData);
        _filterInstalled = false;
        _open = false;
        // The services and font metrics are still set here, because components may use them while
        // they unload.
        _game.engine.reset();  // unloads the scene: its components save as they go
        _game = {};
        ui::PointerRouter::Reset();
        ui::Label::SetFontMetrics(nullptr);
        SystemLocale::SetProvider(nullptr);
        ui::Canvas::ResetScreenSize();
        HapticsService::SetBackend(nullptr);
        AudioService::SetBackend(nullptr);
        // Input and haptics were given a reference to the gamepads, so they go first; the renderer
        // likewise goes before the font and before the window that holds its context.
        _input.reset();
        _haptics.reset();
        _gamepads.reset();
        _audio.reset();
        _renderer.reset();
        _font.reset();
        _window.reset();
        _video.reset();
    }

    const PlayOptions& _options;
    PlayContent _content;
    FramePacer _pacer;
    // Replaced in Open with the content's rate.
    RedrawGate _gate{1};
    ScreenshotSchedule _screenshots;
    FrameStats _stats;
    AllocationLaps _allocationLaps;
    SaveGuard _guard;
    std::optional<SdlScriptPlayer> _script;
    std::unique_ptr<SdlVideo> _video;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<FreeTypeFont> _font;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<OpenAlAudioBackend> _audio;
    std::unique_ptr<SdlGamepads> _gamepads;
    std::unique_ptr<RumbleHaptics> _haptics;
    std::unique_ptr<SdlInput> _input;
    WindowedGame _game;
    double _timeOrigin = 0.0;
    double _frameStart = 0.0;
    double _screenshotSeconds = 0.0;  // of the current frame
    void* _previousFrame = nullptr;   // GLsync of the frame before the current one
    // Reload count as read before the last engine step; Step compares against it on both sides of
    // the step.
    int _lastReloads = 0;
    bool _preloaded = false;  // what the scene can show was loaded for this scene and viewport
    int _preloadedReloads = 0;
    PixelRect _preloadedViewport;
    // FrameWork bits of the current frame, cleared at the start of each Step.
    std::uint32_t _work = 0;
    int _status = 0;
    bool _open = false;
    bool _filterInstalled = false;
    SDL_EventFilter _previousFilter = nullptr;  // restored at the end
    void* _previousFilterData = nullptr;
    bool _quit = false;
    bool _background = false;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    PixelRect _viewport;
};

SdlApp::SdlApp(const PlayOptions& options) : _impl(std::make_unique<Impl>(options)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
SdlApp::~SdlApp() = default;
bool SdlApp::Open(SceneSetup setup) { return _impl->Open(setup); }
bool SdlApp::Frame() { return _impl->Frame(); }
void SdlApp::WaitForNextFrame() { _impl->WaitForNextFrame(); }
int SdlApp::Close() { return _impl->Close(); }
PlayStats SdlApp::Stats() const { return _impl->Stats(); }

Scene* SdlApp::ActiveScene() { return _impl->ActiveScene(); }

void ShowStartupMessage(const std::string& title, const std::string& message) {
#ifndef __EMSCRIPTEN__
    // Read from the environment, as SDL may not have started when this is called. A box on these
    // drivers would have nobody to close it.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
#else
    (void)title;
    (void)message;  // the page says it before the program starts
#endif
}

#ifndef __EMSCRIPTEN__  // a page drives the frames itself: engine/platform/web/WebLoop.cpp
int RunWindowedGame(const PlayOptions& options, SceneSetup setup, PlayStats* stats) {
    SdlApp app(options);
    // A failed Open skips the loop, but Close still runs to clean up and supply the status.
    if (app.Open(std::move(setup)))
        while (app.Frame()) app.WaitForNextFrame();
    const int status = app.Close();
    // Taken after Close, which keeps the figures, so frames and screenshots are final.
    if (stats) *stats = app.Stats();
    return status;
}
#endif

}  // namespace engine
