// Shared pieces of the root tests and benchmarks: registration, upgradable values set by hand, the
// test world's root tuning, and a headless run of the small test level in tests/data/world (stage with
// camera and sounds, a level with three ground layers, a rock, water, poison and a finish, and the
// player root with a scripted joystick). Free of the test framework, so the benchmarks use it too; the
// tests' fixture is in tests/support/RootWorldTest.hpp.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioComponents.hpp"
#include "engine/audio/AudioService.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/haptics/HapticsService.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/input/JoystickScript.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/flow/VibrationManager.hpp"
#include "game/level/Ground.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/root/IRootParameters.hpp"
#include "game/root/RootComponents.hpp"
#include "game/root/SubRoot.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/AudioManager.hpp"
#include "utils/CameraFollow.hpp"
#include "utils/Random.hpp"
#include "utils/SoundComponents.hpp"

namespace rw::test {

/// One frame: also the fixed physics step, so every frame has exactly one contact search.
inline constexpr float kRootFrame = 0.02f;

inline void RegisterRootTestComponents() {
    static const bool registered = [] {
        auto& r = engine::ComponentRegistry::Instance();
        engine::RegisterPhysicsComponents(r);
        engine::RegisterRenderComponents(r);
        engine::RegisterInputComponents(r);
        engine::RegisterAudioComponents(r);
        RegisterSoundComponents(r);
        RegisterRootComponents(r);
        return true;
    }();
    (void)registered;
}

/// The five upgradable values, set by the test. The speed carries the ground layer's factor at the
/// root's depth, as the run's manager hands it over.
class FixedRootParameters : public IRootParameters {
public:
    float speed = 2.0f;
    float waterLoss = 1.0f;
    float numberOfRoots = 1.0f;
    float lengthOfRoots = 10.0f;
    const Ground* ground = nullptr;
    const GrowRoot* root = nullptr;

    float Speed() const override { return speed * (ground && root ? ground->DepthToSpeed(root->Depth()) : 1.0f); }
    float WaterLoss() const override { return waterLoss; }
    float NumberOfRoots() const override { return numberOfRoots; }
    float LengthOfRoots() const override { return lengthOfRoots; }
    float GoldBonus() const override { return 1.0f; }
};

/// The test world's root tuning, tests/data/world/config/root.json, read whatever the content folder is.
inline RootConfig WorldRootConfig() {
    const std::string file = std::string(ROOTWARD_TEST_DATA_DIR) + "/world/config/root.json";
    std::ifstream in(file);
    RootConfig config;
    engine::LoadContext context(file, nullptr);
    engine::RecordSchema<RootConfig>().Load(config, engine::Json::parse(in), context, "");
    return config;
}

/// A headless run on the test stage: the level (unless left out) and the player root instanced and
/// created on construction, the joystick driven by the script at `scriptPath` (none: the test sets
/// the axes). Start begins the run and the script together.
class WorldRun {
public:
    FixedRootParameters params;
    EngineHarness harness;
    engine::GameObject* level = nullptr;
    GrowRoot* root = nullptr;
    Ground* ground = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::JoystickScript* script = nullptr;
    CameraFollow* camera = nullptr;
    int levelCompleted = 0;
    int ranOutOfWater = 0;
    int tookWater = 0;

    explicit WorldRun(const RootConfig& config, const std::string& scriptPath = "", bool withLevel = true) {
        engine::Scene& scene = harness.Scene();
        scene.Instantiate(engine::TemplateLibrary::Instance().Get("templates/stage.json"));
        if (withLevel) {
            level = scene.Instantiate(engine::TemplateLibrary::Instance().Get("templates/level.json"));
            ground = level->GetComponentInChildren<Ground>();
        }
        engine::GameObject* rootObject =
            scene.Instantiate(engine::TemplateLibrary::Instance().Get("templates/root.json"));
        root = rootObject->GetComponent<GrowRoot>();
        joystick = rootObject->transform().Find("Joystick")->object().GetComponent<engine::Joystick>();
        script = scene.CreateObject("Script")->AddComponent<engine::JoystickScript>();
        script->SetJoystick(joystick);
        if (!scriptPath.empty()) script->SetKeys(engine::JoystickScript::Load(scriptPath));
        camera = CameraFollow::main();
        params.ground = ground;
        params.root = root;
        root->Init(config, &params, SubrootConfig{});
        root->KeepUntilDestroyed(root->LevelCompleted.Add([this] { ++levelCompleted; }));
        root->KeepUntilDestroyed(root->RanOutOfWater.Add([this] { ++ranOutOfWater; }));
        root->KeepUntilDestroyed(root->TookWater.Add([this] { ++tookWater; }));
        harness.Frame(kRootFrame);  // every component started
    }

