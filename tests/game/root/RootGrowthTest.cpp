// The roots: the shared growth and contact search, the side roots, the pickups and the ground, the
// player root's steering, obstacles, water, branching and end of run, and whole headless runs of the
// test level in tests/data/world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/Poison.hpp"
#include "game/level/Water.hpp"
#include "tests/support/AssertProbe.hpp"
#include "tests/support/RootWorldTest.hpp"
#include "tests/support/TestRoot.hpp"
#include "utils/Easing.hpp"

namespace rw::test {
namespace {

using engine::Vec2;
using engine::Vec3;

engine::RecordingAudioBackend& Audio() { return *engine::AudioService::Recording(); }
engine::RecordingHaptics& Haptics() { return *engine::HapticsService::Recording(); }

// ---------------------------------------------------------------------------------------------
// Ground

class GroundTest : public WorldContentTest {
protected:
    EngineHarness harness;
    Ground* Make(const char* layers, float scaleY) {
        const std::string json = std::string(R"({"name": "Ground", "scale": [1, )") + std::to_string(scaleY) +
                                 R"(, 1], "components": [{"type": "Ground", "settings": {"_layers": )" + layers +
                                 "}}]}";
        const auto& proto = engine::TemplateLibrary::Instance().Add("ground", engine::Json::parse(json));
        return harness.Scene().Instantiate(proto)->GetComponent<Ground>();
    }
};

TEST_F(GroundTest, DepthToSpeedIsAStepFunctionOverTheScaledLayerTops) {
    Ground* ground =
        Make(R"([{"Depth": 0, "Speed": 0.9}, {"Depth": 0.25, "Speed": 0.6}, {"Depth": 0.5, "Speed": 0.3}])", 20);
    EXPECT_FLOAT_EQ(ground->MaxDepth(), 20.0f);
    struct Case {
        float depth;
        float speed;
    };
    const Case cases[] = {
        {-1.0f, 1.0f},                               // above every layer
        {0.0f, 1.0f},                                // exactly at the first top: the previous "layer", none
        {0.01f, 0.9f}, {4.99f, 0.9f}, {5.0f, 0.9f},  // exactly at the second top: still the first layer
        {5.01f, 0.6f}, {10.0f, 0.6f}, {10.5f, 0.3f}, {1000.0f, 0.3f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ground->DepthToSpeed(c.depth), c.speed) << c.depth;
    EXPECT_FLOAT_EQ(ground->GetDepth(1), 5.0f);
    EXPECT_FLOAT_EQ(ground->GetDepthFromEnd(0), 10.0f);
    EXPECT_FLOAT_EQ(ground->GetDepthFromEnd(2), 0.0f);
    EXPECT_EQ(FailedAssert([&] { (void)ground->GetDepthFromEnd(3); }), "FromEnd: index outside the array");
    EXPECT_EQ(FailedAssert([&] { (void)ground->GetDepth(-1); }), "Ground::GetDepth: no layer at this index");
    EXPECT_EQ(FailedAssert([&] { (void)ground->GetDepth(3); }), "Ground::GetDepth: no layer at this index");
}

TEST_F(GroundTest, OutOfOrderLayersLetTheLastMatchingOneWin) {
    Ground* ground = Make(R"([{"Depth": 0.5, "Speed": 0.3}, {"Depth": 0.1, "Speed": 0.8}])", 10);
    EXPECT_FLOAT_EQ(ground->DepthToSpeed(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ground->DepthToSpeed(2.0f), 0.8f);
    EXPECT_FLOAT_EQ(ground->DepthToSpeed(6.0f), 0.8f);  // past both tops: the later one in the array
    EXPECT_FLOAT_EQ(ground->GetDepthFromEnd(0), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Root base, through the joystick-driven test root

const char* kTestRootTemplate = R"({
  "name": "TestRoot",
  "components": [
    {"type": "MeshRenderer"},
    {"type": "GrowingLine2D", "settings": {"_minAngle": 5, "_minDistance": 0.1, "_maxDistance": 0.5}},
    {"type": "TestRoot", "settings": {"GrowDamp": 0.5, "_headCollider": "Head", "_line": ".", "_joystick": "Stick", "_speed": 5}}],
  "children": [{"name": "Head"}, {"name": "Stick", "components": [{"type": "Joystick"}]}]
})";

class RootBaseTest : public WorldContentTest {
protected:
    EngineHarness harness;
    TestRoot* root = nullptr;
    engine::Joystick* stick = nullptr;
    engine::Transform* head = nullptr;

    void SetUp() override {
        WorldContentTest::SetUp();
        // No content of the game names the test root: only these tests register it.
        static const bool registered = [] {
            engine::ComponentRegistry::Instance().Register<TestRoot>("TestRoot");
            return true;
        }();
        (void)registered;
        harness.Scene().Instantiate(Template("templates/stage.json"));
        const auto& proto = engine::TemplateLibrary::Instance().Add("testroot", engine::Json::parse(kTestRootTemplate));
        engine::GameObject* o = harness.Scene().Instantiate(proto);
        root = o->GetComponent<TestRoot>();
        stick = o->transform().Find("Stick")->object().GetComponent<engine::Joystick>();
        head = o->transform().Find("Head");
    }
    engine::GameObject* Place(const char* templatePath, Vec2 at) {
        return harness.Scene().Instantiate(Template(templatePath), nullptr, Vec3{at, 0.0f});
    }
};

TEST_F(RootBaseTest, TheHeadTakesAStepAtOnceAndTheEndClosesItsGapByTheDamping) {
    for (float damp : {0.0f, 0.5f, 1.0f}) {
        SetUp();
        root->GrowDamp = damp;
        stick->SetAxes(0, 1);
        harness.Frame(kRootFrame);  // starts the root and grows one step of 5 × 0.02 up
        EXPECT_FLOAT_EQ(head->LocalPosition().y, 0.1f);
        EXPECT_NEAR(head->LocalRotation().ZDegrees(), 90.0f, 1e-3f);
        const float share = std::pow(damp * damp, kRootFrame);  // of the gap left per frame
        EXPECT_NEAR(root->LocalEndPosition().y, 0.1f * (1.0f - share), 1e-6f) << damp;

        stick->SetAxes(0, 0);  // released: zero steps, the head points along +x and stays
        harness.Frames(10, kRootFrame);
        EXPECT_FLOAT_EQ(head->LocalPosition().y, 0.1f);
        EXPECT_NEAR(head->LocalRotation().ZDegrees(), 0.0f, 1e-4f);
        EXPECT_NEAR(root->LocalEndPosition().y, 0.1f * (1.0f - std::pow(share, 11.0f)), 1e-5f) << damp;
        if (damp == 0.0f) {
            EXPECT_EQ(root->LocalEndPosition().y, head->LocalPosition().y);
        }
        if (damp == 1.0f) {
            EXPECT_EQ(root->LocalEndPosition().y, 0.0f);
        }

        // Without growth calls the end stays where it is.
        const float end = root->LocalEndPosition().y;
        root->SetEnabled(false);
        harness.Frames(10, kRootFrame);
        EXPECT_EQ(root->LocalEndPosition().y, end);
    }
}

TEST_F(RootBaseTest, AWaterPickupIsDrainedOnceAndOtherCollidersChangeNothing) {
    engine::GameObject* water = Place("templates/water.json", {0.1f, 0});
    engine::GameObject* rock = Place("templates/rock.json", {0, 0.2f});
    harness.Frames(5, kRootFrame);
    EXPECT_EQ(water->GetComponent<engine::Collider2D>(), nullptr);  // taken: its collider is gone
    EXPECT_EQ(water->GetComponent<Water>()->TakeWater(), 0.0f);     // and it is empty
    EXPECT_NE(rock->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(Audio().PlayCount("tone_mono"), 2);  // "water": the find and the manual take above
    EXPECT_EQ(Haptics().Count(engine::HapticType::LightImpact), 2);
}

// ---------------------------------------------------------------------------------------------
// Pickups

class PickupTest : public WorldContentTest {
protected:
    EngineHarness harness;
};

TEST_F(PickupTest, TakingWaterGivesItsAmountOnceAndDrainsItOverTheDevastationTime) {
    engine::GameObject* o = harness.Scene().Instantiate(Template("templates/water.json"), nullptr, Vec3{2, -1, 0});
    harness.Frame(kRootFrame);
    Water* water = o->GetComponent<Water>();
    engine::Material& material = o->GetComponent<engine::SpriteRenderer>()->Material();
    std::vector<engine::Collider2D*> found;
    engine::Physics2D::OverlapCircleAll({2, -1}, 0.1f, found);
    ASSERT_EQ(found.size(), 1u);

    EXPECT_FLOAT_EQ(water->TakeWater(), 2.0f);
    engine::Physics2D::OverlapCircleAll({2, -1}, 0.1f, found);
    EXPECT_TRUE(found.empty());  // out of every search at once
    EXPECT_FLOAT_EQ(water->TakeWater(), 0.0f);

    // "_FillValue" follows InOutCubic(1 − t) over 0.5 s: the first call is in the taking frame.
    EXPECT_FLOAT_EQ(material.GetFloat("_FillValue"), Easing::InOutCubic(1.0f - kRootFrame / 0.5f));
    harness.Frames(12, kRootFrame);
    EXPECT_NEAR(material.GetFloat("_FillValue"), Easing::InOutCubic(1.0f - 13 * kRootFrame / 0.5f), 1e-4f);
    harness.Frames(14, kRootFrame);
    EXPECT_EQ(material.GetFloat("_FillValue"), 0.0f);
    EXPECT_FALSE(o->IsDestroyed());  // the empty pickup stays
}

// ---------------------------------------------------------------------------------------------
// Side roots

class SubRootTest : public WorldContentTest {
protected:
    std::unique_ptr<EngineHarness> harness;
    SubRoot* sub = nullptr;
    engine::GameObject* object = nullptr;
    int finished = 0;
    std::vector<float> waterFound;

    /// A fresh engine with one side root growing along +x from the origin; `tune` changes the
    /// template's settings before it starts.
    void Spawn(float speed, float maxLength, float minLengthBySpeed = 0.5f,
               const std::function<void(SubRoot&)>& tune = {}) {
        harness.reset();  // the old engine clears the active scene as it goes
        harness = std::make_unique<EngineHarness>();
        harness->Frame(kRootFrame);
        finished = 0;
        waterFound.clear();
        object = harness->Scene().Instantiate(Template("templates/subroot.json"));
        sub = object->GetComponent<SubRoot>();
        sub->PrimeDirection = {1, 0, 0};
        sub->Speed = speed;
        sub->MaxLength = maxLength;
        sub->Width = 0.1f;
        sub->MinLengthBySpeed = minLengthBySpeed;
        sub->KeepUntilDestroyed(sub->FinishedGrowing.Add([this] { ++finished; }));
        sub->KeepUntilDestroyed(sub->WaterFound.Add([this](float w) { waterFound.push_back(w); }));
        if (tune) tune(*sub);
        sub->StartGrowing();
    }
    /// Heading of the last growth step, degrees (the head is turned along every step).
    float Heading() const { return object->transform().Find("Head")->LocalRotation().ZDegrees(); }
    bool Growing() const { return object->GetComponent<SubRoot>() != nullptr; }
    float Length() const { return object->GetComponent<GrowingLine2D>()->Length(); }
};

TEST_F(SubRootTest, GrowthEndsOnceTheLengthOrTheProgressIsEnoughAndCleansUpOnce) {
    struct Case {
        float maxLength;
        float minLengthBySpeed;
        bool reachesMaxLength;
    };
    const Case cases[] = {{1.0f, 0.5f, true}, {100.0f, 2.0f, false}};
    for (const Case& c : cases) {
        Spawn(5.0f, c.maxLength, c.minLengthBySpeed);
        EXPECT_FLOAT_EQ(sub->Material()->GetFloat("_Width"), 0.1f);
        float last = 0.0f;
        int frames = 0;
        while (Growing() && frames < 500) {
            last = Length();
            harness->Frame(kRootFrame);
            ++frames;
        }
        ASSERT_FALSE(Growing());
        EXPECT_EQ(finished, 1);
        if (c.reachesMaxLength) {
            // It stopped at the first frame that found it long enough, at most a frame's growth over.
            EXPECT_GE(last, c.maxLength);
            EXPECT_LE(last - c.maxLength, 5.0f * kRootFrame);
        } else {
            EXPECT_NEAR(frames * kRootFrame, 1.0f, 2 * kRootFrame);  // the first one-second check
            EXPECT_LT(last, c.maxLength);
        }
        // The logic, the head and the ribbon component are gone; the mesh stays drawn.
        EXPECT_EQ(object->GetComponent<GrowingLine2D>(), nullptr);
        EXPECT_EQ(object->transform().Find("Head"), nullptr);
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer->SharedMesh(), nullptr);
        EXPECT_GT(renderer->SharedMesh()->VertexCount(), 4);
        harness->Frames(100, kRootFrame);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(SubRootTest, TheContactSearchRunsWhileTheLengthIsAtMostMaxLength) {
    // Measure where the end is after 30 frames, then end the root at exactly that length or just
    // under it, with a small pickup that only the end of frame 30 touches.
    Spawn(6.0f, 100.0f);
    harness->Frames(29, kRootFrame);
    const float lengthAt30 = Length();
    const Vec3 endAt30 = sub->WorldEndPosition();
    for (float maxLength : {lengthAt30, std::nextafter(lengthAt30, 0.0f)}) {
        Spawn(6.0f, maxLength);
        engine::GameObject* water =
            harness->Scene().Instantiate(Template("templates/water.json"), nullptr, endAt30 + Vec3{0.19f, 0, 0});
        water->transform().SetLocalScale({0.05f, 0.05f, 1});
        harness->Frames(29, kRootFrame);
        ASSERT_EQ(Length(), lengthAt30);
        ASSERT_TRUE(waterFound.empty());
        harness->Frame(kRootFrame);
        EXPECT_EQ(waterFound.size(), maxLength == lengthAt30 ? 1u : 0u) << maxLength;
        EXPECT_FALSE(Growing());
    }
}

// With no smoothing the direction is the target: it changes only at the turns, every
// DistanceBetweenTurns of length, by up to AngleAmplitude to either side.
TEST_F(SubRootTest, TurnsComeAtTheirDistancesWithinTheAmplitudeToBothSides) {
    Spawn(5.0f, 30.0f, 0.5f, [](SubRoot& s) {
        s.RotationDamp = 0;
        s.AngleAmplitude = 40;
        s.DistanceBetweenTurns = std::make_shared<FloatRange>(0.7f, 0.7f);
        s.DistortionAmplitude = 0;
    });
    float nextTurn = 0.7f;
    float heading = 0.0f;
    int left = 0, right = 0, frames = 0;
    float largest = 0.0f;
    while (Growing() && frames < 400) {
        const float before = Length();
        harness->Frame(kRootFrame);
        ++frames;
        if (!Growing()) break;
        float turn = Heading() - heading;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        if (before >= nextTurn) {
            nextTurn += 0.7f;
            EXPECT_LE(std::fabs(turn), 40.0f + 1e-3f) << "at length " << before;
            (turn > 0 ? left : right) += 1;
            largest = std::max(largest, std::fabs(turn));
        } else {
            EXPECT_NEAR(turn, 0.0f, 0.1f) << "a turn between the turning points, at length " << before;
        }
        heading = Heading();
    }
    EXPECT_GT(left + right, 30);
    EXPECT_GT(left, 8) << "side roots turn both ways";
    EXPECT_GT(right, 8) << "side roots turn both ways";
    EXPECT_GT(largest, 30.0f) << "turns use the whole amplitude";
}

// A jolt kicks the direction by up to DistortionAmplitude every DirectionDistortingDeltaDistance of
// length; between jolts the direction swings back to the target, keeping (RotationDamp²)^Δt of its
// angle each frame.
TEST_F(SubRootTest, JoltsKickTheDirectionWhichSwingsBackByItsDamping) {
    Spawn(5.0f, 30.0f, 0.5f, [](SubRoot& s) {
        s.RotationDamp = 0.5f;
        s.AngleAmplitude = 0;
        s.DistortionAmplitude = 30;
        s.DirectionDistortingDeltaDistance = std::make_shared<FloatRange>(1.0f, 1.0f);
    });
    const float keep = std::pow(0.25f, kRootFrame);
    float nextJolt = 1.0f;
    float heading = 0.0f;
    bool joltDue = false;
    int left = 0, right = 0, frames = 0;
    while (Growing() && frames < 400) {
        harness->Frame(kRootFrame);
        ++frames;
        if (!Growing()) break;
        const float now = Heading();
        if (joltDue) {
            // The kick landed after last frame's step: this step is the kicked direction, smoothed once.
            const float jolt = now / keep - heading;
            EXPECT_LE(std::fabs(jolt), 30.0f + 1e-2f);
            (jolt > 0 ? left : right) += 1;
        } else {
            EXPECT_NEAR(now, heading * keep, 0.1f) << "frame " << frames;
        }
        heading = now;
        joltDue = Length() >= nextJolt;
        if (joltDue) nextJolt += 1.0f;
    }
    EXPECT_GT(left + right, 20);
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(SubRootTest, WaterFoundIsReportedWithItsAmountAndGrowthGoesOn) {
    Spawn(5.0f, 5.0f);
    harness->Scene().Instantiate(Template("templates/water.json"), nullptr, Vec3{1.0f, 0, 0});
    harness->Frames(25, kRootFrame);
    ASSERT_EQ(waterFound.size(), 1u);
    EXPECT_FLOAT_EQ(waterFound[0], 2.0f);
    const float length = Length();
    harness->Frame(kRootFrame);
    EXPECT_TRUE(Growing());
    EXPECT_GT(Length(), length);
}

// ---------------------------------------------------------------------------------------------
// Player root

class GrowRootTest : public WorldContentTest {};

TEST_F(GrowRootTest, ReleasedInputKeepsTheDirectionAndANewInputIsTurnedToSmoothly) {
    WorldRun run(Config(), "", false);
    run.joystick->SetAxes(1, 0);
    run.Start();
    EXPECT_EQ(run.root->Direction(), Vec3(1, 0, 0));
    for (Vec2 released : {Vec2{0.1f, 0}, Vec2{0.07f, -0.07f}, Vec2{0, 0}}) {
        run.joystick->SetAxes(released.x, released.y);
        const float x = run.Head().x;
        run.harness.Frame(kRootFrame);
        EXPECT_EQ(run.root->Direction(), Vec3(1, 0, 0));
        EXPECT_GT(run.Head().x, x);  // it never stops by itself
    }
    run.joystick->SetAxes(0, -1);
    run.harness.Frame(kRootFrame);
    const float firstTurn = Vec3::Angle(run.root->Direction(), {1, 0, 0});
    EXPECT_GT(firstTurn, 5.0f);
    EXPECT_LT(firstTurn, 45.0f);
    ASSERT_TRUE(run.RunWhile([&] { return Vec3::Angle(run.root->Direction(), {0, -1, 0}) > 1.0f; }, 3.0f));
    run.harness.Frame(kRootFrame);  // the frame that finds it within 1° ends the smooth turn
    const Vec2 diagonal = Vec2{-1, -1}.Normalized();
    run.joystick->SetAxes(-1, -1);
    run.harness.Frame(kRootFrame);
    EXPECT_EQ(run.root->Direction(), Vec3(diagonal, 0));  // followed at once again
}

TEST_F(GrowRootTest, AnObstacleAheadSlowsThenStopsTheRootWhileWaterDrains) {
    WorldRun run(Config(), "scripts/right.json", false);
    // A rock whose left face is at x = 1.5 on the root's way.
    run.harness.Scene().Instantiate(Template("templates/rock.json"), nullptr, Vec3{3, 0, 0});
    run.Start();
    float previous = run.Head().x;
    bool slowed = false;
    for (int i = 0; i < 150; ++i) {
        const float gap = 1.5f - previous;  // the ray's hit distance for this frame
        run.harness.Frame(kRootFrame);
        const float step = run.Head().x - previous;
        const float mapped = (gap - 0.3f) / 1.2f;
        const float k = gap >= 1.5f ? 1.0f : (mapped > 0 ? std::sqrt(mapped) : 0.0f);
        ASSERT_NEAR(step, k * 2.0f * kRootFrame, 1e-5f) << "frame " << i << " gap " << gap;
        slowed = slowed || (k > 0 && k < 1);
        previous = run.Head().x;
    }
    EXPECT_TRUE(slowed);
    EXPECT_LE(1.5f - run.Head().x, 0.3f);
    const float water = run.root->Water();
    const float x = run.Head().x;
    run.RunFor(1.0f);
    EXPECT_EQ(run.Head().x, x);                           // stuck
    EXPECT_NEAR(run.root->Water(), water - 1.0f, 1e-3f);  // the water drains per second, not per length
    run.joystick->SetAxes(0, 1);                          // the script keeps right; steer up instead
    run.script->SetEnabled(false);
    run.RunFor(0.5f);
    EXPECT_NEAR(run.Head().y, 1.0f, 0.05f);  // free again
}

TEST_F(GrowRootTest, TheEndReasonIsHowTheWaterRanDry) {
    // The root grows right at 2 a second, spending 1 water a second: 1.5 water gets it 3 units far.
    struct Case {
        const char* what;
        const char* obstacle;  // a template put in its way, or none
        float x;               // where
        RunEnd reason;
    };
    const Case cases[] = {
        {"open ground", nullptr, 0, RunEnd::OutOfWater},
        {"a rock's face at x = 1.5", "templates/rock.json", 3, RunEnd::StuckOnRock},
        {"poison at x = 2", "templates/poison.json", 2, RunEnd::Poisoned},
    };
    for (const Case& c : cases) {
        RootConfig config = Config();
        config.StartWaterAmount = 1.5f;
        WorldRun run(config, "scripts/right.json", false);
        if (c.obstacle) run.harness.Scene().Instantiate(Template(c.obstacle), nullptr, Vec3{c.x, 0, 0});
        run.Start();
        ASSERT_TRUE(run.RunUntilEnded(10.0f)) << c.what;
        EXPECT_EQ(run.root->EndReason(), c.reason) << c.what;
        EXPECT_EQ(run.root->IsStalled(), c.reason == RunEnd::StuckOnRock) << c.what;
    }
}

TEST_F(GrowRootTest, EachWaterFindSpawnsTheCeilOfTheRootOfNumberOfRootsSideRoots) {
    struct Case {
        float numberOfRoots;
        bool subrootsActive;
        std::size_t spawned;
    };
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 2}, {4, true, 2},
                          {5, true, 3}, {9, true, 3}, {9, false, 0}};
    // Tuning that shows each factor: side roots at 0.6 of the root's speed, 30–60° off its direction.
    RootConfig config = Config();
    config.SubrootSpeed = 0.6f;
    config.BranchDirectionAngle = std::make_shared<FloatRange>(30.0f, 60.0f);
    for (const Case& c : cases) {
        WorldRun run(config, "scripts/right.json", false);
        run.params.numberOfRoots = c.numberOfRoots;
        run.Start();
        run.root->SetSubrootsActive(c.subrootsActive);
        run.root->OnWaterFound(0.0f);
        EXPECT_EQ(run.SubRootObjects().size(), c.spawned) << c.numberOfRoots;
        EXPECT_EQ(run.root->ChildGrowingsCount(), static_cast<int>(c.spawned));
        EXPECT_EQ(run.tookWater, 1);
        for (engine::Transform* s : run.SubRootObjects()) {
            EXPECT_NEAR(s->Position().x, run.root->WorldEndPosition().x, 1e-5f);
            EXPECT_NEAR(s->Position().z, 0.01f, 1e-6f);  // just behind the root
            const SubRoot* sub = s->object().GetComponent<SubRoot>();
            EXPECT_FLOAT_EQ(sub->Speed, 2.0f * 0.6f);
            EXPECT_NEAR(sub->Width, std::pow(sub->MaxLength, 0.3333f) * 0.05f, 1e-6f);
        }
    }
}

// Branching and step sounds wait on the root's length; spacings that are due at once (zero, or
// shorter than one frame of growth) still give at most one side root and one step a frame.
TEST_F(GrowRootTest, SpacingsDueAtOnceBranchAndStepAtMostOncePerFrame) {
    struct Case {
        float numberOfRoots;
        float spacingCoef;  // BranchingDistanceCoef, both ends
        float stepSpacing;  // StepSoundPlayingDeltaLength
    };
    // A frame grows 2 × 1/60 ≈ 0.033: 10 / 1000 × 0.5 = 0.005 is passed several times a frame.
    for (const Case c : {Case{1000, 0.5f, 0.001f}, Case{1000, 0.5f, -1}, Case{1, 0, 0}}) {
        RootConfig config = Config();
        config.BranchingDistanceCoef = std::make_shared<FloatRange>(c.spacingCoef, c.spacingCoef);
        config.StepSoundPlayingDeltaLength = c.stepSpacing;
        WorldRun run(config, "scripts/right.json", false);
        run.params.numberOfRoots = c.numberOfRoots;
        run.Start();
        Audio().ClearLog();
        constexpr int kFrames = 30;
        for (int frame = 1; frame <= kFrames; ++frame) {
            run.harness.Frame(kRootFrame);
            ASSERT_LE(run.SubRootObjects().size(), static_cast<std::size_t>(frame)) << c.numberOfRoots;
        }
        EXPECT_GT(run.SubRootObjects().size(), 0u);
        int steps = 0;
        for (const auto& e : Audio().Log()) steps += e.kind == engine::AudioEventKind::OneShot ? 1 : 0;
        EXPECT_GT(steps, 0) << c.stepSpacing;
        EXPECT_LE(steps, kFrames) << c.stepSpacing;
    }
}

// Side roots leave the tip to both sides of the growth direction, by the configured angle, as long as
// LengthOfRoots × BranchLengthCoef.
TEST_F(GrowRootTest, SideRootsLeaveToBothSidesWithinTheirAngleAndLength) {
    RootConfig config = Config();
    config.BranchDirectionAngle = std::make_shared<FloatRange>(30.0f, 60.0f);
    WorldRun run(config, "scripts/right.json", false);
    run.params.numberOfRoots = 9;
    run.params.lengthOfRoots = 8;
    run.Start();
    run.harness.Frame(kRootFrame);
    for (int i = 0; i < 8; ++i) run.root->OnWaterFound(0.0f);
    int left = 0, right = 0;
    for (engine::Transform* s : run.SubRootObjects()) {
        const SubRoot* sub = s->object().GetComponent<SubRoot>();
        const float angle = std::atan2(sub->PrimeDirection.y, sub->PrimeDirection.x) * engine::kRadToDeg;  // from +x
        EXPECT_GE(std::fabs(angle), 30.0f - 1e-3f);
        EXPECT_LE(std::fabs(angle), 60.0f + 1e-3f);
        (angle > 0 ? left : right) += 1;
        EXPECT_GE(sub->MaxLength, 8 * 0.95f - 1e-4f);
        EXPECT_LE(sub->MaxLength, 8 * 1.05f + 1e-4f);
    }
    EXPECT_EQ(left + right, 24);
    EXPECT_GE(left, 6) << "side roots turn both ways";
    EXPECT_GE(right, 6) << "side roots turn both ways";
}

TEST_F(GrowRootTest, WithoutWaterAndSideRootsTheRunEndsAfterTheWaitWithAnEmptyWalk) {
    RootConfig config = Config();
    config.StartWaterAmount = 0;
    WorldRun run(config, "scripts/right.json", false);
    const Vec3 camera = run.camera->GetPosition();
    const int tasksBefore = run.harness.Scene().Tasks().Count();
    run.Start();
    run.RunFor(0.5f);
    EXPECT_EQ(run.ranOutOfWater, 0);  // the wait is more than 0.5 s
    ASSERT_TRUE(run.RunUntilEnded(0.2f));
    EXPECT_EQ(run.ranOutOfWater, 1);
    EXPECT_EQ(run.levelCompleted, 0);
    run.harness.Frame(kRootFrame);
    EXPECT_EQ(run.harness.Scene().Tasks().Count(), tasksBefore) << "every task of the root ends with its run";
    EXPECT_EQ(run.root->Length(), 0.0f);
    EXPECT_EQ(run.camera->GetPosition(), camera);
    // The walk over one key point plays the filling sound and stops it at once.
    int plays = 0, stops = 0;
    double playTime = -1, stopTime = -2;
    for (const auto& e : Audio().Log()) {
        if (e.kind == engine::AudioEventKind::Play && e.loop) ++plays, playTime = e.time;
        if (e.kind == engine::AudioEventKind::Stop && e.loop) ++stops, stopTime = e.time;
    }
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(playTime, stopTime);
}

TEST_F(GrowRootTest, InitFillsTheWaterWithoutTouchingTheMaterialAndSpendingCanBeSwitchedOff) {
    WorldRun run(Config(), "scripts/right.json", false);
    EXPECT_EQ(run.root->Water(), 20.0f);
    EXPECT_EQ(run.Ribbon().GetFloat("_WaterLength"), 0.0f);
    run.root->IsSpendingWater = false;
    run.Start();
    run.RunFor(1.0f);
    EXPECT_EQ(run.root->Water(), 20.0f);
    EXPECT_GT(run.root->Length(), 1.5f);
    run.root->IsSpendingWater = true;
    run.harness.Frame(kRootFrame);
    EXPECT_FLOAT_EQ(run.root->Water(), 20.0f - kRootFrame);
    EXPECT_FLOAT_EQ(run.Ribbon().GetFloat("_WaterLength"), run.root->Water() / 2.0f);
    EXPECT_FLOAT_EQ(run.Ribbon().GetFloat("_Width"), 0.2f);
}

// ---------------------------------------------------------------------------------------------
// Whole runs of the test level

struct Sample {
    double time;
    Vec3 head;
    Vec3 end;
    float water;
    float length;
    bool active;
    bool poisoned;
    bool joystickShown;
    int children;
    std::size_t subRoots;
    Vec3 camera;
    float waterLength;
    float fillLength;
    bool operator==(const Sample&) const = default;
};

struct Trace {
    std::vector<Sample> samples;
    std::vector<double> tookWaterAt;
    std::vector<Vec3> endAtTookWater;
    std::vector<std::size_t> subRootsAtTookWater;
    double endedAt = -1;
};

// Runs the level until the run ended and `after` more seconds passed, one sample per frame.
Trace Record(WorldRun& run, float after = 2.0f) {
    Trace trace;
    const engine::Subscription heard = run.root->TookWater.Add([&] {
        trace.tookWaterAt.push_back(engine::Time::GameTime());
        trace.endAtTookWater.push_back(run.root->WorldEndPosition());
        trace.subRootsAtTookWater.push_back(run.SubRootObjects().size());
    });
    run.Start();
    while (engine::Time::GameTime() < 60.0) {
        run.harness.Frame(kRootFrame);
        trace.samples.push_back({engine::Time::GameTime(), run.Head(), run.root->WorldEndPosition(), run.root->Water(),
                                 run.root->Length(), run.root->IsActive(), run.root->IsPoisoned(),
                                 run.joystick->object().ActiveSelf(), run.root->ChildGrowingsCount(),
                                 run.SubRootObjects().size(), run.camera->GetPosition(),
                                 run.Ribbon().GetFloat("_WaterLength"), run.Ribbon().GetFloat("_FillLength")});
        if (run.Ended() && trace.endedAt < 0) trace.endedAt = engine::Time::GameTime();
        if (trace.endedAt >= 0 && engine::Time::GameTime() >= trace.endedAt + after) break;
    }
    return trace;
}

const Sample& At(const Trace& trace, double time) {
    for (const Sample& s : trace.samples)
        if (s.time >= time - 1e-6) return s;
    return trace.samples.back();
}

// The camera walks from the tip back to the start while `property` grows to the root's length.
// The walk begins `delay` seconds after the end sequence hid the joystick.
void ExpectWalkBack(const Trace& trace, float Sample::*property, float length, double delay) {
    double hiddenAt = -1;
    for (const Sample& s : trace.samples)
        if (!s.joystickShown && hiddenAt < 0) hiddenAt = s.time;
    std::vector<const Sample*> walk;
    for (const Sample& s : trace.samples)
        if (s.time > hiddenAt + delay + 1e-6 && s.time <= trace.endedAt) walk.push_back(&s);
    ASSERT_GT(walk.size(), 5u);
    const Sample& last = trace.samples.back();
    // Starts at the tip: the last key point is at most 0.5 behind it, and by the first sample the walk
    // has gone three frames of 0.2 (it passes key points without stopping at them).
    EXPECT_LT(Vec2::Distance(walk.front()->camera.xy(), last.end.xy()), 1.1f + 1e-3f);
    EXPECT_EQ(At(trace, trace.endedAt).camera.xy(), Vec2(0, 0));  // ends at the start
    float previous = -1.0f;
    for (const Sample* s : walk) {
        EXPECT_GE(s->*property, previous);
        previous = s->*property;
    }
    EXPECT_FLOAT_EQ(At(trace, trace.endedAt).*property, length);
}

class WorldTest : public WorldContentTest {};

TEST_F(WorldTest, AFinishRunTakesWaterPoisonAndObstaclesAndEndsWithLevelCompleted) {
    WorldRun run(Config(), "scripts/finish.json");
    engine::GameObject& firstPoison = run.level->transform().Find("Pickups/FirstPoison")->object();
    engine::GameObject& secondPoison = run.level->transform().Find("Pickups/SecondPoison")->object();
    const Trace trace = Record(run);

    // Exactly one outcome, and it stays the only one.
    EXPECT_EQ(run.levelCompleted, 1);
    EXPECT_EQ(run.ranOutOfWater, 0);
    ASSERT_GT(trace.endedAt, 0);

    // Water found by the root itself, then by a side root far off at (±6, -1): the second find
    // spawns its side root at the player root's tip, not where the side root was.
    ASSERT_GE(trace.tookWaterAt.size(), 2u);
    EXPECT_NEAR(trace.endAtTookWater[0].y, -1.0f, 0.1f);
    EXPECT_EQ(trace.subRootsAtTookWater[0], 0u);
    EXPECT_EQ(trace.subRootsAtTookWater[1], 1u);
    const engine::Transform* spawned = run.SubRootObjects()[1];
    EXPECT_NEAR(spawned->Position().x, trace.endAtTookWater[1].x, 1e-4f);
    EXPECT_NEAR(spawned->Position().y, trace.endAtTookWater[1].y, 1e-4f);
    EXPECT_LT(std::fabs(spawned->Position().x), 1.0f);
    // ...and its water flows in over 0.5 s instead of at once.
    const Sample& before = At(trace, trace.tookWaterAt[1]);
    const Sample& next = At(trace, trace.tookWaterAt[1] + kRootFrame);
    const Sample& later = At(trace, trace.tookWaterAt[1] + 0.6);
    EXPECT_LT(next.water - before.water, 0.5f);
    EXPECT_NEAR(later.water - before.water, 2.0f - 0.6f, 0.15f);

    // Full speed in the first layer, before the rock is in reach of the ray.
    EXPECT_NEAR(At(trace, 0.5).head.y - At(trace, 0.52).head.y, 2.0f * kRootFrame, 1e-5f);
    // The rock holds the root up while the water drains; steering right at 4 s frees it.
    const Sample& stuck = At(trace, 3.0);
    const Sample& stillStuck = At(trace, 3.5);
    EXPECT_EQ(stuck.head, stillStuck.head);
    EXPECT_NEAR(stillStuck.water - stuck.water, -0.5f, 1e-3f);
    EXPECT_GT(At(trace, 5.0).head.x, 1.5f);

    // Deeper layers are slower: 0.75 below depth 5, 0.5 below depth 10.
    auto speedAt = [&](double t) { return (At(trace, t).head.y - At(trace, t + kRootFrame).head.y) / kRootFrame; };
    EXPECT_NEAR(speedAt(8.0), 1.5f, 1e-3f);
    EXPECT_NEAR(speedAt(12.0), 1.0f, 1e-3f);

    // Poison doubles the loss for 1.5 s; the second one, taken meanwhile, does not extend it.
    double poisonedAt = -1, clearedAt = -1;
    for (const Sample& s : trace.samples) {
        if (s.poisoned && poisonedAt < 0) poisonedAt = s.time;
        if (!s.poisoned && poisonedAt >= 0 && clearedAt < 0) clearedAt = s.time;
    }
    ASSERT_GT(poisonedAt, 0);
    EXPECT_NEAR(clearedAt - poisonedAt, 1.5, kRootFrame + 1e-6);
    EXPECT_EQ(firstPoison.GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(secondPoison.GetComponent<engine::Collider2D>(), nullptr);
    for (const Sample& s : trace.samples) {
        if (s.time > clearedAt) {
            EXPECT_FALSE(s.poisoned) << s.time;
        }
    }
    EXPECT_NEAR(At(trace, poisonedAt + 1.0).water - At(trace, poisonedAt + 0.5).water, -1.0f, 1e-3f);
    EXPECT_NEAR(At(trace, clearedAt + 1.0).water - At(trace, clearedAt + 0.5).water, -0.5f, 1e-3f);
    EXPECT_EQ(run.Ribbon().GetInt("_IsPoisoned"), 0);
    EXPECT_EQ(Haptics().Count(engine::HapticType::Warning), 2);

    // The finish ends growth at once with water left and side roots still growing.
    const Sample* touched = nullptr;
    for (const Sample& s : trace.samples)
        if (!s.active && !touched) touched = &s;
    ASSERT_NE(touched, nullptr);
    EXPECT_GT(touched->water, 5.0f);
    EXPECT_GT(touched->children, 0);
    EXPECT_FALSE(At(trace, touched->time + kRootFrame).joystickShown);
    EXPECT_EQ(trace.samples.back().head, touched->head);
    EXPECT_EQ(Haptics().Count(engine::HapticType::HeavyImpact), 1);

    // The walk follows the shake and the wait after it, with the filling sound rising from 0.8.
    ExpectWalkBack(trace, &Sample::waterLength, run.root->Length(), 0.3 + 0.4 + kRootFrame);
    int oneShots = 0;
    for (const auto& e : Audio().Log()) {
        if (e.kind == engine::AudioEventKind::OneShot) ++oneShots;
        if (e.kind == engine::AudioEventKind::Play && e.loop) {
            EXPECT_FLOAT_EQ(e.pitch, 0.8f);
        }
        if (e.kind == engine::AudioEventKind::Stop && e.loop) {
            EXPECT_GT(e.pitch, 1.0f);
        }
    }
    // A step every 0.7 of growth, "water" for every find and "acid" for both poisons.
    const int steps = oneShots - run.tookWater - 2;
    EXPECT_LE(steps, static_cast<int>(run.root->Length() / 0.7f));
    EXPECT_GE(steps, static_cast<int>(run.root->Length() / 0.7f) - 3);
}

TEST_F(WorldTest, ADryWaitLetsASideRootFindWaterAndTheRunEndsWithRanOutOfWater) {
    RootConfig config = Config();
    config.StartWaterAmount = 1.0f;
    config.MinWaitTimeForFillingUp = 0.3f;
    WorldRun run(config, "scripts/dry.json");
    const Trace trace = Record(run);

    EXPECT_EQ(run.ranOutOfWater, 1);
    EXPECT_EQ(run.levelCompleted, 0);

    // Dry while a side root still grows: the root waits (past the minimum wait) instead of ending...
    const Sample* dry = nullptr;
    for (const Sample& s : trace.samples)
        if (s.water <= 0 && !dry) dry = &s;
    ASSERT_NE(dry, nullptr);
    EXPECT_GT(dry->children, 0);
    ASSERT_EQ(trace.tookWaterAt.size(), 2u);
    EXPECT_GT(trace.tookWaterAt[1] - dry->time, 0.3 + kRootFrame);
    EXPECT_TRUE(At(trace, trace.tookWaterAt[1] - kRootFrame).joystickShown);
    // ...and the side root's water sets it growing again (to the right, as steered meanwhile).
    const Sample& rescued = At(trace, trace.tookWaterAt[1]);
    EXPECT_GT(At(trace, trace.tookWaterAt[1] + 0.5).length, rescued.length + 0.5f);
    EXPECT_GT(At(trace, trace.tookWaterAt[1] + 0.5).head.x, rescued.head.x + 0.5f);
    // It ends only once no side root grows any more.
    EXPECT_EQ(At(trace, trace.endedAt).children, 0);

    ExpectWalkBack(trace, &Sample::fillLength, run.root->Length(), 0.0);
}

TEST_F(WorldTest, TheSameSeedAndScriptGiveTheSameRun) {
    Trace first, second;
    {
        WorldRun run(Config(), "scripts/finish.json");
        first = Record(run);
    }
    {
        WorldRun run(Config(), "scripts/finish.json");
        second = Record(run);
    }
    ASSERT_EQ(first.samples.size(), second.samples.size());
    for (std::size_t i = 0; i < first.samples.size(); ++i) ASSERT_EQ(first.samples[i], second.samples[i]) << i;
    EXPECT_EQ(first.tookWaterAt, second.tookWaterAt);
}

// The game's own root content loads and grows (the test level above has content of its own).
TEST(RootContentTest, TheGameRootPickupAndRockTemplatesLoadAndGrow) {
    RegisterRootTestComponents();
    engine::Content::SetRoot({});
    engine::TemplateLibrary::Instance().Clear();
    auto& library = engine::TemplateLibrary::Instance();
    for (const char* path :
         {"templates/water.json", "templates/poison.json", "templates/boulder_0.json", "templates/boulder_1.json",
          "templates/boulder_2.json", "templates/boulder_3.json", "templates/subroot.json"})
        EXPECT_NO_THROW(library.Get(path)) << path;
    {
        EngineHarness harness;
        FixedRootParameters params;
        RootConfig config;
        config.StartWaterAmount = 5;
        config.DrawingWaterPerUnit = 1;
        config.BranchingDistanceCoef = std::make_shared<FloatRange>(0.1f, 0.1f);
        config.BranchLengthCoef = std::make_shared<FloatRange>(1, 1);
        config.BranchDirectionAngle = std::make_shared<FloatRange>(30, 60);
        config.SubrootSpeed = 1;
        config.StepSoundPlayingDeltaLength = 1;
        auto* root = harness.Scene().Instantiate(library.Get("templates/root.json"))->GetComponent<GrowRoot>();
        root->Init(config, &params, SubrootConfig{});
        harness.Frame(kRootFrame);
        root->StartGrowing();
        harness.Frames(50, kRootFrame);
        EXPECT_GT(root->Depth(), 1.0f);
        EXPECT_GT(root->object().transform().Find("SubRoots")->ChildCount(), 0);
    }
    library.Clear();
}

}  // namespace
}  // namespace rw::test
