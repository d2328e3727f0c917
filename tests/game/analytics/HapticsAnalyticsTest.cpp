// The vibration switch in front of the haptics backend, and the analytics hooks with their sinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/storage/DataFolder.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/analytics/JsonLinesAnalyticsSink.hpp"
#include "game/analytics/RecordingAnalyticsSink.hpp"
#include "game/flow/VibrationManager.hpp"

namespace rw::test {
namespace {

using engine::HapticType;
using Entry = RecordingAnalyticsSink::Entry;
using Op = AnalyticsOperation;

// The tests compare the log with this array index by index, so its order is also the order in
// which the haptics are expected.
constexpr HapticType kAllTypes[] = {HapticType::Selection, HapticType::Success, HapticType::Warning,
                                    HapticType::LightImpact, HapticType::HeavyImpact};

class HapticsAnalyticsTest : public ::testing::Test {
protected:
    // The service and the manager are handed plain addresses of this fixture's members, so calls
    // made through the static hooks end up in recorders the test can read.
    void SetUp() override {
        engine::HapticsService::SetBackend(&haptics);
        AnalyticsManager::SetSink(&analytics);
    }
    // Runs before the members are destroyed, so neither static pointer is left aimed at a dead
    // recorder. The switch is static too and goes back to off for the next test.
    void TearDown() override {
        VibrationManager::IsVibrationEnabled = false;
        engine::HapticsService::SetBackend(nullptr);
        AnalyticsManager::SetSink(nullptr);
    }

    engine::RecordingHaptics haptics;
    RecordingAnalyticsSink analytics;
};

// ---- haptics ----

TEST_F(HapticsAnalyticsTest, SwitchedOffNoHapticPlays) {
    VibrationManager::IsVibrationEnabled = false;
    for (HapticType type : kAllTypes) VibrationManager::Haptic(type);
    // The plain vibration is called as well, since it has an entry point of its own that must obey
    // the same switch.
    VibrationManager::Vibrate(40, 128);
    EXPECT_TRUE(haptics.Log().empty());
}

TEST_F(HapticsAnalyticsTest, SwitchingOnTakesEffectForTheNextHaptic) {
    VibrationManager::IsVibrationEnabled = false;
    VibrationManager::Haptic(HapticType::Selection);
    VibrationManager::IsVibrationEnabled = true;
    for (HapticType type : kAllTypes) VibrationManager::Haptic(type);
    // A haptic asked for while switched off is dropped and not queued: the first Selection never
    // appears, so the log holds exactly one entry per type. The size is asserted first because the
    // loop indexes the log.
    ASSERT_EQ(haptics.Log().size(), std::size(kAllTypes));
    for (std::size_t i = 0; i < std::size(kAllTypes); ++i) {
        EXPECT_EQ(haptics.Log()[i].kind, engine::HapticLogEntry::Kind::Haptic);
        EXPECT_EQ(haptics.Log()[i].type, kAllTypes[i]) << i;
    }
    VibrationManager::IsVibrationEnabled = false;
    VibrationManager::Haptic(HapticType::Warning);
    EXPECT_EQ(haptics.Log().size(), std::size(kAllTypes));
}

TEST_F(HapticsAnalyticsTest, PlainVibrationIsAndroidOnly) {
    VibrationManager::IsVibrationEnabled = true;
    // The switch is on here, so on other platforms the empty log is due to the platform and not to
    // the setting.
    VibrationManager::Vibrate(40, 128);
#ifdef __ANDROID__
    ASSERT_EQ(haptics.Log().size(), 1u);
    EXPECT_EQ(haptics.Log()[0].milliseconds, 40);
#else
    EXPECT_TRUE(haptics.Log().empty());
#endif
}

TEST_F(HapticsAnalyticsTest, HapticsServiceFallsBackToItsRecordingBackend) {
    // Recording returns the current backend when that is a recorder. After the backend is set to
    // null it returns the service's own one, so callers always have a backend to play on.
    EXPECT_EQ(engine::HapticsService::Recording(), &haptics);
    engine::HapticsService::SetBackend(nullptr);
    engine::RecordingHaptics* fallback = engine::HapticsService::Recording();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, &haptics);
    EXPECT_EQ(&engine::HapticsService::Backend(), fallback);
}

// ---- analytics hooks ----

TEST_F(HapticsAnalyticsTest, LevelEndSendsTheAttributionFirstOnlyWhenCompleted) {
    AnalyticsManager::OnLevelStart(3);
    AnalyticsManager::OnLevelEnd(3, true);
    AnalyticsManager::OnLevelStart(4);
    AnalyticsManager::OnLevelEnd(4, false);
    // Five entries come from four calls, because the completed level adds an attribution just
    // before its end. The flag is true only on the LevelEnd entry; the attribution leaves it at
    // false.
    const std::vector<Entry> expected = {
        {Op::LevelStart, 3, false, ""}, {Op::LevelCompletedAttribution, 3, false, ""},
        {Op::LevelEnd, 3, true, ""},    {Op::LevelStart, 4, false, ""},
        {Op::LevelEnd, 4, false, ""},
    };
    EXPECT_EQ(analytics.Entries(), expected);
}

TEST_F(HapticsAnalyticsTest, EachUpgradeHookSendsItsName) {
    AnalyticsManager::OnUpgradeSpeed();
    AnalyticsManager::OnUpgradeSpeed();
    AnalyticsManager::OnUpgradeWater();
    AnalyticsManager::OnUpgradeNumber();
    AnalyticsManager::OnUpgradeLength();
    AnalyticsManager::OnUpgradeBonus();
    std::vector<std::string> names;
    for (const Entry& e : analytics.Entries()) {
        EXPECT_EQ(e.operation, Op::Upgrade);
        names.push_back(e.upgrade);
    }
    // Order and repeats are kept: two speed upgrades give two entries and are not merged.
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "speed", "water", "number", "length", "bonus"}));
}

