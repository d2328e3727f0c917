// `rootward play` in a browser page: the page's animation frames drive the window's frame step.
// A page cannot block, so this RunWindowedGame hands the loop to the browser and never returns to its
// caller while the page lives; everything the loop needs is on the heap, none on the caller's stack.
#include <emscripten.h>
#include <emscripten/console.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/diagnostics/Assert.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/sdl/SdlApp.hpp"
#include "engine/platform/web/WebPlatform.hpp"
#include "engine/shell/FrameStats.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine {
namespace {

/// Log lines go to the page's console by level from the program's start on (the content is read
/// before the window opens); only what is printed to the error output itself stays an error there.
void WriteToConsole(LogLevel level, std::string_view line) {
    const std::string text(line);
    if (level == LogLevel::Error)
        emscripten_console_error(text.c_str());
    else if (level == LogLevel::Warning)
        emscripten_console_warn(text.c_str());
    else
        emscripten_console_log(text.c_str());
}
[[maybe_unused]] const bool kConsoleLogInstalled = (Log::SetSink(WriteToConsole), true);

/// A failed check goes to the page's console as an error as well as to standard error, before the
/// program aborts: a tester with the developer tools open sees the condition, file and line.
void AssertToConsole(const char* file, int line, const char* condition, const char* message) {
    PrintFailedAssert(file, line, condition, message);
    const std::string text =
        std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + message + " (" + condition + ")";
    emscripten_console_error(text.c_str());
}
[[maybe_unused]] const bool kConsoleAssertInstalled = (SetAssertHandler(AssertToConsole), true);

struct PageLoop {
    explicit PageLoop(const PlayOptions& given) : options(given), app(options) {}
    PlayOptions options;  // the app keeps a reference: it must live as long
    SdlApp app;
    std::unique_ptr<WebPlatform> platform;
    bool presented = false;
};

PageLoop* running = nullptr;

void AnimationFrame(void* userData) {
    auto* loop = static_cast<PageLoop*>(userData);
    if (loop->app.Frame()) {
        if (!loop->presented) {
            loop->presented = true;
            // Milliseconds since the page began to load, for whoever measures the start.
            EM_ASM({
                Module.rootwardFirstFrameMs = performance.now();
                console.log('First frame ' + Math.round(performance.now()) + ' ms after the page began to load');
            });
        }
        return;
    }
    emscripten_cancel_main_loop();
    running = nullptr;
    const int status = loop->app.Close();
    loop->platform.reset();
    Log::Info("The game has ended (status " + std::to_string(status) + ")");
    delete loop;
}

}  // namespace

/// The frame figures so far as JSON (the desktop's --stats fields), for the page and its tests:
/// Module.ccall('rootward_stats', 'string').
extern "C" EMSCRIPTEN_KEEPALIVE const char* rootward_stats() {
    static std::string json;
    json = running ? FrameStats::ToJson(running->app.Stats()) : "{}";
    return json.c_str();
}

/// The UI as drawn now (ui::DescribeUiTree) as JSON, for the page's tests to check the layout:
/// Module.ccall('rootward_ui_tree', 'string').
extern "C" EMSCRIPTEN_KEEPALIVE const char* rootward_ui_tree() {
    static std::string json;
    Scene* scene = running ? running->app.ActiveScene() : nullptr;
    json = scene ? ui::DescribeUiTree(*scene).dump() : "{}";
    return json.c_str();
}

int RunWindowedGame(const PlayOptions& options, SceneSetup setup, PlayStats* stats) {
    auto loop = std::make_unique<PageLoop>(options);
    if (!loop->app.Open(std::move(setup))) {
        const int status = loop->app.Close();
        if (stats) *stats = loop->app.Stats();
        return status;
    }
    // The window read its content already; only the haptics' part is wanted here.
    loop->platform = std::make_unique<WebPlatform>(WindowSettings::Load().rumble);
    // 0 frames per second: the browser's own animation-frame rate. The last argument unwinds the
    // caller's stack and keeps the page running.
    running = loop.get();
    emscripten_set_main_loop_arg(AnimationFrame, loop.release(), 0, 1);
    return 0;  // never reached
}

}  // namespace engine
