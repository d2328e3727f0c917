/*
 * Checks the money and cost arithmetic of the game's configuration and the loading of its level
 * table. The first tests build their data in memory and need no files; those on the fixture write
 * JSON into a temporary content root and read it back through the shared TemplateLibrary, which is
 * cleared around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.hpp"
#include "engine/Content.hpp"
#include "engine/TemplateLibrary.hpp"
#include "game/GameComponents.hpp"
#include "game/GameConfig.hpp"
#include "game/Level.hpp"
#include "game/UpgradeParameter.hpp"
#include "tests/EngineHarness.hpp"

namespace rw::test {
namespace {

// Each row has an empty level and one upgrade, so such a config serves only row lookup and money
// sums; its levels cannot be instantiated.
GameConfig TableConfig(std::initializer_list<float> moneyPerLevel, float moneyForLevel) {
    auto set = std::make_shared<LevelsSet>();
    for (float m : moneyPerLevel) set->Levels.push_back(LevelConfigPair{{}, 1, m});
    GameConfig c;
    c.LevelsSet = set;
    c.MoneyForLevel = moneyForLevel;
    return c;
}

// Levels count from 1 and rows from 0: with three rows, level 4 is back at row 0 and level 6 at
// row 2. Addresses are compared, so a copied row would fail.
TEST(GameConfig, LevelRowsWrapAround) {
    const GameConfig c = TableConfig({2, 3, 1.5f}, 10);
    EXPECT_EQ(&c.GetLevelConfig(4), &c.GetLevelConfig(1));
    EXPECT_EQ(&c.GetLevelConfig(6), &c.GetLevelConfig(3));
    EXPECT_EQ(&c.GetLevelConfig(1), &c.LevelsSet->Levels[0]);
}

// A row's factor applies from the next level on: level 3 is 10 * 2 * 3 = 60, level 4 is 60 * 1.5 =
// 90, and level 5 wraps to the first factor, 90 * 2 = 180. Level 1 has no row before it, so the 7
// leaves 42 unchanged.
TEST(GameConfig, LevelMoneyMultipliesTheRowsBeforeTheLevel) {
    const GameConfig c = TableConfig({2, 3, 1.5f}, 10);
    const std::pair<int, float> cases[] = {{1, 10}, {2, 20}, {3, 60}, {4, 90}, {5, 180}};
    for (auto [level, money] : cases) EXPECT_FLOAT_EQ(c.GetMoneyForLevel(level), money) << level;
    EXPECT_FLOAT_EQ(TableConfig({7}, 42).GetMoneyForLevel(1), 42.0f);
}

// Element n is n - 1 steps from the start value: for n = 4, 10 + 3 * 5 = 25 and 10 * 2 * 2 * 2 =
// 80.
TEST(GameConfig, ProgressionElements) {
    ProgressionData arithmetic{ProgressionType::Arithmetic, 5, 0};
    ProgressionData geometric{ProgressionType::Geometric, 0, 2};
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 1), 10);
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 1), 10);
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 4), 25);
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 4), 80);
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 0), 5);   // below 1 the formula runs backwards
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 0), 5);
    GameConfig c = TableConfig({1}, 1);
    c.LevelCompleteBonus = 10;
    c.LevelCompleteBonusProgression = arithmetic;
    EXPECT_FLOAT_EQ(c.GetLevelCompleteBonus(4), 25);
}

// The message depends on IsLimited: only a limited parameter has an upper bound to name. FAIL
// leaves the test at once, so a call that doesn't throw cannot pass unnoticed.
TEST(GameConfig, UpgradeLevelRangeErrorText) {
    UpgradeParameter p;
    p.IsLimited = true;
    p.MaxLevel = 6;
    p._startCost = 1234;
    p._costProgression = {ProgressionType::Geometric, 0, 2};
    try {
        p.GetLevel(7);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid level '7'. Must be in range [2, 6]");
    }
    p.IsLimited = false;
    try {
        p.GetLevelValue(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid level '0'. Must be more than 1");
    }
    EXPECT_EQ(p.GetLevel(2).Cost, 1250);  // the start cost rounded up to its currency step
    // One step of ratio 2 gives twice the rounded 1250; the unrounded 1234 would give 2468.
    EXPECT_EQ(p.GetLevel(3).Cost, 2500);
}

class ConfigFiles : public ::testing::Test {
protected:
    // Must stay declared before dir, which is initialised from its path.
    app::TemporaryFolder temp{"rw_config_"};
    std::filesystem::path dir = temp.Path();
    void SetUp() override {
        RegisterAllComponents();
        std::filesystem::create_directories(dir / "c");
        engine::Content::SetRoot(dir);
        engine::TemplateLibrary::Instance().Clear();
        Write("c/level.json", R"({"name": "L", "components": [{"type": "Level", "settings":
            {"_leftBound": "Left", "_rightBound": "Right", "_finishDepth": "Finish"}}],
            "children": [{"name": "Left", "position": [-4, 0, 0]}, {"name": "Right", "position": [4, 0, 0]},
                         {"name": "Finish", "position": [0, -30, 0]}]})");
    }
    void TearDown() override {
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a loader opens the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Returns the loader's message for a table. The library is cleared because every case reuses
    // the same path. A table that loads yields no text, so the caller's search for a message
    // fails.
    std::string Error(const std::string& levels) {
        Write("c/levels.json", levels);
        engine::TemplateLibrary::Instance().Clear();
        try {
            engine::TemplateLibrary::Instance().Asset<LevelsSet>("c/levels.json");
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ConfigFiles, LevelTableLoadsAndLevelsMeasureThemselves) {
    Write("c/levels.json", R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 2, "moneyPerLevel": 1.5}]})");
    auto set = engine::TemplateLibrary::Instance().Asset<LevelsSet>("c/levels.json");
    ASSERT_EQ(set->Levels.size(), 1u);
    EngineHarness h;
    // The measurements are read straight after instantiation, with no frame run between. The
    // Finish child at y = -30 gives a positive depth of 30.
    auto* env = h.Scene().Instantiate(*set->Levels[0].level.prototype);
    auto* level = env->GetComponent<Level>();
    EXPECT_FLOAT_EQ(level->Depth(), 30.0f);
    EXPECT_FLOAT_EQ(level->HorizontalBounds()->Min, -4.0f);
    EXPECT_FLOAT_EQ(level->HorizontalBounds()->Max, 4.0f);
}

// Each table has a single fault, so the expected message doesn't depend on the order of the
// checks.
TEST_F(ConfigFiles, BadTablesAreRefusedNamingFileAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Levels": []})", "c/levels.json: Levels: the level table needs at least one row"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": -1, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].upgradesPerLevel: must not be negative"},
        {R"({"Levels": [{"level": "c/level.json", "moneyPerLevel": 1}]})", "c/levels.json: Levels[0].upgradesPerLevel: missing"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 1, "moneyPerLevel": "x"}]})",
         "c/levels.json: Levels[0].moneyPerLevel: expected a number"},
        {R"({"Levels": [{"level": 3, "upgradesPerLevel": 1, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].level: expected a template path"},
    };
    for (auto [json, expected] : cases) {
        const std::string error = Error(json);
        // A substring search leaves the loader free to put more text around the file, field and
        // reason.
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rw::test