// ---- the default sink: analytics.jsonl in the data folder ----

class HapticsAnalyticsFileTest : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_analytics_"};
    // Initialised from the folder above, so it has to stay declared after it; members are
    // initialised in order of declaration.
    std::filesystem::path dir = temp.Path();

    void SetUp() override {
        engine::DataFolder::SetOverride(dir);
        // A null sink selects the default one, which writes to the data folder. The override above
        // points that folder at the temporary one, so no test touches real player data.
        AnalyticsManager::SetSink(nullptr);
    }
    void TearDown() override { engine::DataFolder::ClearOverride(); }

    std::filesystem::path File() const { return dir / "analytics.jsonl"; }

    // Opens the file anew on each call, so it sees only what the sink has already written out. A
    // last line without a line break is returned too, which lets a torn line be counted.
    std::vector<std::string> Lines() const {
        std::ifstream in(File());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(HapticsAnalyticsFileTest, EveryNotificationIsOneParseableLine) {
    EXPECT_EQ(JsonLinesAnalyticsSink::FilePath(), File());
    AnalyticsManager::OnLevelStart(2);
    AnalyticsManager::OnUpgradeBonus();
    AnalyticsManager::OnLevelEnd(2, true);

    const auto lines = Lines();
    // Three hooks give four lines, because the completed level writes its attribution as well.
    ASSERT_EQ(lines.size(), 4u);
    const std::regex isoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    std::vector<nlohmann::json> parsed;
    for (const std::string& line : lines) {
        parsed.push_back(nlohmann::json::parse(line));
        EXPECT_TRUE(std::regex_match(parsed.back()["time"].get<std::string>(), isoUtc)) << line;
    }
    EXPECT_EQ(parsed[0]["operation"], "LevelStart");
    EXPECT_EQ(parsed[0]["level"], 2);
    EXPECT_EQ(parsed[1]["operation"], "Upgrade");
    EXPECT_EQ(parsed[1]["name"], "bonus");
    EXPECT_EQ(parsed[2]["operation"], "LevelCompletedAttribution");
    EXPECT_EQ(parsed[2]["level"], 2);
    EXPECT_EQ(parsed[3]["operation"], "LevelEnd");
    EXPECT_EQ(parsed[3]["completed"], true);
    // Checked on the raw text, because the parsed object sorts its keys and no longer shows their
    // order in the file. Searching backwards from position 0 can match only at the start of the
    // line.
    EXPECT_EQ(lines[0].rfind("{\"time\":", 0), 0u) << "time comes first";
}

TEST_F(HapticsAnalyticsFileTest, AppendsToWhatIsThereAndClosesALineLeftUnfinished) {
    AnalyticsManager::OnLevelStart(1);
    { std::ofstream(File(), std::ios::app) << R"({"time":"2024-01-01T00:00:00.000Z","oper)"; }  // a crash mid-line
    AnalyticsManager::OnLevelStart(5);

    const auto lines = Lines();
    // The sink has to end the torn line before it writes its own. Otherwise the new entry would be
    // glued to the fragment, giving two lines and losing level 5 as well.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], 1);
    // Unlike parse, accept reports broken JSON by returning false and does not throw.
    EXPECT_FALSE(nlohmann::json::accept(lines[1]));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], 5);
}

TEST_F(HapticsAnalyticsFileTest, UpgradeNamesAreEscaped) {
    JsonLinesAnalyticsSink sink;
    // The sink is called directly because the upgrade hooks take no name. The line break has to be
    // escaped to keep the entry on one line, and the byte FF, which is not valid UTF-8, is
    // replaced by U+FFFD, the bytes EF BF BD.
    sink.Upgrade("a \"quoted\"\nname \xff");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "a \"quoted\"\nname \xEF\xBF\xBD");
}

TEST_F(HapticsAnalyticsFileTest, AnUnwritableFileIsLoggedAndTheGameGoesOn) {
    // A folder of that name makes opening the file for writing fail on any platform, without
    // relying on permissions.
    std::filesystem::create_directories(File());  // a folder where the file should be
    engine::LogCapture log;
    AnalyticsManager::OnLevelStart(1);
    // The failure ends as one logged error that names the file, and nothing is thrown to the
    // caller of the hook.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("analytics.jsonl"));
}

}  // namespace
}  // namespace rw::test
