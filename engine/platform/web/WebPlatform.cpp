#include "engine/platform/web/WebPlatform.hpp"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/RealTimer.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/storage/FileExchange.hpp"
#include "engine/storage/StorageSync.hpp"

namespace engine {
namespace {

void SyncStorage() {
    // The page's queue (pre.js): starts a sync now, or right after the one in flight.
    EM_ASM({ Module.rootwardStorage.sync(); });
}

void AskToKeepStorage() {
    EM_ASM({ Module.rootwardAskToKeepStorage(); });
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

/// The page is hidden, frozen or closed: save and stop, as an app going to the background. A sync of
/// the storage starts here whatever the save wrote: the page may get no other chance to finish one.
void LeavePage(const char* how) {
    Log::Info(std::string("Page ") + how + ": saving, the game waits");
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    SyncStorage();
}

void ReturnToPage(const char* how) {
    Log::Info(std::string("Page ") + how + ": the game resumes");
    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden)
        LeavePage("hidden");
    else
        ReturnToPage("shown");
    return EM_FALSE;
}

/// The one file pick waiting for the page's picker; a newer pick replaces an older one.
int g_pickId = 0;
FileExchange::PickDone g_pickDone;

}  // namespace

/// The page's lifecycle events that the browser's event library does not offer (pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void rootward_page_left(const char* how) { LeavePage(how); }
extern "C" EMSCRIPTEN_KEEPALIVE void rootward_page_back(const char* how) { ReturnToPage(how); }
/// The page's storage could not be read or written (storage-queue.js).
extern "C" EMSCRIPTEN_KEEPALIVE void rootward_storage_failed() { StorageSync::ReportFailure(); }

/// The page's picker hands the chosen file here (post.js): at most maxBytes + 1 of its bytes, so that
/// a file too big to be ours is read no further and still refused as what it is; size -1 when the
/// browser could not read it.
extern "C" EMSCRIPTEN_KEEPALIVE void rootward_file_picked(int id, const std::uint8_t* data, int size,
                                                          const char* name) {
    if (id != g_pickId || !g_pickDone) return;
    FileExchange::Picked picked;
    picked.name = name;
    if (size >= 0) {
        picked.ok = true;
        picked.bytes.assign(data, data + size);
    } else {
        picked.error = picked.name + ": the browser could not read it";
    }
    // Run with the frame, as every other piece of game code, not inside the page's event.
    MainThreadQueue::Post(
        [done = std::exchange(g_pickDone, nullptr), picked = std::move(picked)]() mutable { done(std::move(picked)); });
}

/// Backups through the page: a download (or the system's share sheet where the browser shares files)
/// and the page's file picker.
class WebPlatform::Files final : public FileExchange::Backend {
public:
    FileExchange::Offered Offer(std::string_view fileName, std::span<const std::uint8_t> bytes) override {
        const std::string name(fileName);
        EM_ASM({ Module.rootwardFiles.offer(UTF8ToString($0), HEAPU8.slice($1, $1 + $2)); }, name.c_str(), bytes.data(),
               static_cast<int>(bytes.size()));
        return {true, name, {}};
    }
    void Pick(std::string_view, std::string_view, std::size_t maxBytes, FileExchange::PickDone done) override {
        g_pickDone = std::move(done);
        EM_ASM({ Module.rootwardFiles.pick($0, $1); }, ++g_pickId, static_cast<int>(maxBytes));
    }
};

/// The phone's vibrator as the two rumble motors: the browser takes only a duration.
class WebPlatform::Vibrator final : public RumbleMotors {
public:
    bool Rumble(float low, float high, int milliseconds) override {
        if (milliseconds <= 0 || (low <= 0.0f && high <= 0.0f)) return true;
        return emscripten_vibrate(milliseconds) == EMSCRIPTEN_RESULT_SUCCESS;
    }
};

WebPlatform::WebPlatform(const std::vector<RumbleSetting>& vibration)
    : _vibrator(std::make_unique<Vibrator>()),
      _haptics(std::make_unique<RumbleHaptics>(*_vibrator, vibration)),
      _files(std::make_unique<Files>()) {
    StorageSync::SetListener(SyncStorage);
    StorageSync::SetProgressListener(AskToKeepStorage);
    FileExchange::SetBackend(_files.get());
    RealTimer::SetBackend(WaitOnPageTimer);
    // Replaces SDL's own handler, which only reports the window hidden or shown.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    // Closing or freezing the page, and storage failures, reach the game too (pre.js).
    EM_ASM({ Module.rootwardWatchPage(true); });
    // The braces hold JavaScript, whose === the layout would split.
    // clang-format off
    if (EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0) {
        // clang-format on
        HapticsService::SetBackend(_haptics.get());
        Log::Info("Haptics: the browser's vibration");
    } else {
        Log::Info("Haptics: the browser cannot vibrate; gamepad rumble only");
    }
}

WebPlatform::~WebPlatform() {
    EM_ASM({ Module.rootwardWatchPage(false); });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (&HapticsService::Backend() == _haptics.get()) HapticsService::SetBackend(nullptr);
    RealTimer::SetBackend(nullptr);
    FileExchange::SetBackend(nullptr);
    g_pickDone = nullptr;
    StorageSync::SetProgressListener(nullptr);
    StorageSync::SetListener(nullptr);
}

}  // namespace engine
