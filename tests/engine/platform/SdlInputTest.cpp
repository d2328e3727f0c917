// The window's input on SDL events, without a display.
#ifdef ROOTWARD_HAS_WINDOW

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/platform/sdl/SdlGamepads.hpp"
#include "engine/platform/sdl/SdlInput.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

using namespace engine;

// Feeds SdlInput one synthetic finger press and then changes the scene around it, counting the
// sprites that Overlay returns. The finger is never lifted, so each change in the count comes from
// the joystick object or the time scale. Pointer router and time scale are global state: the test
// resets the one at both ends and puts the other back to 1.
TEST(SdlInputTest, AHeldFingerDrawsTheStickOnlyWhileTheSceneShowsAJoystickAndRuns) {
    EngineHarness h;
    GameObject* joystick = h.Scene().CreateObject("Joystick");
    joystick->AddComponent<Joystick>();
    ui::PointerRouter::Reset();
    WindowSettings settings;
    settings.joystick.referenceResolution = {540, 960};
    settings.joystick.radius = 80;
    settings.joystick.knobRadius = 30;
    SdlGamepads gamepads(0.2f);
    SdlInput input(settings, gamepads);
    input.SetViewport(540, 960, {0, 0, 540, 960});
    SDL_Event press{};
    press.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window with y down: here 270 and 672 pixels
    // from the top left.
    press.tfinger.x = 0.5f;
    press.tfinger.y = 0.7f;
    input.HandleEvent(press);
    GlRenderer::OverlaySprite overlay[2];
    EXPECT_EQ(input.Overlay(overlay), 2) << "the run's joystick under the finger";
    joystick->SetActive(false);  // the run ended with the finger still down
    EXPECT_EQ(input.Overlay(overlay), 0);
    joystick->SetActive(true);
    EXPECT_EQ(input.Overlay(overlay), 2);
    Time::SetTimeScale(0);  // paused with the settings open over the run
    EXPECT_EQ(input.Overlay(overlay), 0);
    Time::SetTimeScale(1);
    EXPECT_EQ(input.Overlay(overlay), 2) << "the finger still held steers on once the run resumes";
    h.Scene().Destroy(joystick);
    h.Frame(0.1f);
    EXPECT_EQ(input.Overlay(overlay), 0);
    ui::PointerRouter::Reset();
}

}  // namespace
}  // namespace rw::test

#endif
