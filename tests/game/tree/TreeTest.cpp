// The tree above ground on a small fixture: a straight-growing branch template (no wandering, the drawn
// end on the head), side decorations switched off by a leaf width no branch reaches, so every leaf is a
// tip leaf. The random source is seeded by the harness, so each tree is the same on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/root/GrowingLine2D.hpp"
#include "game/tree/Tree.hpp"
#include "game/tree/TreeBranch.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/AudioManager.hpp"

namespace rw::test {
namespace {

constexpr float kFrame = 0.02f;

const char* kBranch = R"({
  "name": "Branch",
  "components": [
    {"type": "MeshRenderer"},
    {"type": "GrowingLine2D", "settings": {"_minAngle": 4, "_minDistance": 0.04, "_maxDistance": 0.3}},
    {"type": "TreeBranch", "settings": {"GrowDamp": 0, "_headCollider": "Head", "_line": ".",
      "_rotationSpeed": 0, "_angleTolerance": 0, "_angleAmplitude": 0, "_isRotatingByLength": false,
      "_leafs": ["test/leaf"], "_flowers": ["test/flower"]}}],
  "children": [{"name": "Head"}]
})";

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();
        engine::TemplateLibrary::Instance().Clear();
        AudioManager::IsSoundEnabled = false;
        auto& library = engine::TemplateLibrary::Instance();
        library.Add("test/leaf", engine::Json::parse(R"({"name": "Leaf"})"));
        library.Add("test/flower", engine::Json::parse(R"({"name": "Flower"})"));
        library.Add("test/branch", engine::Json::parse(kBranch));
    }
    void TearDown() override { engine::TemplateLibrary::Instance().Clear(); }

    Tree* Make(float minFullness, float fullGrowingTime, float minWidth = 0.05f, float length = 4.0f) {
        engine::Json settings = {{"_mainBranch", "test/branch"},
                                 {"_branchTemplate", "test/branch"},
                                 {"_speed", 2.0},
                                 {"_branchingAngle", 40.0},
                                 {"_length", length},
                                 {"_width", 1.0},
                                 {"_minWidth", minWidth},
                                 {"_minWidthForLeafs", 10.0},
                                 {"_angleOverBranches", 0.5},
                                 {"_growWaitTime", 0.1},
                                 {"_fullGrowingTime", fullGrowingTime},
                                 {"MinFullnes", minFullness}};
        engine::Json node = {{"name", "Tree"},
                             {"position", {1, 2, 0}},
                             {"components", engine::Json::array({{{"type", "Tree"}, {"settings", settings}}})}};
        const auto& proto = engine::TemplateLibrary::Instance().Add("test/tree" + std::to_string(++_trees), node);
        Tree* tree = h.Scene().Instantiate(proto)->GetComponent<Tree>();
        tree->KeepUntilDestroyed(tree->GrewUp.Add([this] { grewUpAt.push_back(engine::Time::GameTime() - grownAt); }));
        return tree;
    }
    void Grow(Tree* tree, float fullness) {
        grownAt = engine::Time::GameTime();
        tree->Grow(fullness);
    }
    std::vector<TreeBranch*> Branches(Tree* tree) {
        std::vector<TreeBranch*> all;
        tree->object().GetComponentsInChildren(all);
        return all;
    }
    static std::vector<engine::GameObject*> Leaves(TreeBranch* branch) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : branch->transform().Children())
            if (child->object().Name() == "Leaf") out.push_back(&child->object());
        return out;
    }
    static float HeadAngle(TreeBranch* b) { return b->transform().Find("Head")->LocalRotation().ZDegrees(); }

    EngineHarness h;
    double grownAt = 0;
    std::vector<double> grewUpAt;
    int _trees = 0;
};

