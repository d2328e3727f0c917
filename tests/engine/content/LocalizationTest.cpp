// The locale table, the language in use and what follows it: keyed labels, the screens that write
// texts from code, the settings menu's language button and the stored choice, the system's locales.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Localization.hpp"
#include "engine/content/SystemLocale.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/UpgradePageUI.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "utils/PelnorExtensions.hpp"
#include "utils/TabsUI.hpp"

namespace rw::test {
namespace {

using engine::Json;
using engine::Localization;
using engine::ui::Label;

constexpr float kStep = 0.05f;

// Key "a" has its placeholder once in Chinese and twice in English, so a formatted text shows
// whether every occurrence is filled. The table has "number.thousands" but no "number.units", so
// short numbers here rest on the thousands suffix alone.
Json SmallTable() {
    return Json::parse(R"({"default": "zh",
        "languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}],
        "strings": {"a": {"zh": "甲 {0}", "en": "A {0} and {0}"}, "number.thousands": {"zh": "千", "en": "K"}}})");
}

// The table and the language in use are static state of Localization. Loading before each test and
// unloading after it lets a test switch languages without the next one starting in the wrong one.
class LocaleTable : public ::testing::Test {
protected:
    void SetUp() override { Localization::LoadFrom(SmallTable(), "locale.json"); }
    void TearDown() override { Localization::Unload(); }
};

// Each document breaks one rule, and the expected message is searched for as a part of what()
// rather than compared whole. The loads run on top of the fixture's good table, which lets the
// last check show that a failed load replaces nothing.
TEST_F(LocaleTable, BadTablesNameTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* document;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a text missing", R"({"default":"zh","languages":[{"code":"zh","name":"中"},{"code":"en","name":"E"}],
            "strings":{"k":{"zh":"字"}}})",
         "t.json: strings.k: no text in \"en\""},
        {"an empty text", R"({"default":"zh","languages":[{"code":"zh","name":"中"}],"strings":{"k":{"zh":""}}})",
         "t.json: strings.k.zh: wants a text that is not empty"},
        {"a default that is no language", R"({"default":"fr","languages":[{"code":"zh","name":"中"}],"strings":{}})",
         "t.json: default: \"fr\" is not a language"},
        {"a language twice", R"({"default":"zh","languages":[{"code":"zh","name":"中"},{"code":"zh","name":"中"}],
            "strings":{}})",
         "t.json: languages[1].code: \"zh\" twice"},
        {"no languages", R"({"default":"zh","languages":[],"strings":{}})", "t.json: languages: wants at least one"},
        {"no strings", R"({"default":"zh","languages":[{"code":"zh","name":"中"}]})", "t.json: missing \"strings\""},
    };
    for (const Case& c : cases) {
        try {
            Localization::LoadFrom(Json::parse(c.document), "t.json");
            // Reached only when LoadFrom returns without throwing, so a bad table that is accepted
            // fails its case by name.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // A bad table leaves the good one in use.
    EXPECT_EQ(Localization::Text("a"), "甲 {0}");
}

TEST_F(LocaleTable, TextsFollowTheLanguageAndUnknownKeysReadAsThemselves) {
    EXPECT_EQ(Localization::Current(), "zh");
    EXPECT_EQ(Localization::Format("a", "7"), "甲 7");
    EXPECT_EQ(Localization::Text("领取 {0}"), "领取 {0}");
    // A code the table lacks is refused with false and the language stays as it was.
    EXPECT_FALSE(Localization::SetLanguage("fr"));
    EXPECT_EQ(Localization::Current(), "zh");
    // NextLanguage goes round the table's list, zh to en and en back to zh. It only names the next
    // code: after the second call below, short numbers still come out in English.
    EXPECT_EQ(Localization::NextLanguage(), "en");
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::Format("a", "7"), "A 7 and 7");
    EXPECT_EQ(Localization::Format("a", "{0}"), "A {0} and {0}") << "a value is put in once, never read again";
    EXPECT_EQ(Localization::NextLanguage(), "zh");
    // 1234 / 1000 = 1.234, cut to one decimal, then the suffix of the language in use: "1.2K" here
    // and "1.2千" after the switch.
    EXPECT_EQ(PelnorExtensions::ToShortString(1234.0f), "1.2K");
    Localization::SetLanguage("zh");
    EXPECT_EQ(PelnorExtensions::ToShortString(1234.0f), "1.2千");
}

