#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "debug_ui/DebugBindings.hpp"
#include "debug_ui/DebugBool.hpp"
#include "debug_ui/DebugFloat.hpp"
#include "debug_ui/DebugFloatAction.hpp"
#include "debug_ui/DebugFloatRange.hpp"
#include "debug_ui/DebugInt.hpp"
#include "debug_ui/DebugIntAction.hpp"
#include "debug_ui/DebugIntRange.hpp"
#include "debug_ui/DebugManager.hpp"
#include "debug_ui/DebugNumberText.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::Json;
using engine::Preferences;

Json Bind(const std::string& binding, const std::string& target = "Target") {
    return Json::array({{{"_target", target}, {"_binding", binding}}});
}

Json LabelNode() { return UiNode("Label", {Comp("Label")}); }

Json InputNode() {
    return UiNode("Input", {Comp("InputField", {{"textLabel", "Input/Text"}})}, {UiNode("Text", {Comp("Label")})});
}

/// A field of `type` with label `label`, its own settings merged in.
Json Field(const std::string& type, const std::string& label, Json settings, std::vector<Json> children) {
    settings["Label"] = label;
    settings["_labelUI"] = "Label";
    children.push_back(LabelNode());
    return UiNode("Field", {Comp(type, settings)}, children);
}

class DebugPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        target = h.Scene().CreateObject("Target");
        DebugBindings<float>::Register("Floats", [this](GameObject& on, float v) {
            EXPECT_EQ(&on, target);
            floats.push_back(v);
        });
        DebugBindings<int>::Register("Ints", [this](GameObject&, int v) { ints.push_back(v); });
        DebugBindings<bool>::Register("Bools", [this](GameObject&, bool v) { bools.push_back(v); });
    }
    void TearDown() override {
        DebugBindings<float>::Clear();
        DebugBindings<int>::Clear();
        DebugBindings<bool>::Clear();
        ScreenFixture::TearDown();
    }
    std::string Text(GameObject* root, const std::string& path) { return Get<engine::ui::Label>(root, path)->Text(); }
    engine::ui::InputField* Input(GameObject* root) { return Get<engine::ui::InputField>(root, "Input"); }

    GameObject* target = nullptr;
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<bool> bools;
};

// --- number text ---------------------------------------------------------------------------------

