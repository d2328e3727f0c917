// The steering input and its headless script.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Joystick.hpp"
#include "engine/input/JoystickScript.hpp"
#include "tests/support/RootWorldTest.hpp"

namespace rw::test {
namespace {

// A value of 2 is cut to 1, while -0.25 is in range and stays. Negative infinity must give 0, not
// the lower limit, so the finite check has to win over clamping.
TEST(JoystickTest, AxesAreClampedAndNonFiniteValuesCountAsZero) {
    EngineHarness h;
    auto* joystick = h.Scene().CreateObject("Stick")->AddComponent<engine::Joystick>();
    joystick->SetAxes(2.0f, -0.25f);
    EXPECT_EQ(joystick->Horizontal(), 1.0f);
    EXPECT_EQ(joystick->Vertical(), -0.25f);
    joystick->SetAxes(std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
}

TEST(JoystickTest, AScriptHoldsEachKeyUntilTheNextAndLeavesTheStickAloneBeforeTheFirst) {
    EngineHarness h;
    auto* joystick = h.Scene().CreateObject("Stick")->AddComponent<engine::Joystick>();
    auto* script = h.Scene().CreateObject("Script")->AddComponent<engine::JoystickScript>();
    script->SetJoystick(joystick);
    // Out of order on purpose: keys are sorted by time.
    script->SetKeys({{0.5f, 1, 0}, {0.1f, 0, -1}, {1.0f, -1, 1}});
    // A value that no key uses shows that the script leaves the stick alone, rather than writing
    // zero, before its first key.
    joystick->SetAxes(0.3f, 0.3f);
    h.Frame(kRootFrame);  // the script starts its clock here
    script->Restart();
    struct Case {
        int frames;  // run this many more frames, then expect
        float h, v;
    };
    // The frame counts add up from the restart to 4, 5, 24, 25, 49, 50 and 100. They fit a frame
    // of 0.02 s, where the keys at 0.1, 0.5 and 1.0 fall on frames 5, 25 and 50, so the stick is
    // checked one frame before and right at each change.
    const Case cases[] = {{4, 0.3f, 0.3f}, {1, 0, -1}, {19, 0, -1}, {1, 1, 0}, {24, 1, 0}, {1, -1, 1}, {50, -1, 1}};
    for (const Case& c : cases) {
        h.Frames(c.frames, kRootFrame);
        EXPECT_EQ(joystick->Horizontal(), c.h) << engine::Time::GameTime();
        EXPECT_EQ(joystick->Vertical(), c.v) << engine::Time::GameTime();
    }
}

class JoystickScriptFileTest : public WorldContentTest {};

TEST_F(JoystickScriptFileTest, KeysLoadFromAContentFileAndBadFilesNameTheField) {
    const auto keys = engine::JoystickScript::Load("scripts/finish.json");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].Time, 4.0f);
    EXPECT_EQ(keys[1].Horizontal, 1.0f);
    // Load must throw ContentError with the path in its message; returning normally reaches FAIL.
    try {
        engine::JoystickScript::Load("config/root.json");
        FAIL() << "a file without keys loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("config/root.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rw::test