// Fullness 0 with MinFullnes 0.2 and a full time of 10 s grows for 2 s; fullness 1 for the full 10 s.
TEST_F(TreeTest, TheGrowingTimeFollowsTheFullnessAboveItsFloor) {
    struct Case {
        float minFullness;
        float fullness;
        double seconds;
    };
    for (const Case c :
         {Case{0.2f, 0.0f, 2.0}, Case{0.2f, 0.5f, 6.0}, Case{0.2f, 1.0f, 10.0}, Case{0.0f, 0.25f, 2.5}}) {
        grewUpAt.clear();
        Tree* tree = Make(c.minFullness, 10.0f, 2.0f);  // no side branches: only the time matters here
        Grow(tree, c.fullness);
        h.RunFor(static_cast<float>(c.seconds) + 1.0f, kFrame);
        ASSERT_EQ(grewUpAt.size(), 1u) << c.fullness;
        EXPECT_NEAR(grewUpAt[0], c.seconds, kFrame + 1e-6) << "fullness " << c.fullness;
        h.Scene().Destroy(&tree->object());
    }
}

// When the time is up every unfinished tip gets a leaf with chance 1 − fullness, never below 0.3.
TEST_F(TreeTest, StoppingLeavesTheUnfinishedTipsByTheLeafChance) {
    struct Case {
        float fullness;
        double minShare, maxShare;
    };
    for (const Case c : {Case{0.0f, 1.0, 1.0}, Case{1.0f, 0.1, 0.55}}) {
        grewUpAt.clear();
        // A trunk far too long to finish: the tree is stopped while it and its branches still grow.
        Tree* tree = Make(0.3f, c.fullness > 0.5f ? 6.0f : 20.0f, 0.02f, 30.0f);  // 6 s either way
        Grow(tree, c.fullness);
        h.RunFor(6.5f, kFrame);
        ASSERT_EQ(grewUpAt.size(), 1u);
        int unfinished = 0, leaves = 0;
        for (TreeBranch* b : Branches(tree)) {
            const auto tipLeaves = Leaves(b);
            if (b->Length() >= b->MaxLength) {
                EXPECT_EQ(tipLeaves.size(), 1u) << "a branch that reached its length has its own tip leaf";
                continue;
            }
            ++unfinished;
            ASSERT_LE(tipLeaves.size(), 1u);
            leaves += static_cast<int>(tipLeaves.size());
            for (engine::GameObject* leaf : tipLeaves) {
                const engine::Vec3 at = leaf->transform().Position();
                const engine::Vec3 end = b->WorldEndPosition();
                EXPECT_NEAR(at.x, end.x, 1e-4f);
                EXPECT_NEAR(at.y, end.y, 1e-4f);
                EXPECT_NEAR(at.z, end.z - 0.001f, 1e-5f);
                // Its up axis points along the branch.
                EXPECT_NEAR(leaf->transform().LocalRotation().ZDegrees(), HeadAngle(b) - 90.0f, 1e-2f);
            }
        }
        ASSERT_GT(unfinished, 15) << "fullness " << c.fullness;
        const double share = static_cast<double>(leaves) / unfinished;
        EXPECT_GE(share, c.minShare) << "fullness " << c.fullness << ": " << leaves << " of " << unfinished;
        EXPECT_LE(share, c.maxShare) << "fullness " << c.fullness << ": " << leaves << " of " << unfinished;
        // Stopped means stopped: nothing grows any more.
        std::vector<float> lengths;
        for (TreeBranch* b : Branches(tree)) lengths.push_back(b->Length());
        h.RunFor(1.0f, kFrame);
        std::size_t i = 0;
        for (TreeBranch* b : Branches(tree)) EXPECT_EQ(b->Length(), lengths[i++]);
        h.Scene().Destroy(&tree->object());
        h.Frame(kFrame);
    }
}