TEST_F(LocaleTable, TheSystemsFirstLocaleWithAKnownLanguageWins) {
    struct Case {
        std::vector<std::string> preferred;
        const char* chosen;
    };
    // The part before "_" or "-" decides, whatever its case: "zh-Hant-TW" gives zh and "EN" gives
    // en. The order of the system's list counts, not that of the table, so {"en", "zh"} gives en.
    // Entries without a known language are passed over, as "fr_FR" is before "en_US", and when
    // nothing matches or the list is empty the table's default, zh, is the answer.
    const std::vector<Case> cases = {
        {{"en_US"}, "en"},           {{"en-GB"}, "en"},      {{"EN"}, "en"},
        {{"zh_CN"}, "zh"},           {{"zh-Hant-TW"}, "zh"}, {{"fr_FR", "en_US"}, "en"},
        {{"en", "zh"}, "en"},        {{"fr"}, "zh"},         {{}, "zh"},
        {{"", "de_DE.UTF-8"}, "zh"},
    };
    // The message shows the first locale of the case. One case has an empty list, where indexing
    // element 0 would be undefined, hence the test for empty.
    for (const Case& c : cases)
        EXPECT_EQ(Localization::Choose(c.preferred), c.chosen) << (c.preferred.empty() ? "" : c.preferred[0]);
}

// Each language groups large amounts in its own units: Chinese in 万 and 亿, English in K, M and B.
TEST(ShortNumbers, FollowTheUnitsOfTheLanguageInUse) {
    // "number.units" lists thresholds with their suffixes. It takes precedence over
    // "number.thousands", which is also present: 10000 in Chinese reads "1万", not "10千".
    Localization::LoadFrom(Json::parse(R"({"default": "zh",
        "languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}],
        "strings": {"number.units": {"zh": "1000 千 10000 万 100000000 亿", "en": "1000 K 1000000 M 1000000000 B"},
                    "number.thousands": {"zh": "千", "en": "K"}}})"),
                           "locale.json");
    struct Case {
        const char* language;
        float number;
        const char* expected;
    };
    // The largest threshold not above the number divides it, and the result is cut to one decimal,
    // not rounded: 9999 / 1000 = 9.999 gives "9.9千", and 123456 / 10000 = 12.3456 gives "12.3万". A
    // zero decimal is dropped, as in "1亿". Numbers below the first threshold, negative ones
    // included, get no suffix.
    const Case cases[] = {
        {"zh", 999.0f, "999"},         {"zh", 1234.0f, "1.2千"},        {"zh", 9999.0f, "9.9千"},
        {"zh", 10000.0f, "1万"},       {"zh", 123456.0f, "12.3万"},     {"zh", 99990000.0f, "9999万"},
        {"zh", 100000000.0f, "1亿"},   {"zh", 2147483647.0f, "21.4亿"}, {"zh", -5.0f, "-5"},
        {"en", 999.9f, "999.9"},       {"en", 123456.0f, "123.4K"},     {"en", 2500000.0f, "2.5M"},
        {"en", 2147483647.0f, "2.1B"},
    };
    for (const Case& c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(PelnorExtensions::ToShortString(c.number), c.expected) << c.language << " " << c.number;
    }
    // These tests have no fixture, so each one unloads its own table. The EXPECT checks above
    // don't leave the test when they fail, so this line is still reached.
    Localization::Unload();
}