    void Start() {
        script->Restart();
        root->StartGrowing();
    }
    bool Ended() const { return levelCompleted + ranOutOfWater > 0; }
    /// Runs frames until the run ended (true) or `seconds` passed (false).
    bool RunUntilEnded(float seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (!Ended() && engine::Time::GameTime() < end) harness.Frame(kRootFrame);
        return Ended();
    }
    /// Runs frames while `condition` holds, at most `seconds`; true when it stopped holding.
    template <class F>
    bool RunWhile(F condition, float seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (condition()) {
            if (engine::Time::GameTime() >= end) return false;
            harness.Frame(kRootFrame);
        }
        return true;
    }
    void RunFor(float seconds) {
        const double end = engine::Time::GameTime() + seconds - 1e-6;
        while (engine::Time::GameTime() < end) harness.Frame(kRootFrame);
    }

    engine::Vec3 Head() const { return root->object().transform().Find("Head")->Position(); }
    engine::Material& Ribbon() const { return *root->Material(); }
    /// Side roots still growing.
    std::vector<SubRoot*> GrowingSubRoots() {
        std::vector<SubRoot*> out;
        harness.Scene().FindObjectsOfType(out);
        return out;
    }
    /// Side-root objects spawned so far (also those whose logic is gone), in spawn order.
    std::vector<engine::Transform*> SubRootObjects() const {
        return root->object().transform().Find("SubRoots")->Children();
    }
};

/// The test world's root tuning with water that never runs out. The root of GrowingRootsWorld sends out
/// no side roots of its own, so the test world's side-root settings do not matter there.
inline RootConfig EndlessWaterRootConfig() {
    RootConfig c = WorldRootConfig();
    c.StartWaterAmount = 1e9f;
    return c;
}

/// The game's root and side-root templates in a headless engine: the player root grows on and
/// `sideRoots` side roots wander without ever stopping, among pickups and rocks out of their reach.
/// Every frame after construction is a steady one (the root benchmarks and the allocation test).
class GrowingRootsWorld {
public:
    explicit GrowingRootsWorld(int sideRoots) {
        RegisterRootTestComponents();
        AudioManager::IsSoundEnabled = false;
        auto& library = engine::TemplateLibrary::Instance();
        engine::Scene& scene = _harness.Scene();
        for (int i = 0; i < 60; ++i) {
            const engine::Vec3 at{200.0f + static_cast<float>(i % 6) * 3.0f, -static_cast<float>(i) * 2.0f, 0};
            scene.Instantiate(library.Get(i % 3 == 0 ? "templates/boulder_0.json" : "templates/water.json"), nullptr,
                              at);
        }
        _params.numberOfRoots = 0;  // no spawning while measuring
        _params.lengthOfRoots = 5;
        _root = scene.Instantiate(library.Get("templates/root.json"))->GetComponent<GrowRoot>();
        _root->Init(EndlessWaterRootConfig(), &_params, SubrootConfig{});
        _root->SetGrowthLimits(_params.speed, _params.waterLoss);  // as the run's manager gives them
        _root->object().transform().Find("Joystick")->object().GetComponent<engine::Joystick>()->SetAxes(0.2f, -1.0f);
        _harness.Frame(kRootFrame);
        _root->StartGrowing();
        engine::Transform* container = _root->object().transform().Find("SubRoots");
        for (int i = 0; i < sideRoots; ++i) {
            engine::GameObject* o = scene.Instantiate(library.Get("templates/subroot.json"), container,
                                                      engine::Vec3{Random::Range(-3.0f, 3.0f), -1.0f, 0.01f});
            auto* sub = o->GetComponent<SubRoot>();
            const float angle = Random::Range(0.0f, 360.0f);
            sub->PrimeDirection = engine::Quat::AroundZ(angle) * engine::Vec3{1, 0, 0};
            sub->Speed = 0.7f;
            sub->MaxLength = 30.0f;  // still growing after warm-up and every measured frame
            sub->MinLengthBySpeed = 0.0f;
            sub->Width = 0.08f;
            sub->StartGrowing();
        }
        for (int i = 0; i < 250; ++i) _harness.Frame(kRootFrame);  // past the first key points and checks
    }
    void Frame() { _harness.Frame(kRootFrame); }

private:
    FixedRootParameters _params;
    EngineHarness _harness;
    GrowRoot* _root = nullptr;
};

}  // namespace rw::test
