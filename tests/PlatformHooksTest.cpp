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
#include <string>
#include <thread>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/AtomicFile.hpp"
#include "engine/DataFolder.hpp"
#include "engine/MainThreadQueue.hpp"
#include "engine/Preferences.hpp"
#include "engine/RealTimer.hpp"
#include "engine/StorageSync.hpp"
#include "game/PlayerProgress.hpp"
#include "game/RootProgress.hpp"
#include "game/SaveSystem.hpp"
#include "utils/PelnorAsync.hpp"

namespace fs = std::filesystem;

namespace {

int changes = 0;
void CountChange() { ++changes; }

class StorageSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataFolder::SetOverride(folder);
        changes = 0;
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

TEST_F(StorageSyncTest, EachCompletedChangeSyncsOnceAndFailuresDoNot) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    struct Case {
        const char* what;
        std::function<bool()> change;
        int syncs;
    };
    const std::vector<Case> cases{
        {"a new file", [&] { return engine::AtomicFile::Write(folder / "a.data", bytes).ok; }, 1},
        {"a replaced file", [&] { return engine::AtomicFile::Write(folder / "a.data", bytes).ok; }, 1},
        {"a write into a missing folder", [&] { return engine::AtomicFile::Write(folder / "no" / "a.data", bytes).ok; }, 0},
        {"a file moved aside", [&] { return engine::AtomicFile::MoveAside(folder / "a.data").ok; }, 1},
        {"a missing file moved aside", [&] { return engine::AtomicFile::MoveAside(folder / "a.data").ok; }, 0},
        {"a reading", [&] { return engine::AtomicFile::Read(folder / "a.data", 16).status == engine::AtomicFile::ReadStatus::Missing; }, 0},
    };
    for (const Case& c : cases) {
        changes = 0;
        EXPECT_TRUE(c.change() || c.syncs == 0) << c.what;
        EXPECT_EQ(changes, c.syncs) << c.what;
    }
}

TEST_F(StorageSyncTest, TheGamesSavesAndPreferencesSync) {
    rw::PlayerProgress player;
    player.Money = 120;
    player.Level = 3;
    ASSERT_TRUE(rw::SaveSystem::SaveData(player));
    EXPECT_EQ(changes, 1) << "the player's record";
    ASSERT_TRUE(rw::SaveSystem::SaveData(rw::RootProgress{}));
    EXPECT_EQ(changes, 2) << "the root's record";

    engine::Preferences::Open(folder / "preferences.json");
    engine::Preferences::SetInt("settings-soundEnabled", 0);
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(changes, 3) << "the preferences";
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(changes, 3) << "an unchanged store writes nothing, so nothing to sync";

    // A save file that cannot be read is set aside: that changes storage too.
    std::ofstream(folder / "player_playerprogress.data", std::ios::binary | std::ios::trunc) << "not a save";
    rw::PlayerProgress loaded;
    EXPECT_FALSE(rw::SaveSystem::TryLoadData(loaded));
    EXPECT_EQ(changes, 4);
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