TEST(ShortNumbers, UnitsAreAscendingPairsOfAThresholdAndASuffix) {
    struct Case {
        const char* units;
        bool valid;
    };
    // Extra blanks are allowed. Refused are an empty text, a threshold without a suffix, a suffix
    // in front of its threshold, a threshold of 0, and thresholds that repeat or fall, as in "1000
    // K 1000 M".
    const Case cases[] = {
        {"1000 K 1000000 M", true},
        {"  10000 万  100000000 亿 ", true},
        {"", false},
        {"1000", false},
        {"K 1000", false},
        {"1000 K 1000 M", false},
        {"1000000 M 1000 K", false},
        {"0 X", false},
        {"1000 K 5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PelnorExtensions::IsValidShortUnits(c.units), c.valid) << '"' << c.units << '"';
    // The shipped table's units are valid in every language it speaks.
    std::ifstream shipped(std::string(ROOTWARD_CONTENT_DIR) + "/config/locale.json");
    Localization::LoadFrom(Json::parse(shipped), "config/locale.json");
    for (const auto& language : Localization::Languages()) {
        // Text reads from the language in use, so each language has to be switched to before its
        // units can be checked.
        Localization::SetLanguage(language.code);
        EXPECT_TRUE(PelnorExtensions::IsValidShortUnits(Localization::Text("number.units"))) << language.code;
    }
    Localization::Unload();
}

// ---- on screens ----

class LanguageOnScreens : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The upgrade pages and the money counter, beside the screens' own components.
        static const bool registered = [] {
            // The registry is one instance shared by all tests of the process, while SetUp runs
            // before each of them. The static initialiser makes this registration happen once.
            auto& r = engine::ComponentRegistry::Instance();
            r.Register<UpgradePageUI>("UpgradePageUI");
            r.Register<MoneyUI>("MoneyUI");
            return true;
        }();
        (void)registered;
    }
    void TearDown() override {
        // The provider is global and would otherwise go on answering for the tests that follow.
        engine::SystemLocale::SetProvider(nullptr);
        ScreenFixture::TearDown();
    }
    // Bringing up the menu also settles the language, from the stored choice or the system's
    // locales. Tests therefore set the preference, the provider and the current language before
    // this call and read the result after its frame. The call overwrites the menu pointer, so an
    // earlier menu has to be destroyed first.
    engine::GameObject* Menu() {
        menu = SpawnContent("ui/settings_menu.json");
        settings = menu->GetComponent<GameSettings>();
        h.Frame(kStep);
        return menu;
    }
    // Raises the button's click event directly, with no pointer input involved. Needs Menu() to
    // have run, since the path is looked up below that object.
    void PressLanguage() {
        Get<engine::ui::Button>(menu, "Menu/Language/Button")->OnClick.Invoke();
        h.Frame(kStep);
    }
    std::string Text(const std::string& path) { return Get<Label>(menu, path)->Text(); }

    engine::GameObject* menu = nullptr;
    GameSettings* settings = nullptr;
};

TEST_F(LanguageOnScreens, TheButtonSwitchesAtOnceAndTheChoiceIsStored) {
    Menu();
    EXPECT_EQ(Text("Menu/Title"), "设置");
    EXPECT_EQ(Text("Menu/Language/Button/Text"), "中文");
    EXPECT_FALSE(engine::Preferences::HasKey(GameSettings::LANGUAGE)) << "nothing stored before a choice";

    PressLanguage();
    EXPECT_EQ(Localization::Current(), "en");
    EXPECT_EQ(Text("Menu/Title"), "Settings");
    EXPECT_EQ(Text("Menu/Sound/Label"), "Sound");
    EXPECT_EQ(Text("Menu/Language/Button/Text"), "English");
    EXPECT_EQ(engine::Preferences::GetString(GameSettings::LANGUAGE), "en");

    // The next scene keeps it, whatever the system says.
    engine::SystemLocale::SetProvider([] { return std::vector<std::string>{"zh_CN"}; });
    // The frame after Destroy lets the old menu go before a new one is spawned in its place.
    h.Scene().Destroy(menu);
    h.Frame(kStep);
    // Switching from code doesn't touch the preference. With zh in use and zh_CN reported by the
    // system, only the stored "en" can bring English back.
    Localization::SetLanguage("zh");
    Menu();
    EXPECT_EQ(Localization::Current(), "en");
    EXPECT_EQ(Text("Menu/Title"), "Settings");

    PressLanguage();
    EXPECT_EQ(Text("Menu/Title"), "设置");
    EXPECT_EQ(engine::Preferences::GetString(GameSettings::LANGUAGE), "zh");
}

