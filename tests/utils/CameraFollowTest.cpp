// The camera mover: the measured view, the clamp to the level bounds, pinned axes, damping and
// following a target that may go away.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/RenderComponents.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/SoundComponents.hpp"

namespace rw::test {
namespace {

using engine::Vec3;

// One step at 60 frames per second, for the tests that play single frames.
constexpr float kFrame = 1.0f / 60.0f;
// Expected values are rounded to three decimals and so can be off by about 0.0005 (94.226 stands
// for 94.2265), which the tolerance has to exceed.
constexpr float kTolerance = 1e-3f;

// A camera 10 units in front of the plane, 60° vertical field of view, aspect 0.5: the view is
// 5.774 wide and 11.547 high. The x range [-3, 3] then leaves the centre [-0.113, 0.113].
engine::Json RigTemplate(const std::string& constraints, float damp, Vec3 position = {0, 0, -10}) {
    // The vertical bounds of ±100 less half the view height (5.774) leave the centre ±94.226.
    // Following starts switched off, so the camera moves only when a test asks for it.
    return engine::Json::parse(R"({
      "name": "Rig", "position": [)" +
                               std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                               std::to_string(position.z) + R"(],
      "components": [
        {"type": "Camera", "settings": {"FieldOfView": 60, "Aspect": 0.5}},
        {"type": "CameraFollow", "settings": {
          "_camera": ".",
          "Bounds": {"horizontal": {"Min": -3, "Max": 3}, "vertical": {"Min": -100, "Max": 100}},
          "IsFollowing": false, "Constraints": )" +
                               constraints + R"(, "Damp": )" + std::to_string(damp) + R"(}}]
    })");
}

const char* kFreezeZ = R"({"freezeX": false, "freezeY": false, "freezeZ": true})";
const char* kFreezeNone = R"({"freezeX": false, "freezeY": false, "freezeZ": false})";

// Each test starts its own rig through Start, which also fills in camera and target. The harness
// it returns has to be kept in a variable, because the scene that holds both objects lives in it.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test, but a static initialiser runs once, so the component types
        // are registered a single time per process.
        static const bool registered = [] {
            engine::RegisterRenderComponents(engine::ComponentRegistry::Instance());
            RegisterSoundComponents(engine::ComponentRegistry::Instance());
            return true;
        }();
        (void)registered;
        // The library is one instance for the whole process, so templates from an earlier test are
        // dropped here.
        engine::TemplateLibrary::Instance().Clear();
    }
    void TearDown() override { engine::TemplateLibrary::Instance().Clear(); }

    /// A running scene with the rig and a target object at the origin.
    std::unique_ptr<EngineHarness> Start(const engine::Json& rig) {
        // The scene builds the rig from this template, which stays in the library until TearDown.
        const engine::GameObject* proto = &engine::TemplateLibrary::Instance().Add("rig.json", rig);
        auto h = std::make_unique<EngineHarness>([this, proto](engine::Scene& scene) {
            scene.Instantiate(*proto);
            target = scene.CreateObject("Target");
        });
        // Looked up after the harness has set up the scene, since main() can find the camera only
        // once the rig exists and is active.
        camera = CameraFollow::main();
        return h;
    }

    // Both point into the scene of the latest Start and are replaced by the next one.
    CameraFollow* camera = nullptr;
    engine::GameObject* target = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The height is 2 · 10 · tan(30°) = 11.547, and the width is that times the aspect of 0.5, 5.774.
TEST_F(CameraFollowTest, MeasuresTheViewOnTheGamePlane) {
    auto h = Start(RigTemplate(kFreezeZ, 0.0f));
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->FrustrumSize().y, 11.547f, kTolerance);
    EXPECT_NEAR(camera->FrustrumSize().x, 5.774f, kTolerance);
}

TEST_F(CameraFollowTest, SetPositionKeepsTheViewInsideTheBounds) {
    auto h = Start(RigTemplate(kFreezeZ, 0.0f));
    struct Case {
        Vec3 requested;
        Vec3 expected;
    };
    // Every request has z 0 and every result z -10, because the rig freezes z. A y of 200 is cut
    // to 100 - 5.774 = 94.226.
    const Case cases[] = {
        {{5, 0, 0}, {0.113f, 0, -10}},    {{-5, 0, 0}, {-0.113f, 0, -10}},    {{0.05f, 3, 0}, {0.05f, 3, -10}},
        {{0, 200, 0}, {0, 94.226f, -10}}, {{0, -200, 0}, {0, -94.226f, -10}},
    };
    for (const Case& c : cases) {
        camera->SetPosition(c.requested);
        ExpectNear(camera->GetPosition(), c.expected);
    }
}

TEST_F(CameraFollowTest, BoundsNarrowerThanTheViewGiveTheLowerLimitOnlyBelowIt) {
    // The lower limit goes first and the upper one counts only if the position was not below it.
    // An x of 0.5 is below 1 and becomes 1, while an x of 1 is not below 1 but is above -1 and
    // becomes -1. In each case z comes out as 0.
    ViewBounds bounds{std::make_shared<FloatRange>(-1.0f, 1.0f), std::make_shared<FloatRange>(-1.0f, 1.0f)};
    const engine::Vec2 view{4.0f, 6.0f};  // x limits become [1, -1], y limits [2, -2]
    struct Case {
        Vec3 position;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0.5f, 1.5f, 7}, {1, 2, 0}},    // below the lower limits
        {{1, 2, 7}, {-1, -2, 0}},        // at the lower limits: above the upper ones
        {{5, 9, 7}, {-1, -2, 0}},        // above both
        {{-0.5f, -1.0f, 7}, {1, 2, 0}},  // between the crossed limits: still below the lower ones
    };
    for (const Case& c : cases) {
        Vec3 p = c.position;
        bounds.ClampPosition(p, view);
        EXPECT_EQ(p, c.expected) << c.position.x << ", " << c.position.y;
    }
    // The text shows the bounds as given, not the limits narrowed by the view.
    EXPECT_EQ(bounds.ToString(), "([-1 : 1], [-1 : 1])");
}

