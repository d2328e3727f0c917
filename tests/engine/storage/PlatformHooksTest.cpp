// The two places where the browser platform plugs in beneath the game.
// Storage sync: every completed change of player data must reach the listener (the browser copies the
// data folder to IndexedDB on it), once per change, and a failed change must not: a sync after a
// failure would be harmless, but a missing one loses the save on the next reload.
// Real-time waits: whatever timer the platform supplies, the game's actions still run on the main
// thread at the start of a frame, never from inside the timer's callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/RealTimer.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/storage/StorageSync.hpp"
#include "game/saves/PlayerProgress.hpp"
#include "game/saves/RootProgress.hpp"
#include "game/saves/SaveSystem.hpp"
#include "utils/PelnorAsync.hpp"

namespace fs = std::filesystem;

namespace {

int changes = 0;
fs::path watched;
std::map<std::string, std::string> lastSynced;  // the folder as the last sync saw it
bool syncedTemporary = false;                   // some sync saw a temporary file in the folder

/// Every file of `folder` by name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

void CountChange() {
    ++changes;
    lastSynced = Snapshot(watched);
    for (const auto& [name, bytes] : lastSynced)
        syncedTemporary = syncedTemporary || name.find(".tmp-") != std::string::npos;
}

class StorageSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataFolder::SetOverride(folder);
        watched = folder;
        changes = 0;
        syncedTemporary = false;
        lastSynced.clear();
        engine::StorageSync::SetListener(CountChange);
    }
    void TearDown() override {
        engine::StorageSync::SetListener(nullptr);
        engine::Preferences::Close();
        engine::DataFolder::ClearOverride();
    }
    rw::app::TemporaryFolder temp{"rootward-storage-sync-"};
    fs::path folder = temp.Path();
};

// A sync copies the whole folder as it is then: what matters is that one runs after the last step of
// every completed change, so the stored copy ends up as the folder is.
TEST_F(StorageSyncTest, EveryCompletedChangeEndsWithASyncOfTheFinalFilesAndFailuresSyncNothing) {
    const std::vector<std::uint8_t> one{1, 2, 3};
    const std::vector<std::uint8_t> two{4, 5};
    const engine::AtomicFile::FileBytes both[] = {{folder / "a.data", two}, {folder / "b.data", one}};
    const fs::path journal = folder / "pending";
    struct Case {
        const char* what;
        std::function<bool()> change;
        bool changes;
    };
    const std::vector<Case> cases{
        {"a new file", [&] { return engine::AtomicFile::Write(folder / "a.data", one).ok; }, true},
        {"a replaced file", [&] { return engine::AtomicFile::Write(folder / "a.data", two).ok; }, true},
        {"two files replaced together", [&] { return engine::AtomicFile::WriteTogether(both, journal).ok; }, true},
        {"a write into a missing folder", [&] { return !engine::AtomicFile::Write(folder / "no" / "a.data", one).ok; },
         false},
        {"a file moved aside", [&] { return engine::AtomicFile::MoveAside(folder / "a.data").ok; }, true},
        {"a missing file moved aside", [&] { return !engine::AtomicFile::MoveAside(folder / "a.data").ok; }, false},
        {"a reading", [&] { return engine::AtomicFile::Read(folder / "b.data", 16).Ok(); }, false},
    };
    for (const Case& c : cases) {
        changes = 0;
        syncedTemporary = false;
        ASSERT_TRUE(c.change()) << c.what;
        // A sync that lists a temporary fails to read it once it is renamed: one sync, at the end.
        EXPECT_FALSE(syncedTemporary) << c.what << ": a sync started while temporaries existed";
        if (c.changes) {
            EXPECT_EQ(changes, 1) << c.what;
            EXPECT_EQ(lastSynced, Snapshot(folder)) << c.what << ": the last sync saw the finished change";
        } else {
            EXPECT_EQ(changes, 0) << c.what;
        }
    }
}

