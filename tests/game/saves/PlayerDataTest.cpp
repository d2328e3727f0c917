// The player's progress through lost, damaged and unreadable files: the real game scene, headless,
// started on a data folder prepared by each test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>     // Required for: mount(), real full and read-only folders (as root)
#include <sys/resource.h>  // Required for: setrlimit(), a real file-size limit
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.hpp"
#include "app/HeadlessGame.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/IoFaults.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/flow/GameManager.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"

namespace rw::test {
namespace {

namespace fs = std::filesystem;
using app::HeadlessGame;
using engine::IoFaults;
using ::testing::HasSubstr;

// Binary mode keeps the bytes as they are on disk, so texts can be compared exactly. A file that
// cannot be opened reads as an empty string, not as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// Lines of the error log that mention `text`.
int ErrorsNaming(const engine::LogCapture& log, const std::string& text) {
    // Lines of a lower level are left out, so a result of 0 means no error was logged, not that
    // nothing was said. A line counts once, however often it mentions the text.
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

/// A player well into the game: level 6, 369 coins, some upgrades bought.
const PlayerProgress kPlayer{369, 6};
// Best depth, stars and the five upgrade levels, in that order. Like kPlayer, it differs from a
// new game's values, so a wipe or a failed load shows up in ExpectProgress.
const RootProgress kRoots{41.5f, 2, {3, 2, 2, 1, 1}};

class PlayerData : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_playerdata_"};
    fs::path dir = temp.Path();

    // SaveSystem is used through static calls, so what it remembers would pass from one test to
    // the next in the same process. It is reset on both sides of the test body.
    void SetUp() override { SaveSystem::ResetForTests(); }
    void TearDown() override {
        // Done here and not only in the tests, because a failed ASSERT leaves the body early and
        // would leave a fault armed for the next test.
        IoFaults::Disarm();
        SaveSystem::ResetForTests();
    }

    // Writes both records through the real save code, without a game. The folder override is
    // needed just for this call, since the game gets its folder from Options().
    void WriteSaves(const PlayerProgress& player = kPlayer, const RootProgress& roots = kRoots) {
        SaveSystem::ResetForTests();
        engine::DataFolder::SetOverride(dir);
        ASSERT_TRUE(SaveSystem::SaveData(player, roots));
        engine::DataFolder::ClearOverride();
        SaveSystem::ResetForTests();  // the game starts in a new session
    }
    fs::path Preferences() const { return dir / "preferences.json"; }
    HeadlessGame::Options Options() const {
        HeadlessGame::Options o;
        o.dataDir = dir;
        return o;
    }
    static std::optional<std::string> StampIn(const fs::path& file) {
        // The last argument turns exceptions off: text that does not parse, including the empty
        // text of a missing file, gives a discarded value, which has to be tested before any
        // lookup.
        const auto json = nlohmann::json::parse(ReadText(file), nullptr, false);
        // The checks run from the outside in, because operator[] on a const JSON object requires
        // the key to exist. When "entries" is an array, contains() is false and the result is
        // nullopt.
        if (json.is_discarded() || !json.contains("entries") || !json["entries"].contains("game_version"))
            return std::nullopt;
        return json["entries"]["game_version"]["value"].get<std::string>();
    }
    // Looks at the top level of the folder only, in no particular order. Callers rely on the
    // count, or on the single entry after checking that there is one.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }
};

// Compares what the running game holds, not the files, so the scene must have run a frame before.
// The checks are EXPECTs, so one failure reports every value that differs.
void ExpectProgress(HeadlessGame& game, const PlayerProgress& player, const RootProgress& roots) {
    EXPECT_EQ(game.Game()->DifficultyLevel(), player.Level);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), player.Money);
    EXPECT_EQ(game.Roots()->Stars(), roots.Stars);
    EXPECT_FLOAT_EQ(game.Roots()->BestDepth(), roots.BestDepth);
    for (int i = 0; i < RootManager::PARAMETERS_COUNT; ++i)
        EXPECT_EQ(game.Roots()->Blocks()[static_cast<std::size_t>(i)]->CurrentLevel(),
                  roots.ParameterLevels[static_cast<std::size_t>(i)])
            << "upgrade " << i;
}