TEST_F(CameraFollowTest, PinnedAxesKeepTheStartPosition) {
    struct Case {
        const char* constraints;
        Vec3 expected;
    };
    // With z free the camera ends at z 0 although -10 was requested, in line with the clamp, which
    // sets z to 0. Freezing z is what keeps the camera at its distance from the plane.
    const Case cases[] = {
        {kFreezeZ, {0.113f, 2, -10}},
        {kFreezeNone, {0.113f, 2, 0}},
        {R"({"freezeX": true, "freezeY": true, "freezeZ": false})", {0.05f, -1, 0}},
    };
    for (const Case& c : cases) {
        // The start x of 0.05 lies within ±0.113, so the clamp leaves a pinned x alone.
        auto h = Start(RigTemplate(c.constraints, 0.0f, {0.05f, -1, -10}));
        camera->SetPosition({1, 2, -10});
        ExpectNear(camera->GetPosition(), c.expected);
    }
}

TEST_F(CameraFollowTest, DampZeroJumpsAndDampOneStaysButIsStillClamped) {
    {
        auto h = Start(RigTemplate(kFreezeZ, 0.0f));
        h->Frame(kFrame);
        camera->MoveToPosition({4, 7, 0});
        ExpectNear(camera->GetPosition(), {0.113f, 7, -10});
    }
    {
        auto h = Start(RigTemplate(kFreezeZ, 1.0f, {2, 1, -10}));  // starts outside the bounds
        h->Frame(kFrame);
        // With damp 1 the camera makes no way towards the target, so y stays 1 instead of nearing
        // 50. The start x of 2 is still pulled in to the limit of 0.113.
        camera->MoveToPosition({-0.1f, 50, 0});
        ExpectNear(camera->GetPosition(), {0.113f, 1, -10});
    }
}

TEST_F(CameraFollowTest, FollowingIsFrameRateIndependent) {
    // Damp 0.5: half the gap is left after half a second, whatever the frame rate.
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        auto h = Start(RigTemplate(kFreezeZ, 0.5f));
        // A height of 40 is inside the limit of 94.226, so the clamp has no part in the result.
        target->transform().SetPosition({0, 40, 0});
        camera->Target = target;
        camera->IsFollowing = true;
        // This takes 30 frames at 1/60 but 15 at 1/30, so closing a fixed share of the gap per
        // frame would give two different heights.
        h->RunFor(0.5f, dt);
        EXPECT_NEAR(camera->GetPosition().y, 20.0f, 0.01f) << dt;
    }
}

TEST_F(CameraFollowTest, FollowingNeedsBothTheFlagAndALiveTarget) {
    auto h = Start(RigTemplate(kFreezeZ, 0.0f));
    target->transform().SetPosition({0, 30, 0});
    camera->Target = target;
    h->Frame(kFrame);
    ExpectNear(camera->GetPosition(), {0, 0, -10});  // not following yet

    // With damp 0 a single frame is enough to reach the target.
    camera->IsFollowing = true;
    h->Frame(kFrame);
    ExpectNear(camera->GetPosition(), {0, 30, -10});

    h->Scene().Destroy(target);
    h->Frame(kFrame);
    EXPECT_FALSE(camera->Target);
    // Another frame with the target already gone. With damp 0, any move towards a default position
    // would show at once.
    h->Frame(kFrame);
    ExpectNear(camera->GetPosition(), {0, 30, -10});  // stays where it was
}

TEST_F(CameraFollowTest, MainFindsOnlyAnActiveInstance) {
    auto h = Start(RigTemplate(kFreezeZ, 0.0f));
    ASSERT_NE(camera, nullptr);
    // No frame runs between these checks, so main() has to reflect the active state at the moment
    // of the call.
    camera->object().SetActive(false);
    EXPECT_EQ(CameraFollow::main(), nullptr);
    camera->object().SetActive(true);
    EXPECT_EQ(CameraFollow::main(), camera);
}

}  // namespace
}  // namespace rw::test
