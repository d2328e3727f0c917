/*
 * Turns the options of the play subcommand into one windowed run of the game and gives back its
 * exit status. The parser fills a shared PlayArgs while its callback only stores an action in
 * `run`; Play does the work once that action is called. Play holds the lock on the data folder
 * while it opens the preferences, runs the game and closes them again. Builds without
 * ROOTWARD_HAS_WINDOW get a Play that prints a hint and fails.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/Commands.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "engine/loop/Engine.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/DataFolderLock.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameScene.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/tree/Tree.hpp"

#ifdef ROOTWARD_HAS_WINDOW
#include "engine/platform/sdl/SdlApp.hpp"
#endif

namespace rw::app {
namespace {

// Options the user leaves out keep these values, and PlayWithDefaults runs with nothing else.
struct PlayArgs {
    std::string script;
    std::vector<std::string> screenshots;
    double quitAfter = -1.0;
    std::string dataDir;
    double fixedStep = 0.0;
    std::string stats;
    bool unbatched = false;
    bool drawEveryFrame = false;
    bool uiTree = false;
};

#ifdef ROOTWARD_HAS_WINDOW
// What IsBusy remembers between calls: the tree found in the scene with this reload count. The -1
// matches no count from zero up, so the first call looks the tree up.
struct TreeOfScene {
    int reloads = -1;
    engine::Ref<Tree> tree;
};

/// Saves what the destruction-time saves would write and flushes the preferences.
void SaveEverything(engine::Engine& engine) {
    engine::Scene& scene = engine.ActiveScene();
    // Without a GameManager in the scene there is no progress to write, but the preferences are
    // still saved.
    if (auto* game = scene.FindObjectOfType<GameManager>(true)) game->SaveProgress();  // both records
    engine::Preferences::Save();
}

int Play(const PlayArgs& args) {
    engine::PlayOptions options;
    options.script = args.script;
    options.quitAfterSeconds = args.quitAfter;
    options.dataDir = args.dataDir;
    options.fixedStepSeconds = args.fixedStep;
    options.statsFile = args.stats;
    engine::CountAllocations(!args.stats.empty());
    options.unbatched = args.unbatched;
    options.drawEveryFrame = args.drawEveryFrame;
    options.uiTree = args.uiTree;
    // One malformed request ends the command here, before the data folder is locked or anything in
    // it is opened.
    for (const auto& spec : args.screenshots) {
        auto request = engine::ParseScreenshotRequest(spec);
        if (!request) {
            std::fprintf(stderr, "rootward play: --screenshot-at wants SECONDS:FILE, got '%s'\n", spec.c_str());
            return 1;
        }
        options.screenshots.push_back(*request);
    }
    // Must come before the lock and the preferences, which both ask DataFolder::Path() for the
    // folder.
    if (!args.dataDir.empty()) engine::DataFolder::SetOverride(args.dataDir);
    // Declared outside the try block so that it is held until Play returns, after the preferences
    // are closed.
    std::unique_ptr<engine::DataFolderLock> lock;
    try {
        lock = engine::DataFolderLock::Take(engine::DataFolder::Path());
    } catch (const engine::DataFolderBusy& e) {
        std::fprintf(stderr, "rootward play: %s\n", e.what());
        engine::ShowStartupMessage("Rootward", std::string("Rootward: ") + e.what());
        return 1;
    }
    // Bad content ends the command before saves and preferences are touched and before the game
    // loop starts.
    try {
        GameScene::Preload();
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "rootward play: bad content: %s\n", e.what());
        return 1;
    }
    SaveSystem::FinishInterruptedChanges();  // a change cut short may hold the preferences too
    engine::Preferences::Open(engine::DataFolder::Path() / "preferences.json");
    const int status = engine::RunWindowedGame(options, [] {
        engine::WindowedGame game;
        game.engine = std::make_unique<engine::Engine>([](engine::Scene& scene) { GameScene::Build(scene); });
        // The callbacks keep a plain pointer because the engine belongs to the WindowedGame
        // returned below. Moving that owner does not move the Engine itself, so the pointer stays
        // good.
        engine::Engine* raw = game.engine.get();
        game.OnSaveRequested = [raw] { SaveEverything(*raw); };
        // The manager is looked up at each call, so after a reload the callback reaches the one in
        // the current scene.
        game.OnBackPressed = [raw] {
            if (auto* manager = raw->ActiveScene().FindObjectOfType<GameManager>()) manager->OnBackPressed();
        };
        game.OnScreenLost = [raw] {
            if (auto* manager = raw->ActiveScene().FindObjectOfType<GameManager>()) manager->OnScreenLost();
        };
        // The tree is looked up once per scene, not every frame.
        auto tree = std::make_shared<TreeOfScene>();
        // A reload count other than the remembered one means a new scene, so the tree is searched
        // again. A scene without a tree is remembered as well: it is not searched twice and never
        // counts as busy.
        game.IsBusy = [raw, tree] {
            if (tree->reloads != raw->ReloadCount()) {
                tree->reloads = raw->ReloadCount();
                tree->tree = engine::Ref<Tree>(raw->ActiveScene().FindObjectOfType<Tree>(true));
            }
            return tree->tree && tree->tree->IsGrowing();
        };
        return game;
    });
    engine::Preferences::Close();
    return status;
}
#else
int Play(const PlayArgs&) {
    std::puts("rootward play: this build has no window backend; use rootward sim to play headless.");
    return 1;
}
#endif

}  // namespace

int PlayWithDefaults() { return Play(PlayArgs{}); }

void AddPlayCommand(CLI::App& app, CommandAction& run) {
    // Shared because the parser writes into it and the stored action reads it after this function
    // has returned. `run` is captured by reference, so the caller's object must live until parsing
    // is done.
    auto args = std::make_shared<PlayArgs>();
    auto* play = app.add_subcommand("play", "Start the game in a window");
    play->add_option("--script", args->script, "Replay timed input from this JSON file");
    play->add_option("--screenshot-at", args->screenshots, "SECONDS:FILE, write a PNG of the window (repeatable)");
    play->add_option("--quit-after", args->quitAfter, "Quit after this many seconds");
    play->add_option("--data-dir", args->dataDir, "Folder for saves and preferences");
    play->add_option("--fixed-step", args->fixedStep, "Count every frame as this many seconds (repeatable runs)");
    play->add_flag("--ui-tree", args->uiTree,
                   "With each screenshot FILE.png also write FILE.ui.json: every UI element as drawn");
    play->add_flag("--unbatched", args->unbatched,
                   "Draw every sprite, mesh and image on its own (a reference for tests)");
    play->add_flag("--draw-every-frame", args->drawEveryFrame,
                   "Draw frames that would show the picture already on screen too (a reference for tests)");
    play->add_option("--stats", args->stats, "Write a JSON summary of the frame times to FILE when the game quits");
    play->callback([&run, args] { run = [args] { return Play(*args); }; });
}

}  // namespace rw::app