TEST_F(StorageSyncTest, AChangeFinishedAtStartIsSynced) {
    // A change cut short after its journal was written: the next start renames the rest into place.
    const std::vector<std::uint8_t> bytes{7, 7};
    const engine::AtomicFile::FileBytes files[] = {{folder / "a.data", bytes}};
    ASSERT_TRUE(engine::AtomicFile::WriteTogether(files, folder / "pending").ok);
    const std::string temp = "a.data.tmp-cutxyz";
    std::ofstream(folder / temp, std::ios::binary) << "new";
    std::ofstream(folder / "pending", std::ios::binary)
        << engine::AtomicFile::JournalLine(temp, "a.data", std::vector<std::uint8_t>{'n', 'e', 'w'});
    changes = 0;
    std::string error;
    const fs::path targets[] = {folder / "a.data"};
    ASSERT_TRUE(engine::AtomicFile::CompletePending(folder / "pending", targets, error)) << error;
    EXPECT_GE(changes, 1);
    EXPECT_EQ(lastSynced, Snapshot(folder));
    EXPECT_EQ(lastSynced.at("a.data"), "new");
}

TEST_F(StorageSyncTest, TheGamesSavesAndPreferencesSync) {
    rw::PlayerProgress player;
    player.Money = 120;
    player.Level = 3;
    ASSERT_TRUE(rw::SaveSystem::SaveData(player));
    EXPECT_EQ(lastSynced, Snapshot(folder)) << "the player's record";
    ASSERT_TRUE(rw::SaveSystem::SaveData(rw::RootProgress{}));
    EXPECT_EQ(lastSynced, Snapshot(folder)) << "the root's record";
    EXPECT_EQ(lastSynced.count("player_playerprogress.data") + lastSynced.count("player_rootprogress.data"), 2u);

    engine::Preferences::Open(folder / "preferences.json");
    engine::Preferences::SetInt("settings-soundEnabled", 0);
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(lastSynced, Snapshot(folder)) << "the preferences";
    EXPECT_EQ(lastSynced.count("preferences.json"), 1u);
    const int before = changes;
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(changes, before) << "an unchanged store writes nothing, so nothing to sync";

    // A save file that cannot be read is set aside: that changes storage too.
    std::ofstream(folder / "player_playerprogress.data", std::ios::binary | std::ios::trunc) << "not a save";
    rw::SaveSystem::ResetForTests();  // a new session, without a copy of its own to go on from
    rw::PlayerProgress loaded;
    EXPECT_FALSE(rw::SaveSystem::TryLoadData(loaded));
    EXPECT_EQ(lastSynced, Snapshot(folder)) << "the bad file kept aside";
}

struct PendingWait {
    int milliseconds;
    std::function<void()> done;
};
std::vector<PendingWait> waits;
void RecordWait(int milliseconds, std::function<void()> done) { waits.push_back({milliseconds, std::move(done)}); }

TEST(RealTimerTest, APlatformTimerStillRunsTheActionsOnTheMainThreadQueue) {
    engine::MainThreadQueue::Drain();
    waits.clear();
    engine::RealTimer::SetBackend(RecordWait);
    int ran = 0;
    auto op = rw::PelnorAsync::DoAfterSeconds(0.25f, {[&] { ++ran; }, [&] { ran += 10; }});
    auto truncated = rw::PelnorAsync::DoAfterSeconds(0.0009f, {[&] { ran += 100; }});
    engine::RealTimer::SetBackend(nullptr);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].milliseconds, 250);
    EXPECT_EQ(waits[1].milliseconds, 0) << "whole milliseconds, truncated";

    waits[0].done();  // the timer fires between frames
    EXPECT_EQ(ran, 0) << "the actions wait for the main thread's next frame";
    EXPECT_FALSE(op->done);
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(ran, 11);
    EXPECT_TRUE(op->done);
    EXPECT_FALSE(truncated->done) << "its timer has not fired";
    waits[1].done();
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(ran, 111);
    EXPECT_TRUE(truncated->done);
}

TEST(RealTimerTest, WithoutAPlatformTimerAThreadWaits) {
    engine::MainThreadQueue::Drain();
    std::atomic<bool> fired{false};
    const auto start = std::chrono::steady_clock::now();
    engine::RealTimer::After(20, [&] { fired = true; });
    while (!fired && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) std::this_thread::yield();
    EXPECT_TRUE(fired);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