// Side branches sprout to both sides every 15–30 % of the parent's length, turned by the branching
// angle, as wide as √power × width × 0.4…0.8 and as long as √power × length × 0.4…0.8, with the
// angle shrunk by its factor; the drawn width grows with the length.
TEST_F(TreeTest, SideBranchesSproutByPowerToBothSidesAtTheirSpacing) {
    Tree* tree = Make(1.0f, 6.0f, 0.02f, 8.0f);
    Grow(tree, 1.0f);
    struct Sprout {
        TreeBranch* parent;
        float at;  // the parent's length when it sprouted
        float parentAngle;
        TreeBranch* child;
    };
    std::vector<Sprout> sprouts;
    std::map<TreeBranch*, std::size_t> known;
    int widthChecks = 0;
    for (int frame = 0; frame < 250; ++frame) {
        h.Frame(kFrame);
        for (TreeBranch* b : Branches(tree)) {
            std::size_t& seen = known[b];
            for (; seen < b->Branches().size(); ++seen)
                sprouts.push_back({b, b->Length(), HeadAngle(b), b->Branches()[seen]});
            if (b->Length() > 0) {
                if (const engine::Material* material = b->GetComponent<GrowingLine2D>()->Material()) {
                    EXPECT_NEAR(material->GetFloat("_Width"), b->Width * b->Length() / b->MaxLength, 1e-5f);
                    ++widthChecks;
                }
            }
        }
    }
    ASSERT_GT(sprouts.size(), 10u);
    EXPECT_GT(widthChecks, 100);
    std::map<std::pair<TreeBranch*, int>, float> lastAt;
    int left = 0, right = 0, trunkSprouts = 0;
    for (const Sprout& s : sprouts) {
        const float power = 1.0f - s.at / s.parent->MaxLength;
        const float root = std::sqrt(power);
        EXPECT_GE(s.child->Width, 0.4f * root * s.parent->Width - 1e-5f);
        EXPECT_LE(s.child->Width, 0.8f * root * s.parent->Width + 1e-5f);
        EXPECT_GE(s.child->Width, s.parent->MinWidth);
        EXPECT_GE(s.child->MaxLength, 0.4f * root * s.parent->MaxLength - 1e-4f);
        EXPECT_LE(s.child->MaxLength, 0.8f * root * s.parent->MaxLength + 1e-4f);
        EXPECT_FLOAT_EQ(s.child->BranchingAngle, s.parent->BranchingAngle * 0.5f);
        EXPECT_FLOAT_EQ(s.child->Speed, s.parent->Speed);
        float turn = std::atan2(s.child->PrimeDirection.y, s.child->PrimeDirection.x) * 57.29578f - s.parentAngle;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        EXPECT_NEAR(std::fabs(turn), s.parent->BranchingAngle, 1e-2f);
        const int side = turn > 0 ? 1 : -1;
        (side > 0 ? left : right) += 1;
        // Each side keeps its own spacing from the branch's base. (Checked on the trunk, which is wide
        // enough for a branch at every point: elsewhere a point too thin for a branch leaves a gap.)
        if (s.parent == tree->Trunk()) {
            const float previous = lastAt.count({s.parent, side}) ? lastAt[{s.parent, side}] : 0.0f;
            const float step = (s.at - previous) / s.parent->MaxLength;
            const float slack = s.parent->Speed * kFrame / s.parent->MaxLength + 1e-4f;  // seen a frame late
            EXPECT_GE(step, 0.15f - slack) << "a sprout too soon after the one before on its side";
            EXPECT_LE(step, 0.3f + slack) << "a sprout too late after the one before on its side";
            ++trunkSprouts;
        }
        lastAt[{s.parent, side}] = s.at;
    }
    EXPECT_GT(left, 3);
    EXPECT_GT(right, 3);
    EXPECT_GE(trunkSprouts, 6);
    // The trunk points up from the tree and the first generation's angle is the tree's.
    EXPECT_FLOAT_EQ(tree->Trunk()->BranchingAngle, 40.0f);
    EXPECT_EQ(tree->Trunk()->PrimeDirection, engine::Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(tree->Trunk()->MinWidth, 0.02f);
}

}  // namespace
}  // namespace rw::test