TEST(DebugNumberTextTest, ParsesWithADotWhateverTheLocale) {
    const std::pair<const char*, std::optional<int>> ints[] = {{"42", 42},
                                                               {" -7 ", -7},
                                                               {"+3", 3},
                                                               {"", std::nullopt},
                                                               {"-", std::nullopt},
                                                               {"4.2", std::nullopt},
                                                               {"12a", std::nullopt},
                                                               {"99999999999", std::nullopt}};
    for (const auto& [text, value] : ints) EXPECT_EQ(DebugNumberText::ParseInt(text), value) << '"' << text << '"';

    const std::pair<const char*, std::optional<float>> floats[] = {
        {"1.5", 1.5f},         {"-.25", -0.25f},       {"3e2", 300.0f},       {"1.", 1.0f},
        {" 2 ", 2.0f},         {"1,5", std::nullopt},  {"abc", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e40", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, value] : floats) EXPECT_EQ(DebugNumberText::ParseFloat(text), value) << '"' << text << '"';
}

TEST(DebugNumberTextTest, FormatsWithDigitPlaceholders) {
    struct Case {
        float value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {{3, "0.000", "3.000"}, {2.5f, "0.#", "2.5"},     {3, "0.#", "3"},
                          {2.6f, "0", "3"},      {-1.5f, "0.00", "-1.50"}, {-0.0001f, "0.000", "0.000"},
                          {7, "00", "07"},       {0.5f, "#.##", ".5"},     {4, "x0 m", "x4 m"},
                          {2.5f, "", "2.5"}};
    for (const Case& c : cases) EXPECT_EQ(DebugNumberText::Format(c.value, c.format), c.text) << c.format;
    EXPECT_EQ(DebugNumberText::ToText(2.5f), "2.5");

    // Halves round away from zero, on the float's first seven significant digits.
    const Case halves[] = {{2.5f, "0", "3"},          {-2.5f, "0", "-3"},          {0.5f, "0", "1"},
                           {1.5f, "0", "2"},          {0.0625f, "0.000", "0.063"}, {0.0615f, "0.000", "0.062"},
                           {1.005f, "0.00", "1.01"},  {0.125f, "0.00", "0.13"},    {-0.125f, "0.00", "-0.13"},
                           {9.995f, "0.00", "10.00"}, {99.5f, "0", "100"},         {0.45f, "0.0", "0.5"},
                           {0.04f, "0.0", "0.0"},     {0.05f, "0.0", "0.1"},       {2.25f, "0.#", "2.3"},
                           {0.0004f, "0.###", "0"},   {0.0005f, "0.###", "0.001"}, {123456.5f, "0", "123457"},
                           {1e9f, "0", "1000000000"}, {3e-8f, "0.000", "0.000"}};
    for (const Case& c : halves)
        EXPECT_EQ(DebugNumberText::Format(c.value, c.format), c.text) << c.value << " " << c.format;
    EXPECT_EQ(DebugNumberText::ToText(0.1f), "0.1");
    EXPECT_EQ(DebugNumberText::ToText(-12), "-12");
}

// --- typed fields --------------------------------------------------------------------------------

TEST_F(DebugPanelTest, FloatStartsFromItsStoredValueAndHandsItOnOnce) {
    struct Case {
        std::optional<float> stored;
        float value;
        const char* shown;
    };
    for (const Case& c : {Case{2.5f, 2.5f, "2.5"}, Case{std::nullopt, 1.25f, "1.25"}}) {
        Preferences::ResetForTests();
        floats.clear();
        if (c.stored) Preferences::SetFloat("Speed", *c.stored);
        GameObject* field =
            Spawn(Field("DebugFloat", "Speed",
                        {{"DefaultValue", 1.25}, {"OnInput", Bind("Floats")}, {"_input", "Input"}}, {InputNode()}));
        auto* debug = field->GetComponent<DebugFloat>();
        EXPECT_EQ(debug->GetValue(), c.value);
        EXPECT_EQ(Input(field)->Text(), c.shown);
        EXPECT_EQ(Text(field, "Label"), "Speed");
        EXPECT_EQ(floats, std::vector<float>{c.value});
    }
}

TEST_F(DebugPanelTest, TypingAFloatHandsItOnAndStoresItWhileOtherTextChangesNothing) {
    GameObject* field = Spawn(Field(
        "DebugFloat", "Speed", {{"DefaultValue", 1}, {"OnInput", Bind("Floats")}, {"_input", "Input"}}, {InputNode()}));
    auto* debug = field->GetComponent<DebugFloat>();
    std::vector<float> events;
    const engine::Subscription heard = debug->OnInput.Add([&](float v) { events.push_back(v); });
    {
        engine::LogCapture quiet;  // emptying the field is a parse failure too
        Input(field)->SetText("");
    }
    Input(field)->TypeText("1.5");  // one keystroke per character
    ASSERT_FALSE(floats.empty());
    EXPECT_EQ(floats.back(), 1.5f);
    EXPECT_EQ(events.back(), 1.5f);
    EXPECT_EQ(Preferences::GetFloat("Speed"), 1.5f);

    engine::LogCapture log;
    const std::size_t raised = floats.size();
    Input(field)->SetText("abc");
    Input(field)->SetText("1,5");
    EXPECT_EQ(floats.size(), raised);
    EXPECT_EQ(debug->GetValue(), 1.5f);
    EXPECT_EQ(Preferences::GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(log.Contains("Can not parse 'abc' to float"));
    EXPECT_TRUE(log.Contains("Can not parse '1,5' to float"));
}

TEST_F(DebugPanelTest, IntTakesWholeNumbersOnly) {
    GameObject* field = Spawn(Field(
        "DebugInt", "Count", {{"DefaultValue", 4}, {"OnInput", Bind("Ints")}, {"_input", "Input"}}, {InputNode()}));
    EXPECT_EQ(Input(field)->ContentType(), engine::ui::InputContentType::Integer);
    Input(field)->SetText("42");
    Input(field)->SetText("4.5");
    EXPECT_EQ(ints, (std::vector<int>{4, 42}));
    EXPECT_EQ(Preferences::GetInt("Count"), 42);
}

TEST_F(DebugPanelTest, BoolIsStoredAsOneOrZeroAndAnyOtherNumberReadsAsOn) {
    auto spawn = [&] {
        return Spawn(Field("DebugBool", "Flag",
                           {{"DefaultValue", false}, {"OnInput", Bind("Bools")}, {"_toggle", "Toggle"}},
                           {UiNode("Toggle", {Comp("Toggle")})}));
    };
    GameObject* field = spawn();
    Get<engine::ui::Toggle>(field, "Toggle")->SetIsOn(true);
    EXPECT_EQ(Preferences::GetInt("Flag", -1), 1);
    Get<engine::ui::Toggle>(field, "Toggle")->SetIsOn(false);
    EXPECT_EQ(Preferences::GetInt("Flag", -1), 0);
    EXPECT_EQ(bools, (std::vector<bool>{false, true, false}));

    Preferences::SetInt("Flag", 5);
    bools.clear();
    GameObject* stored = spawn();
    EXPECT_TRUE(stored->GetComponent<DebugBool>()->GetValue());
    EXPECT_TRUE(Get<engine::ui::Toggle>(stored, "Toggle")->IsOn());
    EXPECT_EQ(bools, std::vector<bool>{true});
}

Json SliderNode() { return UiNode("Slider", {Comp("Slider", {{"minValue", 0}, {"maxValue", 1}})}); }
Json ValueNode() { return UiNode("Value", {Comp("Label")}); }

TEST_F(DebugPanelTest, IntRangeTruncatesTheSliderValueAndSnapsTheSlider) {
    GameObject* field = Spawn(Field("DebugIntRange", "Level",
                                    {{"DefaultValue", 5},
                                     {"OnInput", Bind("Ints")},
                                     {"_minValue", 0},
                                     {"_maxValue", 10},
                                     {"_slider", "Slider"},
                                     {"_valueUI", "Value"}},
                                    {SliderNode(), ValueNode()}));
    auto* slider = Get<engine::ui::Slider>(field, "Slider");
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(Text(field, "Value"), "5.000");
    slider->SetValue(0.37f);
    EXPECT_EQ(field->GetComponent<DebugIntRange>()->GetValue(), 3);
    EXPECT_EQ(Text(field, "Value"), "3.000");
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    EXPECT_EQ(Preferences::GetInt("Level"), 3);
    EXPECT_EQ(ints, (std::vector<int>{5, 3}));
}

TEST_F(DebugPanelTest, FloatRangeMapsTheSliderAndClampsItsDefault) {
    GameObject* field = Spawn(Field("DebugFloatRange", "Damp",
                                    {{"DefaultValue", 5.0},
                                     {"OnInput", Bind("Floats")},
                                     {"_minValue", 0.0},
                                     {"_maxValue", 2.0},
                                     {"_slider", "Slider"},
                                     {"_valueFormat", "0.0"},
                                     {"_valueUI", "Value"}},
                                    {SliderNode(), ValueNode()}));
    EXPECT_EQ(floats, std::vector<float>{2.0f});  // the default was clamped into the range
    EXPECT_EQ(Text(field, "Value"), "2.0");
    Get<engine::ui::Slider>(field, "Slider")->SetValue(0.25f);
    EXPECT_FLOAT_EQ(floats.back(), 0.5f);
    EXPECT_EQ(Text(field, "Value"), "0.5");
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Damp"), 0.5f);
}

// --- action fields -------------------------------------------------------------------------------

TEST_F(DebugPanelTest, ActionHandsOnTheTypedNumberAndClearsTheInput) {
    Json intAction = UiNode(
        "Int",
        {Comp("DebugIntAction", {{"_onClick", Bind("Ints")}, {"_input", "Int/Input"}, {"_button", "Int/Button"}})},
        {UiNode("Input", {Comp("InputField")}), UiNode("Button", {Comp("Button")})});
    Json floatAction =
        UiNode("Float",
               {Comp("DebugFloatAction",
                     {{"_onClick", Bind("Floats")}, {"_input", "Float/Input"}, {"_button", "Float/Button"}})},
               {UiNode("Input", {Comp("InputField")}), UiNode("Button", {Comp("Button")})});
    GameObject* root = Spawn(UiNode("Actions", {}, {intAction, floatAction}));
    h.Frame(0.05f);  // the buttons are wired before the first frame
    auto* intInput = Get<engine::ui::InputField>(root, "Int/Input");
    EXPECT_EQ(intInput->ContentType(), engine::ui::InputContentType::Integer);
    std::vector<int> events;
    const engine::Subscription heard =
        Get<DebugIntAction>(root, "Int")->OnClick.Add([&](int v) { events.push_back(v); });

    intInput->SetText("42");
    Get<engine::ui::Button>(root, "Int/Button")->OnClick.Invoke();
    EXPECT_EQ(ints, std::vector<int>{42});
    EXPECT_EQ(events, std::vector<int>{42});
    EXPECT_EQ(intInput->Text(), "0");

    intInput->SetText("abc");
    Get<engine::ui::Button>(root, "Int/Button")->OnClick.Invoke();
    EXPECT_EQ(ints, std::vector<int>{42});
    EXPECT_EQ(intInput->Text(), "abc");

    Get<engine::ui::InputField>(root, "Float/Input")->SetText("2.5");
    Get<engine::ui::Button>(root, "Float/Button")->OnClick.Invoke();
    EXPECT_EQ(floats, std::vector<float>{2.5f});
    EXPECT_EQ(Get<engine::ui::InputField>(root, "Float/Input")->Text(), "0");
    EXPECT_FALSE(Preferences::HasKey("0"));
}

// --- bindings ------------------------------------------------------------------------------------

class Tunable : public engine::Component {
public:
    float damp = 0;
};

TEST_F(DebugPanelTest, BindingsFindTheirTargetByPathAndReportWhatIsMissing) {
    GameObject* world = h.Scene().CreateObject("World");
    GameObject* root = h.Scene().CreateObject("Root", &world->transform());
    root->AddComponent<Tunable>();
    DebugBindings<float>::Register<Tunable>("Damp", [](Tunable& t, float v) { t.damp = v; });

    engine::LogCapture log;
    Json bindings = Json::array({{{"_target", "World/Root"}, {"_binding", "Damp"}},
                                 {{"_target", "World/Nowhere"}, {"_binding", "Damp"}},
                                 {{"_target", "Target"}, {"_binding", "Damp"}},
                                 {{"_target", "World/Root"}, {"_binding", "Nope"}}});
    Spawn(Field("DebugFloat", "Damp", {{"DefaultValue", 0.75}, {"OnInput", bindings}, {"_input", "Input"}},
                {InputNode()}));
    EXPECT_EQ(root->GetComponent<Tunable>()->damp, 0.75f);
    EXPECT_TRUE(log.Contains("no object at 'World/Nowhere'"));
    EXPECT_TRUE(log.Contains("'Target' lacks its component"));
    EXPECT_TRUE(log.Contains("No debug binding named 'Nope'"));
    EXPECT_EQ(log.ErrorCount(), 3);
}

// --- the panel -----------------------------------------------------------------------------------

class DebugManagerTest : public DebugPanelTest {
protected:
    void SetUp() override {
        DebugPanelTest::SetUp();
        Preferences::Open(file);
    }
    void TearDown() override {
        Preferences::ResetForTests();
        DebugPanelTest::TearDown();
    }
    GameObject* Panel() {
        Json a =
            Field("DebugFloat", "A", {{"DefaultValue", 1.0}, {"OnInput", Bind("Floats")}, {"_input", "Fields/A/Input"}},
                  {InputNode()});
        a["name"] = "A";
        a["components"][1]["settings"]["_labelUI"] = "Fields/A/Label";
        a["children"][0]["components"][1]["settings"]["textLabel"] = "Fields/A/Input/Text";
        Json b = Field("DebugInt", "B", {{"DefaultValue", 2}, {"OnInput", Bind("Ints")}, {"_input", "Fields/B/Input"}},
                       {InputNode()});
        b["name"] = "B";
        b["components"][1]["settings"]["_labelUI"] = "Fields/B/Label";
        b["children"][0]["components"][1]["settings"]["textLabel"] = "Fields/B/Input/Text";
        Json c = Field("DebugBool", "C",
                       {{"DefaultValue", false}, {"OnInput", Bind("Bools")}, {"_toggle", "Fields/C/Toggle"}},
                       {UiNode("Toggle", {Comp("Toggle")})});
        c["name"] = "C";
        c["active"] = false;
        c["components"][1]["settings"]["_labelUI"] = "Fields/C/Label";
        return Spawn(UiNode("Debug", {},
                            {UiNode("Open", {Comp("Button")}),
                             UiNode("Panel", {}, {UiNode("Reset", {Comp("Button")}), UiNode("Exit", {Comp("Button")})}),
                             UiNode("Fields", {}, {a, b, c}),
                             UiNode("Manager", {Comp("DebugManager", {{"_settingsBtn", "Open"},
                                                                      {"_resetBtn", "Panel/Reset"},
                                                                      {"_exitBtn", "Panel/Exit"},
                                                                      {"_settings", "Panel"},
                                                                      {"_fieldsContainer", "Fields"}})})}));
    }
    void Click(GameObject* root, const char* path) { Get<engine::ui::Button>(root, path)->OnClick.Invoke(); }
    std::string FileText() {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    app::TemporaryFolder temp{"rw_debug_prefs_"};
    std::filesystem::path file = temp.Path() / "preferences.json";
};

TEST_F(DebugManagerTest, ClosesAtCreationPausesWhileOpenAndWritesOnClose) {
    engine::Time::SetTimeScale(0);
    GameObject* debug = Panel();
    auto* manager = Get<DebugManager>(debug, "Manager");
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(At(debug, "Panel").ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(manager->Fields().size(), 2u);  // the inactive child's field is left out

    Click(debug, "Open");
    EXPECT_TRUE(manager->IsOpen());
    EXPECT_TRUE(At(debug, "Panel").ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Get<engine::ui::InputField>(debug, "Fields/A/Input")->SetText("3.5");
    EXPECT_EQ(FileText().find("\"A\""), std::string::npos);  // kept in memory until the panel closes
    Click(debug, "Panel/Exit");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(At(debug, "Panel").ActiveSelf());
    EXPECT_NE(FileText().find("\"A\""), std::string::npos);
}

TEST_F(DebugManagerTest, ResetReturnsEveryActiveFieldToItsDefault) {
    Preferences::SetFloat("A", 2.5f);
    Preferences::SetInt("B", 7);
    Preferences::SetInt("C", 1);
    GameObject* debug = Panel();
    EXPECT_EQ(floats, std::vector<float>{2.5f});
    EXPECT_EQ(ints, std::vector<int>{7});
    EXPECT_TRUE(bools.empty());  // the inactive field was never created

    Click(debug, "Panel/Reset");
    EXPECT_EQ(floats, (std::vector<float>{2.5f, 1.0f}));  // each listener once, with the default
    EXPECT_EQ(ints, (std::vector<int>{7, 2}));
    EXPECT_EQ(Preferences::GetFloat("A"), 1.0f);
    EXPECT_EQ(Preferences::GetInt("B"), 2);
    EXPECT_EQ(Preferences::GetInt("C"), 1);  // not reset
    EXPECT_EQ(Get<engine::ui::InputField>(debug, "Fields/A/Input")->Text(), "1");
    EXPECT_EQ(Get<engine::ui::InputField>(debug, "Fields/B/Input")->Text(), "2");
}

TEST_F(DebugPanelTest, ContentPanelHandsEveryStoredValueOnAtCreationAndStartsClosed) {
    GameObject* world = h.Scene().CreateObject("World");
    h.Scene().CreateObject("PlayerRoot", &world->transform());
    h.Scene().CreateObject("Tree", &world->transform());
    h.Scene().CreateObject("Systems");
    std::map<std::string, int> calls;
    for (const char* name : {"GrowDamp", "MinFullnes", "SetMoney"})
        DebugBindings<float>::Register(name, [&calls, name](GameObject&, float) { ++calls[name]; });
    for (const char* name :
         {"VibrationMilliseconds", "VibrationAmplitude", "SetLevel", "ResetProgress", "ResetTutorials"})
        DebugBindings<int>::Register(name, [&calls, name](GameObject&, int) { ++calls[name]; });
    for (const char* name : {"IsSpendingWater", "SetSubrootsActive", "SetObsticelsActive"})
        DebugBindings<bool>::Register(name, [&calls, name](GameObject&, bool) { ++calls[name]; });

    engine::LogCapture log;
    GameObject* debug = SpawnContent("ui/debug_panel.json");
    h.Frame(0.05f);
    EXPECT_EQ(log.ErrorCount(), 0);
    for (const char* name : {"GrowDamp", "MinFullnes", "VibrationMilliseconds", "VibrationAmplitude", "IsSpendingWater",
                             "SetSubrootsActive", "SetObsticelsActive"})
        EXPECT_EQ(calls[name], 1) << name;
    for (const char* name : {"SetMoney", "SetLevel", "ResetProgress", "ResetTutorials"})
        EXPECT_EQ(calls[name], 0) << name;
    auto* manager = Get<DebugManager>(debug, "Manager");
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_EQ(manager->Fields().size(), 7u);
}

}  // namespace
}  // namespace rw::test