// A wipe is recognised by the scene reload it causes in the first frame. A first launch counts as
// one too: there is nothing to lose, but the game reloads once and starts from default values.
TEST_F(PlayerData, OnlyAStampOfAnotherVersionWipesProgress) {
    struct Case {
        const char* what;
        bool saves;
        std::optional<std::string> stamp;  // in preferences.json; none: no preferences file
        bool wiped;
    };
    const Case cases[] = {
        {"first launch", false, std::nullopt, true},
        {"saves without preferences", true, std::nullopt, false},
        {"saves and the stamp of another version", true, "0.9.0", true},
    };
    // The folder is rebuilt for each case, otherwise the preferences written by one case would
    // give the next one a stamp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.saves) WriteSaves();
        // For the third case the pieces join to {"format": 1, "entries": {"game_version": {"type":
        // "string", "value": "0.9.0"}}}. Without a stamp the file is not created at all, which is
        // what the second case needs.
        if (c.stamp)
            WriteText(Preferences(), R"({"format": 1, "entries": {"game_version": {"type": "string", "value": ")" +
                                         *c.stamp + R"("}}})");
        HeadlessGame game(Options());
        game.Frame();
        // Checked between the two frames: the first does the wipe and the reload, the second runs
        // the scene whose values are compared below.
        EXPECT_EQ(game.Engine().ReloadCount(), c.wiped ? 1 : 0);
        game.Frame();
        if (c.wiped) {
            ExpectProgress(game, PlayerProgress{}, RootProgress{});
        } else {
            ExpectProgress(game, kPlayer, kRoots);
        }
        // The stamp is on disk by the end of the first frame, whatever the debug panel does or not.
        const std::string version = engine::Preferences::GetString("game_version");
        // The running version is asked for instead of written out, so the test survives a version
        // change as long as it never becomes 0.9.0.
        EXPECT_NE(version, "0.9.0");
        EXPECT_EQ(StampIn(Preferences()), version);
    }
}

TEST_F(PlayerData, PreferenceChangesReachStorageByTheEndOfTheFrame) {
    HeadlessGame game(Options());
    // The folder is empty, so the first frame brings the reload and the stamp of a first launch.
    // Both are over before the changes under test are made.
    game.Frame();
    game.Frame();
    engine::Preferences::SetInt("settings-soundEnabled", 0);
    engine::Preferences::SetInt("some_TabsUI_activePair", 2);
    // SetInt changes the value in memory; the file must still lack the new key until the frame
    // ends.
    EXPECT_THAT(ReadText(Preferences()), ::testing::Not(HasSubstr("some_TabsUI_activePair")));
    game.Frame();
    const auto entries = nlohmann::json::parse(ReadText(Preferences())).value("entries", nlohmann::json::object());
    EXPECT_EQ(entries.value("settings-soundEnabled", nlohmann::json()).value("value", -1), 0);
    EXPECT_EQ(entries.value("some_TabsUI_activePair", nlohmann::json()).value("value", -1), 2);

    // However many changes a frame makes, it writes once: the second write from here on fails, and only
    // the second frame's write gets there.
    engine::LogCapture log;
    // The count goes by renames of preferences.json. The three changes below share rename 1, which
    // succeeds, the idle frame adds none, and the sound change causes rename 2, which fails. If
    // every SetInt wrote by itself, the loop would already hit the fault and the check for 0
    // errors would fail.
    IoFaults::Arm(IoFaults::Step::Rename, 2, EIO, false, "preferences.json");
    // The loop ends on 2, the value already on disk, and the frame is still expected to write:
    // without that write, the later one would be rename 1 and no error would be logged.
    for (int i = 0; i < 3; ++i) engine::Preferences::SetInt("some_TabsUI_activePair", i);
    game.Frame();
    game.Frame();  // nothing changed: nothing written
    EXPECT_EQ(ErrorsNaming(log, "Preferences not saved"), 0);
    engine::Preferences::SetInt("settings-soundEnabled", 1);
    game.Frame();
    EXPECT_EQ(ErrorsNaming(log, "Preferences not saved"), 1);
}

