#include "engine/platform/web/WebPlatform.hpp"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <functional>

#include "engine/Log.hpp"
#include "engine/RealTimer.hpp"
#include "engine/StorageSync.hpp"
#include "engine/haptics/HapticsService.hpp"

namespace engine {
namespace {

void SyncStorage() {
    // The page's queue (pre.js): starts a sync now, or right after the one in flight.
    EM_ASM({ Module.rootwardStorage.sync(); });
}

void TimerFired(void* userData) {
    std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(userData));
    (*done)();
}

void WaitOnPageTimer(int milliseconds, std::function<void()> done) {
    emscripten_set_timeout(TimerFired, milliseconds, new std::function<void()>(std::move(done)));
}

void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);  // the window's lifecycle filter sees it here, before anything else
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        Log::Info("Page hidden: saving, the game waits");
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
    } else {
        Log::Info("Page shown: the game resumes");
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
    }
    return EM_FALSE;
}

}  // namespace

/// The phone's vibrator as the two rumble motors: the browser takes only a duration.
class WebPlatform::Vibrator final : public RumbleMotors {
public:
    bool Rumble(float low, float high, int milliseconds) override {
        if (milliseconds <= 0 || (low <= 0.0f && high <= 0.0f)) return true;
        return emscripten_vibrate(milliseconds) == EMSCRIPTEN_RESULT_SUCCESS;
    }
};

WebPlatform::WebPlatform(const std::vector<RumbleSetting>& vibration)
    : _vibrator(std::make_unique<Vibrator>()), _haptics(std::make_unique<RumbleHaptics>(*_vibrator, vibration)) {
    StorageSync::SetListener(SyncStorage);
    RealTimer::SetBackend(WaitOnPageTimer);
    // Replaces SDL's own handler, which only reports the window hidden or shown.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    if (EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0) {
        HapticsService::SetBackend(_haptics.get());
        Log::Info("Haptics: the browser's vibration");
    } else {
        Log::Info("Haptics: the browser cannot vibrate; gamepad rumble only");
    }
}

WebPlatform::~WebPlatform() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (&HapticsService::Backend() == _haptics.get()) HapticsService::SetBackend(nullptr);
    RealTimer::SetBackend(nullptr);
    StorageSync::SetListener(nullptr);
}

}  // namespace engine