TEST_F(LanguageOnScreens, UntilAChoiceTheSystemsLocalesDecide) {
    struct Case {
        const char* name;
        std::vector<std::string> system;
        const char* stored;  // null: none
        const char* language;
    };
    // A stored code counts only if the table has it: "xx" is passed over and en_GB decides, while
    // a stored "zh" beats an English system. Without a usable choice or locale, the default zh
    // remains.
    const std::vector<Case> cases = {
        {"an English system", {"en_US"}, nullptr, "en"}, {"a French system", {"fr_FR"}, nullptr, "zh"},
        {"no locales at all", {}, nullptr, "zh"},        {"a stored language the table lacks", {"en_GB"}, "xx", "en"},
        {"a stored choice", {"en_GB"}, "zh", "zh"},
    };
    for (const Case& c : cases) {
        // The lambda holds its own copy of the list, because the provider stays installed until
        // the next round or TearDown, which comes after the cases are gone.
        engine::SystemLocale::SetProvider([system = c.system] { return system; });
        // Preferences last from one round to the next, so a case without a stored language has to
        // delete the key.
        if (c.stored)
            engine::Preferences::SetString(GameSettings::LANGUAGE, c.stored);
        else
            engine::Preferences::DeleteKey(GameSettings::LANGUAGE);
        // Starting from the opposite language means that a menu which changes nothing fails the
        // case.
        Localization::SetLanguage(c.language == std::string("zh") ? "en" : "zh");  // the other one first
        Menu();
        EXPECT_EQ(Localization::Current(), c.language) << c.name;
        EXPECT_EQ(Text("Menu/Vibration/Label"), c.language == std::string("zh") ? "振动" : "Vibration") << c.name;
        h.Scene().Destroy(menu);
        h.Frame(kStep);
    }
}

TEST_F(LanguageOnScreens, CodeWrittenTextsAreWrittenAgainInTheNewLanguage) {
    engine::GameObject* pages = SpawnContent("ui/upgrade_menu.json");
    engine::GameObject* counter = SpawnContent("ui/money_counter.json");
    h.Frame(kStep);
    auto* speed = Get<UpgradePageUI>(pages, "Pages/Speed");
    auto* water = Get<UpgradePageUI>(pages, "Pages/Water");
    auto* money = counter->GetComponent<MoneyUI>();
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(money, nullptr);
    speed->SetLevel(3);
    speed->SetPrice(1500);
    water->SetLevel(6);
    water->SetMax();
    money->SetMoney(2500);
    // The fixture's Text() looks below the settings menu, which this test never spawns, so this
    // one takes the root to search from.
    const auto text = [&](engine::GameObject* root, const char* path) { return Get<Label>(root, path)->Text(); };
    EXPECT_EQ(text(pages, "Pages/Speed/Level"), "等级 3");
    EXPECT_EQ(text(pages, "Pages/Speed/Title"), "生长速度");

    // No frame runs between the switch and the checks, so the visible texts have to be rewritten
    // within this call. The pages keep level and price as values: 1500 becomes "1.5K" without
    // SetPrice being called again.
    Localization::SetLanguage("en");
    EXPECT_EQ(text(pages, "Pages/Speed/Level"), "Lv. 3");
    EXPECT_EQ(text(pages, "Pages/Speed/Title"), "Growth speed");
    EXPECT_EQ(text(pages, "Pages/Speed/BuySpeed/Price"), "1.5K<sprite index=0>");
    EXPECT_EQ(text(pages, "Pages/Water/BuyWater/Price"), "MAX") << "the maximum stays shown";
    EXPECT_EQ(text(counter, "Text"), "2.5K<sprite index=0>");
    // A page not shown yet has its texts from before the switch until it first shows.
    Get<TabsUI>(pages, "Tabs")->SetActivvePage(1);
    // Again no frame in between: showing the page is what brings its level text up to date.
    EXPECT_EQ(text(pages, "Pages/Water/Level"), "Lv. 6");

    // A literal text written from code stays when the language changes again.
    Get<Label>(pages, "Pages/Speed/Title")->SetText("固定");
    // SetText on the title replaced its keyed text, so the switch passes it by, while the price on
    // the same page still follows the language.
    Localization::SetLanguage("zh");
    EXPECT_EQ(text(pages, "Pages/Speed/Title"), "固定");
    EXPECT_EQ(text(pages, "Pages/Speed/BuySpeed/Price"), "1.5千<sprite index=0>");
}

}  // namespace
}  // namespace rw::test