TEST_F(PlayerData, DamagedOrUnreadablePreferencesNeverCostTheSaves) {
    const std::string goodSound = R"("settings-soundEnabled": {"type": "int", "value": 0})";
    struct Case {
        const char* what;
        std::string text;
        bool unreadable;     // the read fails (the file is sound, the disk is not)
        bool keepsTheSound;  // the well-formed sound entry survives
    };
    // The sound entry holds 0 and the lookup below defaults to 1, so 0 proves the entry was kept
    // and 1 that it was dropped. The unreadable file holds a good entry as well, yet yields 1,
    // because its content never reaches the game.
    const Case cases[] = {
        {"garbage", "\x01\x02 not json at all", false, false},
        {"a document of the wrong shape", R"({"format": 1, "entries": []})", false, false},
        {"one value of the wrong type",
         R"({"format": 1, "entries": {"game_version": {"type": "string", "value": 3}, )" + goodSound + "}}", false,
         true},
        {"one malformed entry", R"({"format": 1, "entries": {"game_version": {"type": "string"}, )" + goodSound + "}}",
         false, true},
        {"an unreadable file", R"({"format": 1, "entries": {)" + goodSound + "}}", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        WriteText(Preferences(), c.text);
        engine::LogCapture log;
        // Armed before the game exists, so it hits the first open of the preferences. The name
        // filter leaves the save files alone.
        if (c.unreadable) IoFaults::Arm(IoFaults::Step::Open, 1, EACCES, false, "preferences.json");
        {
            // The game lives in an inner scope so that it is gone, with anything it does on
            // closing, before the files are examined.
            HeadlessGame game(Options());
            game.Frame();
            game.Frame();
            ExpectProgress(game, kPlayer, kRoots);
            EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled", 1), c.keepsTheSound ? 0 : 1);
        }
        EXPECT_EQ(ErrorsNaming(log, "preferences.json"), 1);
        if (c.unreadable) {
            EXPECT_EQ(ReadText(Preferences()), c.text);  // left as it was, not written over
            EXPECT_TRUE(FilesStartingWith("preferences.json.corrupt-").empty());
        } else {
            // The copy's name has a suffix the test does not know, so it is found by prefix.
            // Exactly one is expected, although the game ran two frames, and it must hold the
            // damaged text unchanged.
            const auto aside = FilesStartingWith("preferences.json.corrupt-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadText(aside[0]), c.text);
            EXPECT_TRUE(StampIn(Preferences()).has_value());  // a sound file of its own again
        }
        // The saves were not touched by any of it.
        PlayerProgress player;
        engine::DataFolder::SetOverride(dir);
        // Makes the load below start like that of a new session, independent of what the game just
        // closed had loaded.
        SaveSystem::ResetForTests();
        ASSERT_TRUE(SaveSystem::TryLoadData(player));
        engine::DataFolder::ClearOverride();
        EXPECT_EQ(player.Money, kPlayer.Money);
        EXPECT_EQ(player.Level, kPlayer.Level);
    }
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// Ends the scene as a run does, so both records are saved, and starts the next one.
void Reload(HeadlessGame& game) {
    // A restart takes two frames: one to carry out the reload and one to run the new scene.
    // Callers fetch game.Game() again afterwards instead of keeping the pointer.
    game.Game()->RestartGame();
    game.Frame();
    game.Frame();
}

TEST_F(PlayerData, AFailedSaveIsSaidOnceAndTheNextSceneGoesOnFromItsValues) {
    struct Case {
        const char* what;
        IoFaults::Step step;
        int error;  // 0: a real limit instead of an injected error
    };
    // The last case arms no fault: its step is unused, and error 0 selects the process's own
    // file-size limit in the loop below.
    const Case cases[] = {
        {"a read-only folder", IoFaults::Step::Open, EROFS},
        {"a full folder", IoFaults::Step::Write, ENOSPC},
        {"a failing sync", IoFaults::Step::Sync, EIO},
        {"a failing rename", IoFaults::Step::Rename, EIO},
        {"a file-size limit (SIGXFSZ)", IoFaults::Step::Write, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        const auto player = Bytes(dir / "player_playerprogress.data");
        const auto roots = Bytes(dir / "player_rootprogress.data");
        engine::LogCapture log;
        HeadlessGame game(Options());
        // Loads the progress and writes the preferences while storage still works, so the failures
        // that follow hit saving alone.
        game.Frame();
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        if (c.error != 0) {
            // Sticky, because two reloads in a row have to fail. The prefix "player_" covers both
            // records and their journal but not preferences.json.
            IoFaults::Arm(c.step, 1, c.error, /*sticky=*/true, "player_");
        } else {
            // Only the soft limit is lowered. The hard limit stays as it was, so the process may
            // raise the soft one again without privileges. The limit holds for every file the
            // process writes, the test's own output included.
            rlimit tiny = previous;
            tiny.rlim_cur = 8;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        game.Game()->SetMoney(999);
        game.Game()->SetLevel(8);
        Reload(game);
        // Kept in a variable and checked later, since a failing EXPECT would print while the
        // 8-byte limit is still in force.
        const int balance = game.Game()->GetWallet().Balance();
        Reload(game);                        // still failing: not said again
        setrlimit(RLIMIT_FSIZE, &previous);  // before anything is printed
        EXPECT_EQ(balance, 999);
        EXPECT_EQ(game.Game()->DifficultyLevel(), 8);
        EXPECT_EQ(ErrorsNaming(log, "Progress not saved"), 1);
        EXPECT_EQ(Bytes(dir / "player_playerprogress.data"), player);
        EXPECT_EQ(Bytes(dir / "player_rootprogress.data"), roots);

        IoFaults::Disarm();
        Reload(game);  // the storage is back: the next save writes what the game holds
        PlayerProgress saved;
        std::string error;
        // Decodes the bytes on disk instead of loading through the game, so values still held in
        // memory cannot hide a save that did not happen.
        ASSERT_TRUE(SaveSystem::Decode(Bytes(dir / "player_playerprogress.data"), saved, error)) << error;
        EXPECT_EQ(saved.Money, 999);
        EXPECT_EQ(saved.Level, 8);
    }
}

/// A small file system of its own mounted on the test folder (needs root; skipped otherwise).
class PlayerDataOnOwnMount : public PlayerData {
protected:
    // GoogleTest calls TearDown even after a skip in SetUp, so this tells whether there is a mount
    // to undo.
    bool mounted = false;
    void SetUp() override {
        // Comes before the skips, because the base TearDown runs in any case.
        PlayerData::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        // Must happen before the temporary folder is deleted, as a mount point cannot be removed.
        // MNT_DETACH takes the mount off the tree even if a file on it is still open.
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
        PlayerData::TearDown();
    }
    void SetReadOnly(bool readOnly) {
        // A remount ignores the source and the file system type, hence the null pointers. Leaving
        // out MS_RDONLY makes the folder writable again.
        ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=64k"), 0)
            << std::strerror(errno);
    }
};

TEST_F(PlayerDataOnOwnMount, AFullOrReadOnlyFolderKeepsTheFilesAndTheRunGoesOn) {
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "a full folder" : "a read-only folder");
        SaveSystem::ResetForTests();
        // The folder itself is the mount point and cannot be removed, so it is emptied rather than
        // recreated as in the other tests.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        WriteSaves();
        const auto player = Bytes(dir / "player_playerprogress.data");
        engine::LogCapture log;
        {
            HeadlessGame game(Options());
            game.Frame();
            const fs::path filler = dir / "filler";
            if (full) {
                // Each block is flushed so that it reaches the file system at once. 64k has room
                // for 16 blocks of 4096 bytes, less what the saves take. The flush that finds no
                // space marks the stream as failed, and the next write ends the loop.
                std::ofstream out(filler, std::ios::binary);
                const std::string block(4096, 'x');
                while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
            } else {
                SetReadOnly(true);
            }
            game.Game()->SetMoney(999);
            Reload(game);
            Reload(game);
            EXPECT_EQ(game.Game()->GetWallet().Balance(), 999);
            EXPECT_EQ(ErrorsNaming(log, "Progress not saved"), 1);
            EXPECT_EQ(Bytes(dir / "player_playerprogress.data"), player);
            // Gives the space back, so that the last reload can save the 999 coins the game kept
            // in memory.
            if (full) {
                fs::remove(filler);
            } else {
                SetReadOnly(false);
            }
            Reload(game);
        }
        PlayerProgress saved;
        std::string error;
        ASSERT_TRUE(SaveSystem::Decode(Bytes(dir / "player_playerprogress.data"), saved, error)) << error;
        EXPECT_EQ(saved.Money, 999);
    }
}

TEST_F(PlayerData, ReadErrorsAreRetriedOrLeaveTheFileAloneButNeverSetItAside) {
    struct Case {
        const char* what;
        IoFaults::Step step;
        int error;
        bool sticky;
        bool loads;  // the progress comes through after retrying
    };
    // An interrupted open, too many open files and a busy read pass on a retry. Access denied is
    // not retried: a single failure is enough to lose the load. The I/O error is sticky, so it
    // outlasts any retries.
    const Case cases[] = {
        {"an interrupted open", IoFaults::Step::Open, EINTR, false, true},
        {"too many open files, once", IoFaults::Step::Open, EMFILE, false, true},
        {"a busy read, once", IoFaults::Step::Read, EAGAIN, false, true},
        {"access denied", IoFaults::Step::Open, EACCES, false, false},
        {"a lasting I/O error", IoFaults::Step::Read, EIO, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        // This stamp has to equal the version the game reports. With another one the first frame
        // would wipe the progress, and the cases that load would find level 1 and no money.
        WriteText(Preferences(), R"({"format": 1, "entries": {"game_version": {"type": "string", "value": "1.0.0"}}})");
        const auto player = Bytes(dir / "player_playerprogress.data");
        engine::LogCapture log;
        {
            IoFaults::Arm(c.step, 1, c.error, c.sticky, "player_playerprogress.data");
            HeadlessGame game(Options());
            game.Frame();
            EXPECT_EQ(game.Game()->DifficultyLevel(), c.loads ? kPlayer.Level : 1);
            EXPECT_EQ(game.Game()->GetWallet().Balance(), c.loads ? kPlayer.Money : 0);
            // Storage works again from here, so if the file keeps its old bytes after the reload
            // below, it is because the game holds back from a file it could not read, not because
            // the write failed.
            IoFaults::Disarm();
            game.Game()->SetMoney(5);
            Reload(game);
        }
        if (c.loads) {
            EXPECT_EQ(ErrorsNaming(log, "player_playerprogress.data"), 0);
        } else {
            EXPECT_EQ(ErrorsNaming(log, "player_playerprogress.data"), 1);
            EXPECT_EQ(Bytes(dir / "player_playerprogress.data"), player);  // not written over all session
        }
        EXPECT_TRUE(FilesStartingWith("player_playerprogress.data.corrupt-").empty());
    }
}

TEST_F(PlayerData, OddFilesInPlaceOfPlayerDataAreRefusedWithoutBlocking) {
    for (const char* name : {"player_playerprogress.data", "preferences.json"}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        fs::remove(dir / name);
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);  // opening it for reading would wait for a writer
        engine::LogCapture log;
        {
            HeadlessGame game(Options());
            game.Frame();
            Reload(game);
            // With the pipe in place of the player record there is no saved progress to load, so
            // the values are compared in the preferences case alone.
            if (std::string(name) == "preferences.json") ExpectProgress(game, kPlayer, kRoots);
        }
        EXPECT_EQ(ErrorsNaming(log, name), 1);  // refused once; nothing then tries to write over it
        // A save ends with a rename, which would have replaced the pipe by a regular file; that it
        // is still a pipe shows none took place.
        EXPECT_TRUE(fs::is_fifo(dir / name));

        ::testing::internal::CaptureStderr();
        std::vector<std::string> args = {"rootward", "save", "dump", (dir / name).string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // The dump command must refuse the pipe as well and return 1. If it opened the pipe for
        // reading, the test would hang here.
        EXPECT_EQ(app::RunCommandLine(static_cast<int>(argv.size()), argv.data()), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, HasSubstr("not a regular file"));
    }
}

TEST_F(PlayerData, AFailedReReadKeepsTheSessionsProgressAndItsSaves) {
    struct Case {
        const char* what;
        IoFaults::Step step;
        int nth;  // the save's temporary is opened first, the file for reading second
        int error;
        bool sticky;
    };
    // The filter also matches the temporary, whose name begins with the record's name. That is why
    // the open to fail is number 2, while for reads it is number 1.
    const Case cases[] = {
        {"access denied once", IoFaults::Step::Open, 2, EACCES, false},
        {"a lasting I/O error", IoFaults::Step::Read, 1, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        engine::LogCapture log;
        HeadlessGame game(Options());
        game.Frame();
        game.Game()->SetMoney(777);
        // One sound save and re-read first, so that the session holds progress of its own, 777
        // coins, before reading starts to fail.
        Reload(game);
        IoFaults::Arm(c.step, c.nth, c.error, c.sticky, "player_playerprogress.data");
        Reload(game);  // saved, then read back in the next scene: the read fails
        EXPECT_EQ(ErrorsNaming(log, "Progress not saved"), 0);
        EXPECT_EQ(game.Game()->GetWallet().Balance(), 777);
        EXPECT_EQ(game.Game()->DifficultyLevel(), kPlayer.Level);
        EXPECT_EQ(ErrorsNaming(log, "player_playerprogress.data"), 1);
        game.Game()->SetMoney(888);
        // In the second case reads still fail here, but the fault is on the read step alone, so
        // the save of 888 goes through. Unlike after a failed first load, the game does write over
        // the file.
        Reload(game);  // and the session goes on saving
        IoFaults::Disarm();
        PlayerProgress saved;
        std::string error;
        ASSERT_TRUE(SaveSystem::Decode(Bytes(dir / "player_playerprogress.data"), saved, error)) << error;
        EXPECT_EQ(saved.Money, 888);
        EXPECT_EQ(saved.Level, kPlayer.Level);
        EXPECT_TRUE(FilesStartingWith("player_playerprogress.data.corrupt-").empty());
    }
}

TEST_F(PlayerData, AnUnfinishedChangeNeverReplacesTheSavesWithBytesTheGameDidNotWrite) {
    // Hides the fixture's member of the same name; in this test it is a file name inside the
    // folder.
    const std::string temp = "player_playerprogress.data.tmp-AbCdEf";
    const std::vector<std::uint8_t> junk{'j', 'u', 'n', 'k'};
    // A record that decodes without error. If the game took it over, the player would have 1 coin
    // at level 1 instead of 369 at level 6.
    const std::vector<std::uint8_t> other = SaveSystem::Encode(PlayerProgress{1, 1});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> planted;   // the temporary's bytes
        std::vector<std::uint8_t> recorded;  // what the journal says it holds
        bool journalIsAFolder = false;
    };
    // In the first case the journal matches the temporary, but the bytes are no save. In the
    // second the bytes are a valid save, but not the one recorded. In the third the journal cannot
    // be read as a file.
    const Case cases[] = {
        {"junk, recorded as it is", junk, junk},
        {"another record than the one recorded", other, junk},
        {"a journal that is a folder", other, other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteSaves();
        std::ofstream(dir / temp, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.planted.data()), static_cast<std::streamsize>(c.planted.size()));
        const fs::path journal = dir / "player_saves.pending";
        if (c.journalIsAFolder)
            fs::create_directories(journal / "inside");
        else
            WriteText(journal, engine::AtomicFile::JournalLine(temp, "player_playerprogress.data", c.recorded));
        engine::LogCapture log;
        HeadlessGame game(Options());
        game.Frame();
        ExpectProgress(game, kPlayer, kRoots);
        EXPECT_EQ(ErrorsNaming(log, "player_saves.pending"), 1);
        EXPECT_FALSE(fs::exists(dir / temp));
        EXPECT_FALSE(fs::exists(journal));
        // A journal that is a file is deleted, while the folder is moved aside under a new name
        // with its content.
        EXPECT_EQ(FilesStartingWith("player_saves.pending.corrupt-").size(), c.journalIsAFolder ? 1u : 0u);
        game.Game()->SetMoney(500);
        Reload(game);  // nothing blocks the next saves
        PlayerProgress saved;
        std::string error;
        ASSERT_TRUE(SaveSystem::Decode(Bytes(dir / "player_playerprogress.data"), saved, error)) << error;
        EXPECT_EQ(saved.Money, 500);
    }
}

TEST_F(PlayerData, ADataFolderThatIsAFileIsSaidOnce) {
    const fs::path file = dir / "not_a_folder";
    WriteText(file, "x");
    HeadlessGame::Options options = Options();
    options.dataDir = file;
    engine::LogCapture log;
    {
        HeadlessGame game(options);
        game.Frame();
        // A second scene has the same folder problem again, yet the error may appear only once in
        // the whole session.
        Reload(game);
    }
    EXPECT_EQ(ErrorsNaming(log, "Cannot create the data folder"), 1);
    EXPECT_EQ(ReadText(file), "x");
}

TEST_F(PlayerData, SavedValuesOutOfRangeKeepWhatWasPaid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Upgrades 0 and 1 are in range, 99 is above the maximum, -3 and 0 are below the lowest level,
    // and the best depth is not a number. The record still decodes, so the values are corrected
    // one by one.
    WriteSaves(kPlayer, RootProgress{nan, 2, {2, 1, 99, -3, 0}});
    engine::LogCapture log;
    HeadlessGame game(Options());
    game.Frame();
    const auto& blocks = game.Roots()->Blocks();
    // Taken from the game's content, so the test follows a change of the maximum. The two ASSERTs
    // below guard the premise that upgrade 2 has a limit and that 99 exceeds it.
    const int numberMax = blocks[2]->Config->MaxLevel;
    ASSERT_TRUE(blocks[2]->Config->IsLimited);
    ASSERT_LT(numberMax, 99);
    // 99 comes down to the maximum instead of falling back to 1, so the levels the player paid for
    // stay; -3 and 0 are raised to 1.
    const int expected[] = {2, 1, numberMax, 1, 1};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(blocks[i]->CurrentLevel(), expected[i]) << "upgrade " << i;
    EXPECT_EQ(game.Roots()->Stars(), 2);
    EXPECT_EQ(game.Roots()->BestDepth(), 0.0f);
    EXPECT_EQ(game.Game()->GetWallet().Balance(), kPlayer.Money);
    EXPECT_EQ(ErrorsNaming(log, "ParameterLevels[2] = 99"), 1);
    EXPECT_EQ(ErrorsNaming(log, "ParameterLevels[3] = -3"), 1);
    EXPECT_EQ(ErrorsNaming(log, "BestDepth nan"), 1);
    EXPECT_TRUE(FilesStartingWith("player_rootprogress.data.corrupt-").empty());
}

}  // namespace
}  // namespace rw::test
