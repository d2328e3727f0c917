/*
 * Checks the level table, the money and bonus formulas, and the refusal of bad content with a
 * message that names the file and the field. The formula tests use configurations built in memory,
 * while the loading tests go from small files in a temporary folder, through the shipped
 * configuration with one field replaced, to the real game binary started on an altered copy of the
 * content. The content root and the template library are shared by the whole process, so the
 * fixture that redirects them also puts them back. Errors are compared as text, because the
 * wording and the path are what a content author gets to see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "game/economy/UpgradeParameter.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/level/GroundLayer.hpp"
#include "game/level/Level.hpp"
#include "tests/support/EngineHarness.hpp"
#include "tests/support/GameBinary.hpp"
#include "utils/SoundConfig.hpp"

namespace rw::test {
namespace {

// Makes one row per multiplier, each with an empty level template and one expected upgrade. Such a
// table serves for row lookup and money only; there is no level in it to instantiate. The
// configuration shares ownership of the table, so returning it by value keeps the rows alive.
GameConfig TableConfig(std::initializer_list<float> moneyPerLevel, float moneyForLevel) {
    auto set = std::make_shared<LevelsSet>();
    for (float m : moneyPerLevel) set->Levels.push_back(LevelConfigPair{{}, 1, m});
    GameConfig c;
    c.LevelsSet = set;
    c.MoneyForLevel = moneyForLevel;
    return c;
}

// Level numbers start at 1, so with three rows level 4 is back at the first and level 6 at the
// third. Comparing addresses shows that the lookup hands out the table's own row and not a copy.
TEST(GameConfig, LevelRowsWrapAround) {
    const GameConfig c = TableConfig({2, 3, 1.5f}, 10);
    EXPECT_EQ(&c.GetLevelConfig(4), &c.GetLevelConfig(1));
    EXPECT_EQ(&c.GetLevelConfig(6), &c.GetLevelConfig(3));
    EXPECT_EQ(&c.GetLevelConfig(1), &c.LevelsSet->Levels[0]);
}

// A row's multiplier counts from the level after it: level 1 pays the plain 10, level 2 pays 10*2
// = 20, level 3 pays 20*3 = 60 and level 4 pays 60*1.5 = 90. Level 5 comes after the wrapped first
// row, so it doubles again to 180. With a single row of 7, level 1 still pays 42, untouched by its
// own row.
TEST(GameConfig, LevelMoneyMultipliesTheRowsBeforeTheLevel) {
    const GameConfig c = TableConfig({2, 3, 1.5f}, 10);
    const std::pair<int, float> cases[] = {{1, 10}, {2, 20}, {3, 60}, {4, 90}, {5, 180}};
    for (auto [level, money] : cases) EXPECT_FLOAT_EQ(c.GetMoneyForLevel(level), money) << level;
    EXPECT_FLOAT_EQ(TableConfig({7}, 42).GetMoneyForLevel(1), 42.0f);
}

// Element n takes n - 1 steps from the first: 10 + 5*3 = 25 and 10*2*2*2 = 80 for n = 4. Element 0
// takes one step back, 10 - 5 and 10 / 2, which is why both give 5. The level bonus uses the same
// formula with the level as n.
TEST(GameConfig, ProgressionElements) {
    ProgressionData arithmetic{ProgressionType::Arithmetic, 5, 0};
    ProgressionData geometric{ProgressionType::Geometric, 0, 2};
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 1), 10);
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 1), 10);
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 4), 25);
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 4), 80);
    EXPECT_FLOAT_EQ(arithmetic.GetElement(10, 0), 5);  // below 1 the formula runs backwards
    EXPECT_FLOAT_EQ(geometric.GetElement(10, 0), 5);
    GameConfig c = TableConfig({1}, 1);
    c.LevelCompleteBonus = 10;
    c.LevelCompleteBonusProgression = arithmetic;
    EXPECT_FLOAT_EQ(c.GetLevelCompleteBonus(4), 25);
}

// GetLevel describes an upgrade to buy, so its range starts at 2, and level 2 costs the rounded
// start cost. Taking the limit away drops the upper bound, but a value for level 0 is still
// refused.
TEST(GameConfig, UpgradeLevelRangeErrorText) {
    UpgradeParameter p;
    p.IsLimited = true;
    p.MaxLevel = 6;
    p._startCost = 1234;
    p._costProgression = {ProgressionType::Geometric, 0, 2};
    try {
        p.GetLevel(7);
        // Reached only when nothing was thrown; without it the catch block would be skipped and
        // the test would pass unnoticed.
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
    EXPECT_EQ(p.GetLevel(3).Cost, 2500);
}

// Gives each test a content root of its own in a temporary folder, holding one level template that
// the tables written by the tests can refer to.
class ConfigFiles : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_config_"};
    // Initialised from temp, so it has to stay declared after it.
    std::filesystem::path dir = temp.Path();
    void SetUp() override {
        // The template below names its component by the type name Level, which has to be
        // registered before the template can be loaded.
        RegisterAllComponents();
        std::filesystem::create_directories(dir / "c");
        engine::Content::SetRoot(dir);
        // The library keeps loaded assets by path, so anything read under another root has to go
        // before the same paths are used here.
        engine::TemplateLibrary::Instance().Clear();
        Write("c/level.json", R"({"name": "L", "components": [{"type": "Level", "settings":
            {"_leftBound": "Left", "_rightBound": "Right", "_finishDepth": "Finish"}}],
            "children": [{"name": "Left", "position": [-4, 0, 0]}, {"name": "Right", "position": [4, 0, 0]},
                         {"name": "Finish", "position": [0, -30, 0]}]})");
    }
    // The tests further down read config/game.json without setting a root, so neither this folder
    // nor assets loaded from it may linger once the test is over.
    void TearDown() override {
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it. The folder must already exist, as opening a file does not create
    // one.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string Error(const std::string& levels) {
        Write("c/levels.json", levels);
        // Each case reuses the same path; without clearing, a table loaded earlier could be
        // returned in place of the new text.
        engine::TemplateLibrary::Instance().Clear();
        try {
            engine::TemplateLibrary::Instance().Asset<LevelsSet>("c/levels.json");
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

// The bounds come from the x of the Left and Right children, and the depth is the distance down to
// Finish, so a position of -30 measures as 30.
TEST_F(ConfigFiles, LevelTableLoadsAndLevelsMeasureThemselves) {
    Write("c/levels.json", R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 2, "moneyPerLevel": 1.5}]})");
    auto set = engine::TemplateLibrary::Instance().Asset<LevelsSet>("c/levels.json");
    ASSERT_EQ(set->Levels.size(), 1u);
    EngineHarness h;
    auto* env = h.Scene().Instantiate(*set->Levels[0].level.prototype);
    auto* level = env->GetComponent<Level>();
    EXPECT_FLOAT_EQ(level->Depth(), 30.0f);
    EXPECT_FLOAT_EQ(level->HorizontalBounds()->Min, -4.0f);
    EXPECT_FLOAT_EQ(level->HorizontalBounds()->Max, 4.0f);
}

// The messages carry the row index as well as the field, since a table repeats the same fields in
// each row. A missing upgradesPerLevel is an error and does not fall back to a default. The last
// case shows that a number too large to parse is refused even under a key the table does not use.
TEST_F(ConfigFiles, BadTablesAreRefusedNamingFileAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Levels": []})", "c/levels.json: Levels: the level table needs at least one row"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": -1, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].upgradesPerLevel: must not be negative"},
        {R"({"Levels": [{"level": "c/level.json", "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].upgradesPerLevel: missing"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 1, "moneyPerLevel": "x"}]})",
         "c/levels.json: Levels[0].moneyPerLevel: expected a number"},
        {R"({"Levels": [{"level": 3, "upgradesPerLevel": 1, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].level: expected a template path"},
        // Numbers beyond what a double holds, absurd but finite ones, and numbers of the wrong kind.
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 1, "moneyPerLevel": 1}, {"level": "c/level.json",
            "upgradesPerLevel": 1, "moneyPerLevel": 1e400}]})",
         "c/levels.json: Levels[1].moneyPerLevel: not valid JSON: [json.exception.out_of_range.406] number overflow "
         "parsing '1e400'"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 1, "moneyPerLevel": -1e300}]})",
         "c/levels.json: Levels[0].moneyPerLevel: number out of range, found -1e+300"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 99999999999, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].upgradesPerLevel: integer out of range, found 99999999999"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 2.5, "moneyPerLevel": 1}]})",
         "c/levels.json: Levels[0].upgradesPerLevel: expected an integer, found a number 2.5"},
        {R"({"Levels": [{"level": "c/level.json", "upgradesPerLevel": 1, "moneyPerLevel": 1}], "x": [1, [2, 1e999]]})",
         "c/levels.json: x[1][1]: not valid JSON"},
    };
    for (auto [json, expected] : cases) {
        const std::string error = Error(json);
        // A substring match lets a case give just the telling part of a longer message.
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

/// The error of loading the game's own configuration with one field replaced, or "" when it loads.
std::string ConfigError(const std::string& field, const engine::Json& value) {
    // Read afresh on each call, so a value replaced for one case does not carry over into the
    // next.
    engine::Json json = engine::Content::ReadJson("config/game.json");
    engine::Json* node = &json;
    std::string rest = field;
    // Each dot goes one object deeper: for RootConfig.SubrootSpeed the node moves to RootConfig
    // and rest becomes SubrootSpeed. Following a pointer and not a copy makes the final assignment
    // change json itself.
    for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        node = &(*node)[rest.substr(0, dot)];
        rest = rest.substr(dot + 1);
    }
    (*node)[rest] = value;
    const engine::LoadContext ctx("config/game.json", nullptr);
    try {
        GameConfig config;
        engine::RecordSchema<GameConfig>().Load(config, json, ctx, "");
        // Loading and validating share one try block, so a refusal by either becomes the returned
        // text.
        config.Validate(ctx);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(GameConfig, ValuesThatMakeTheGameUnplayableAreRefusedNamingTheField) {
    RegisterAllComponents();
    EXPECT_EQ(ConfigError("MaxStars", 3), "");  // the shipped values load
    // A value replaces the whole field, so a range is always given with both ends. Limits differ
    // by field: RootSpeed may have a minimum of 0 but not a maximum of 0, while PoisonActingTime
    // is refused only below 0 and SubrootSpeed already at 0.
    const struct {
        const char* field;
        engine::Json value;
        const char* error;
    } cases[] = {
        {"RootSpeed", {{"Min", -1}, {"Max", 6}}, "config/game.json: RootSpeed.Min: must not be negative, found -1"},
        {"RootSpeed", {{"Min", 5}, {"Max", 2}}, "config/game.json: RootSpeed: Min 5 exceeds Max 2"},
        {"RootSpeed", {{"Min", 0}, {"Max", 0}}, "config/game.json: RootSpeed.Max: must be positive, found 0"},
        {"RootConfig.BranchLengthCoef",
         {{"Min", 1.5}, {"Max", 0.5}},
         "config/game.json: RootConfig.BranchLengthCoef: Min 1.5 exceeds Max 0.5"},
        {"RootConfig.BranchingDistanceCoef",
         {{"Min", -0.5}, {"Max", 1}},
         "config/game.json: RootConfig.BranchingDistanceCoef.Min: must not be negative, found -0.5"},
        {"RootConfig.PoisonActingTime", -2, "config/game.json: RootConfig.PoisonActingTime: must not be negative"},
        {"RootConfig.SubrootSpeed", -1, "config/game.json: RootConfig.SubrootSpeed: must be positive"},
        // Speeds that must make progress: the walk back up the root, found water, side roots.
        {"RootConfig.FillingUpSpeed", 0, "config/game.json: RootConfig.FillingUpSpeed: must be positive"},
        {"RootConfig.WaterAddingPerSecond", 0, "config/game.json: RootConfig.WaterAddingPerSecond: must be positive"},
        {"RootConfig.SubrootSpeed", 0, "config/game.json: RootConfig.SubrootSpeed: must be positive"},
        {"RootSpeed",
         {{"Min", 1}, {"Max", 1e300}},
         "config/game.json: RootSpeed.Max: number out of range, found 1e+300 (content numbers stay within -1e6..1e6)"},
        {"RootConfig.StartWaterAmount", "10.5",
         "config/game.json: RootConfig.StartWaterAmount: expected a number, found a string \"10.5\""},
        {"RootSpeed",
         {{"Min", "0.5"}, {"Max", 4}},
         "config/game.json: RootSpeed.Min: expected a number, found a string"},
        {"MaxStars", 3e12, "config/game.json: MaxStars: expected an integer, found a number"},
        {"RootConfig.MinWaitTimeForFillingUp", -0.1,
         "config/game.json: RootConfig.MinWaitTimeForFillingUp: must not be negative"},
        {"MinWaterLoss", -1, "config/game.json: MinWaterLoss: must not be negative"},
        // A progression's type is written by name; its old number, or a name it does not have, is refused.
        {"LevelCompleteBonusProgression.Type", 1,
         "config/game.json: LevelCompleteBonusProgression.Type: expected a name, found an integer"},
        {"LevelCompleteBonusProgression.Type", "geometric",
         "config/game.json: LevelCompleteBonusProgression.Type: unknown value 'geometric' (expected one of "
         "Arithmetic, Geometric)"},
    };
    for (const auto& c : cases) {
        const std::string error = ConfigError(c.field, c.value);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The message must begin with the file and field, but may go on with the value
        // found.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.field << ": " << error;
    }
}

TEST(GameConfig, RecordsInsideComponentsCheckThemselvesWithTheirPath) {
    const engine::LoadContext ctx("levels/level_01.json", nullptr);
    // Generic over the target, so one helper loads both layers and sounds with the codec of their
    // vector type. The path is passed in as fixed text, which is why the sound errors also begin
    // with _layers.
    auto error = [&](auto& target, const engine::Json& json) -> std::string {
        try {
            engine::FieldCodec<std::decay_t<decltype(target)>>::Load(json, target, ctx, "_layers");
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    };
    std::vector<GroundLayer> layers;
    // A layer speed of 0 is accepted and only a negative one is refused; the lowest pitch of a
    // sound, checked below, must be above 0.
    EXPECT_EQ(error(layers, engine::Json::parse(R"([{"Depth": 0, "Speed": 1}, {"Depth": 0.5, "Speed": 0}])")), "");
    EXPECT_EQ(error(layers, engine::Json::parse(R"([{"Depth": 0, "Speed": 1}, {"Depth": 0.5, "Speed": -0.5}])"))
                  .rfind("levels/level_01.json: _layers[1].Speed: must not be negative", 0),
              0u);
    std::vector<Sound> sounds;
    const auto sound = [](const char* pitch) {
        return engine::Json::parse(std::string(R"([{"name": "tap", "volume": 1, "clip": null, "pitchRange": )") +
                                   pitch + "}]");
    };
    EXPECT_EQ(error(sounds, sound(R"({"Min": 1.1, "Max": 0.9})")),
              "levels/level_01.json: _layers[0].pitchRange: Min exceeds Max");
    EXPECT_EQ(error(sounds, sound(R"({"Min": 0, "Max": 1})")),
              "levels/level_01.json: _layers[0].pitchRange.Min: must be positive");
}

/// The game binary started on a copy of the content in which the value after the first `key` in `file`
/// (a number, a string or an array) is replaced by `value`: its exit status and its output.
std::pair<int, std::string> StartOnContent(const std::string& file, const std::string& key, const std::string& value) {
    const app::TemporaryFolder temp("rw_content_");
    const std::filesystem::path content = temp.Path() / "content";
    std::filesystem::copy(ROOTWARD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::string text = ReadText(content / file);
    // The key includes the quotes, the colon and the space, so the character after it is the first
    // of the value. Only the first match in the file is replaced, which decides the field a
    // repeated key such as Type stands for.
    const auto at = text.find(key);
    // Without this, a key renamed in the content would leave the file as it was; the status -1
    // matches no expected exit status, so the case fails with the reason.
    if (at == std::string::npos) return {-1, key + " is not in " + file};
    const std::size_t start = at + key.size();
    const char open = text[start];  // arrays and objects of the shipped files hold no nested ones here
    // The end lies just past the closing bracket of an array or object. For a plain value it is
    // the comma, brace or line end that follows, which stays in place: in "MaxStars": 3, only the
    // 3 is replaced. A string containing one of those characters would be cut short.
    const std::size_t end = open == '['   ? text.find(']', start) + 1
                            : open == '{' ? text.find('}', start) + 1
                                          : text.find_first_of(",}\n", start);
    text.replace(start, end - start, value);
    std::ofstream(content / file, std::ios::binary | std::ios::trunc) << text;
    // Zero runs are asked for, so the check is about what happens while the content loads. The log
    // lies in the temporary folder and has to be read before this function returns and the folder
    // goes.
    const int status = RunGame(temp.Path(), "sim --runs 0 --data-dir data", "zh_CN",
                               "ROOTWARD_CONTENT_DIR='" + content.string() + "'");
    return {status, ReadText(temp.Path() / "play.log")};
}

// The cases reach configuration, scene, interface and upgrade files, so a bad value has to be
// found wherever it is. The scene case stops its expected text at "children[", leaving open which
// child holds the field.
TEST(ContentNumbers, TheGameRefusesEveryBadNumberBeforeItStartsNamingFileFieldAndValue) {
    if (!std::filesystem::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    const struct {
        const char* file;
        const char* key;
        const char* value;
        const char* error;
    } cases[] = {
        {"config/game.json", "\"StartWaterAmount\": ", "1e400",
         "config/game.json: RootConfig.StartWaterAmount: not valid JSON: [json.exception.out_of_range.406] number "
         "overflow parsing '1e400'"},
        {"config/game.json", "\"RootSpeed\": ", "{\"Min\": 1, \"Max\": 1e300}",
         "config/game.json: RootSpeed.Max: number out of range"},
        {"config/game.json", "\"FillingUpSpeed\": ", "0",
         "config/game.json: RootConfig.FillingUpSpeed: must be positive"},
        {"scenes/game.json", "\"_fullGrowingTime\": ", "-1e999", "scenes/game.json: children["},
        {"ui/start_screen.json", "\"pivot\": ", "\"0.5\"",
         "ui/start_screen.json: StartScreen:RectTransform.pivot: expected an array of 2 numbers, found a string"},
        {"config/upgrades/speed.json", "\"Type\": ", "1",
         "config/upgrades/speed.json: _valueProgression.Type: expected a name"},
        {"ui/depth_gauge.json", "\"_orientation\": ", "\"Upright\"",
         "ui/depth_gauge.json: DepthGauge/Markers/Depth:SliderUI._orientation: unknown value 'Upright' (expected one "
         "of Horizontal, Vertical)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto [status, errors] = StartOnContent(c.file, c.key, c.value);
        EXPECT_EQ(status, 1) << errors;
        // The leading line break requires the message to start a line of its own in the log. The
        // exit status of 1 is checked as well, so printing the error and carrying on would not
        // pass.
        EXPECT_NE(errors.find(std::string("\nrootward sim: bad content: ") + c.error), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace rw::test
