// The one-line helpers over scene objects, children and particle effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/fx/ParticleEffect.hpp"
#include "engine/fx/ParticleService.hpp"
#include "engine/ui/Image.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw::test {
namespace {
namespace PE = rw::PelnorExtensions;
using engine::GameObject;

// The members are set up in the order they are declared, and parent is created through h, so h
// must stay first.
struct SceneHelpersTest : ::testing::Test {
    EngineHarness h;
    GameObject* parent = h.Scene().CreateObject("Parent");
    std::vector<GameObject*> children;
    SceneHelpersTest() {
        for (const char* name : {"A", "B", "C"}) {
            GameObject* child = h.Scene().CreateObject(name);
            child->transform().SetParent(&parent->transform());
            children.push_back(child);
        }
        // The particle service is reached through static calls, so what it recorded can outlast a
        // test. The log is emptied here so that a test counts only its own effects.
        engine::ParticleService::SetBackend(nullptr);
        engine::ParticleService::Recording()->ClearLog();
    }
    // Joins the names of the objects whose own flag equals active, in list order. With A and C on
    // and B off it gives "AC" for true and "B" for false. It reads ActiveSelf, so the parent's
    // state plays no part.
    std::string Names(const std::vector<GameObject*>& objects, bool active) {
        std::string out;
        for (GameObject* o : objects)
            if (o->ActiveSelf() == active) out += o->Name();
        return out;
    }
};

TEST_F(SceneHelpersTest, SetActiveActivateAndDeactivateSetTheFlagsOfObjectsOrOfComponentsObjects) {
    PE::SetActive(children, false);
    EXPECT_EQ(Names(children, false), "ABC");
    // References, an empty one among them, and components stand for their objects.
    std::vector<engine::Ref<GameObject>> refs{children[0], nullptr, children[2]};
    // The empty reference is skipped, and B, which is not in the list, stays off.
    PE::SetActive(refs, true);
    EXPECT_EQ(Names(children, true), "AC");
    // The image sits on B, the one object still off, so switching it on through the component
    // completes "ABC".
    std::vector<engine::ui::Image*> images{children[1]->AddComponent<engine::ui::Image>()};
    PE::SetActive(images, true);
    EXPECT_EQ(Names(children, true), "ABC");
    PE::Deactivate(*children[1]);
    EXPECT_EQ(Names(children, false), "B");
    PE::Activate(*children[1]);
    EXPECT_EQ(Names(children, false), "");
}

TEST_F(SceneHelpersTest, ForEachChildVisitsDirectChildrenInSiblingOrderAndDestroyChildrenEndsThemWithTheFrame) {
    GameObject* grandchild = h.Scene().CreateObject("D");
    // D hangs below A, so a visit that went deeper than direct children would add a D to the
    // string.
    grandchild->transform().SetParent(&children[0]->transform());
    std::string visited;
    PE::ForEachChild(parent->transform(), [&](engine::Transform& child) { visited += child.object().Name(); });
    EXPECT_EQ(visited, "ABC");

    // One Ref to a direct child and one to the grandchild: destroying the children must take along
    // what hangs below them.
    engine::Ref<GameObject> first = children[0], deep = grandchild;
    PE::DestroyChildren(parent->transform());
    EXPECT_TRUE(first) << "destruction waits for the end of the frame";
    h.Frame(0.1f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(deep);
    EXPECT_EQ(parent->transform().ChildCount(), 0);
}

TEST_F(SceneHelpersTest, PlayStartsEveryEffectInOrderWhereItStands) {
    std::vector<engine::ParticleEffect*> effects;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The x value equals the index, so each recorded position tells which effect was played.
        children[i]->transform().SetPosition({static_cast<float>(i), 2, 0});
        effects.push_back(children[i]->AddComponent<engine::ParticleEffect>());
    }
    h.Frame(0.1f);
    children[1]->SetActive(false);  // an inactive effect does not start
    PE::Play(effects);
    const auto& log = engine::ParticleService::Recording()->Log();
    // Asserted rather than expected, because the lines below index the log and must not run on a
    // shorter one.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].position, (engine::Vec3{0, 2, 0}));
    // The second entry is at x = 2, not 1: the inactive middle effect left no record and the order
    // of the list was kept.
    EXPECT_EQ(log[1].position, (engine::Vec3{2, 2, 0}));
}

}  // namespace
}  // namespace rw::test
