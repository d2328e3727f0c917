// The shipped content: the game configuration, the level table and its environments, the upgrade assets and
// the recommended tree settings load and fit the rules the run's manager relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/economy/UpgradeParameter.hpp"
#include "game/flow/GameComponents.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/level/FluidSource.hpp"
#include "game/level/Ground.hpp"
#include "game/level/Level.hpp"
#include "game/root/Root.hpp"
#include "game/tree/Tree.hpp"
#include "game/tree/TreeBranch.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Both the per-asset checks and the search for the cheapest first price walk this list, so a new
// upgrade asset is covered only once its path is added here.
const char* const kUpgrades[] = {"config/upgrades/speed.json", "config/upgrades/water.json",
                                 "config/upgrades/number.json", "config/upgrades/length.json",
                                 "config/upgrades/bonus.json"};

// Runs each test against the real content directory. The content root and the template library are
// shared by the whole process, so the fixture sets them up and puts them back around every test.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllComponents();
        engine::Content::SetRoot(ROOTWARD_CONTENT_DIR);
        // Empties the library after the root is set, so nothing another test cached or added is
        // mistaken for a shipped asset.
        engine::TemplateLibrary::Instance().Clear();
    }
    void TearDown() override {
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }
    static std::shared_ptr<const GameConfig> Config() {
        return engine::TemplateLibrary::Instance().Asset<GameConfig>("config/game.json");
    }
    // Hands out a plain reference and keeps no owner of its own, so use the result within the
    // test, before TearDown clears the library.
    static const UpgradeParameter& Upgrade(const char* path) {
        return *engine::TemplateLibrary::Instance().Asset<UpgradeParameter>(path);
    }
    /// The layers the player root's look-ahead ray is cast against, as its template sets them.
    static std::uint32_t RootObstacleMask() {
        // Reads the raw JSON rather than an instance, and looks only at the components of the
        // template's top node, not at its children.
        const engine::Json root = engine::Content::ReadJson("templates/root.json");
        for (const engine::Json& component : root["components"])
            if (component["type"] == "GrowRoot") return component["settings"]["_obstacleLayer"].get<std::uint32_t>();
        // ADD_FAILURE records the failure but does not stop the test, so the caller must still
        // reject the 0 returned below.
        ADD_FAILURE() << "templates/root.json has no GrowRoot";
        return 0;
    }
};

/// The world-space box of a box collider on an unrotated object.
struct WorldBox {
    float left, right, bottom, top;
};
// The object must carry a BoxCollider2D, as the pointer is used unchecked; the level test asserts
// that first. Half sizes use the world scale: a Size.x of 4 under a scale of 3 gives hw = 6, so at
// x = 0 with no offset the box spans -6 to 6.
WorldBox BoxOf(const engine::GameObject& o) {
    const auto* box = o.GetComponent<engine::BoxCollider2D>();
    const engine::Vec3 p = o.transform().Position();
    const engine::Vec3 s = o.transform().LossyScale();
    const float hw = box->Size.x * s.x / 2, hh = box->Size.y * s.y / 2;
    return {p.x + box->Offset.x - hw, p.x + box->Offset.x + hw, p.y + box->Offset.y - hh, p.y + box->Offset.y + hh};
}

TEST_F(ShippedContent, ConfigurationLoadsWithTheLevelCurve) {
    const auto config = Config();
    // The summary has a star to show for each star a level can give.
    EXPECT_GE(config->MaxStars, 1);
    // Stays 0 when no GameOverUI is found, which then fails the comparison with MaxStars, itself
    // required to be at least 1.
    std::size_t summaryStars = 0;
    // A std::function, because the lambda has to call itself by name. Missing "components" or
    // "children" keys read as empty arrays, which is what ends the recursion at the leaves.
    const std::function<void(const engine::Json&)> find = [&](const engine::Json& node) {
        for (const auto& c : node.value("components", engine::Json::array()))
            if (c.value("type", "") == "GameOverUI") summaryStars = c["settings"]["_stars"].size();
        for (const auto& child : node.value("children", engine::Json::array())) find(child);
    };
    find(engine::Content::ReadJson("ui/summary.json"));
    EXPECT_GE(summaryStars, static_cast<std::size_t>(config->MaxStars));
    // The curve of 60 levels, then a long lap through its later designs that no 2000 runs get past.
    ASSERT_GE(config->LevelsSet->Levels.size(), 2001u);
    EXPECT_LE(config->RootSpeed->Min, config->RootSpeed->Max);
    EXPECT_GT(config->RootConfig.StartWaterAmount, 0.0f);
    EXPECT_GT(config->RootConfig.WaterAddingPerSecond, 0.0f);
    EXPECT_GT(config->RootConfig.DrawingWaterPerUnit, 0.0f);
    EXPECT_GT(config->RootConfig.FillingUpSpeed, 0.0f);
    // Levels count from 1 here, and the money check also reads level 61 through level + 1.
    for (int level = 1; level <= 60; ++level) {
        EXPECT_GT(config->GetLevelConfig(level).moneyPerLevel, 0.0f) << level;
        EXPECT_GE(config->GetMoneyForLevel(level + 1), config->GetMoneyForLevel(level)) << "money never shrinks";
    }
    // Nothing a run pays may come near the largest 32-bit count: every run of 2000 at the most a run
    // can pay (the top gold bonus, a reward of five times) adds up to less than it.
    const UpgradeParameter& bonus = Upgrade("config/upgrades/bonus.json");
    // The bonus is a fraction added to 1, so a value of 1.0 would double the money of a run.
    const double mostBonus = bonus.GetLevelValue(bonus.MaxLevel);
    double most = 0;
    for (int level = 1; level <= 2001; ++level)
        most = std::max(most, static_cast<double>(config->GetMoneyForLevel(level)));
    // Worked out in double so the product itself cannot overflow. With a top bonus of 1.0, for
    // example, the factor is 2000 * 2 * 5 = 20000, and level money would have to stay below about
    // 107374.
    EXPECT_LT(2000.0 * most * (1.0 + mostBonus) * 5.0, 2147483647.0) << "level money up to " << most;
    // The difficulty shift rises over the curve: the table expects upgrades past the first levels.
    int expected = 0;
    // Adds up levels 1 to 59, the upgrades the table expects by the time level 60 is reached.
    for (int level = 1; level < 60; ++level) expected += config->GetLevelConfig(level).upgradesPerLevel;
    EXPECT_GE(expected, 50);
}

TEST_F(ShippedContent, EveryLevelIsDeeperAndFitsTheRunRules) {
    const auto config = Config();
    const std::uint32_t mask = RootObstacleMask();
    // Stops before any level is built: with an empty mask the ray checks below could hit nothing
    // and the layer checks would fail for every rock.
    ASSERT_NE(mask, 0u);
    float previousDepth = 0;
    std::vector<const engine::GameObject*> seen;  // rows past the curve play its designs again
    for (std::size_t row = 0; row < config->LevelsSet->Levels.size(); ++row) {
        const engine::GameObject* design = config->LevelsSet->Levels[row].level.prototype;
        // Designs are told apart by prototype address, so each is instantiated and checked once
        // however many rows share it.
        if (std::find(seen.begin(), seen.end(), design) != seen.end()) continue;
        seen.push_back(design);
        SCOPED_TRACE("level row " + std::to_string(row));
        // A new harness for each design, so the scene-wide searches by type and tag below find
        // this level's objects and not those of the one before.
        EngineHarness h;
        engine::GameObject* env = h.Scene().Instantiate(*design);
        const Level* level = env->GetComponent<Level>();
        // Like every ASSERT in this loop, a failure here ends the whole test, so later rows go
        // unchecked until it passes.
        ASSERT_NE(level, nullptr);

        // The first ten deepen level by level; the later ones all go deeper than the first.
        const float depth = level->Depth();
        // previousDepth starts at 0, so row 0 must have a positive depth, and it is updated only
        // in this branch. Later rows may be shallower than row 9 as long as they beat level 1.
        if (row < 10) {
            EXPECT_GT(depth, previousDepth);
            previousDepth = depth;
        } else {
            EXPECT_GT(depth, config->GetLevelConfig(1).level.Get<Level>()->Depth());
        }

        const auto bounds = level->HorizontalBounds();
        EXPECT_LT(bounds->Min, 0.0f) << "the root starts at x = 0 between the bounds";
        EXPECT_GT(bounds->Max, 0.0f);

        const Ground* ground = h.Scene().FindObjectOfType<Ground>();
        ASSERT_NE(ground, nullptr);
        EXPECT_GE(ground->LayerCount(), 3);
        EXPECT_LE(ground->LayerCount(), 5);
        EXPECT_GE(ground->LayerCount(), config->MaxStars - 1) << "the star search reads MaxStars - 1 boundaries";
        EXPECT_GE(ground->MaxDepth(), depth);
        EXPECT_FLOAT_EQ(ground->GetDepth(0), 0.0f);
        for (int i = 1; i < ground->LayerCount(); ++i) EXPECT_GT(ground->GetDepth(i), ground->GetDepth(i - 1)) << i;
        EXPECT_LT(ground->GetDepthFromEnd(0), depth) << "the deepest layer's star lies above the finish";
        for (int i = 0; i < ground->LayerCount(); ++i) {
            // Samples 0.01 below each layer's start, so the lookup does not rest on which layer
            // owns the exact boundary depth.
            const float speed = ground->DepthToSpeed(ground->GetDepth(i) + 0.01f);
            EXPECT_GT(speed, 0.0f);
            EXPECT_LE(speed, 1.0f);
        }

        const engine::GameObject* finish = h.Scene().FindWithTag("Finish");
        ASSERT_NE(finish, nullptr);
        ASSERT_NE(finish->GetComponent<engine::BoxCollider2D>(), nullptr);
        EXPECT_TRUE(finish->GetComponent<engine::BoxCollider2D>()->IsTrigger);
        const WorldBox line = BoxOf(*finish);
        EXPECT_LE(line.left, bounds->Min);
        EXPECT_GE(line.right, bounds->Max);
        // Depth is positive downwards while y is negative. The root touches the line while its
        // centre is still one contact radius above it: at depth 20 with a radius of 0.5, the top
        // edge must be at y = -20.5 or lower. The 1e-3 absorbs float rounding.
        EXPECT_LE(line.top + Root::kContactRadius, -depth + 1e-3f) << "touching the finish means the full depth";

        const engine::GameObject* obstacles = h.Scene().FindWithTag("Obstacles");
        ASSERT_NE(obstacles, nullptr);
        std::vector<engine::Collider2D*> rocks;
        obstacles->GetComponentsInChildren(rocks);
        EXPECT_GT(rocks.size(), 3u);
        for (const engine::Collider2D* rock : rocks) {
            // The mask holds one bit per layer, so a rock on layer 8 needs bit 256 set.
            EXPECT_NE(mask & (1u << rock->object().Layer()), 0u)
                << rock->object().Name() << " is out of the root's sight";
            EXPECT_FALSE(rock->IsTrigger) << rock->object().Name();
        }

        std::vector<FluidSource*> pickups;
        h.Scene().FindObjectsOfType(pickups);
        EXPECT_GT(pickups.size(), 5u);
        for (const FluidSource* pickup : pickups) {
            // Strict comparisons on the pickup's position alone; the size of its collider is not
            // taken into account.
            const engine::Vec3 p = pickup->transform().Position();
            EXPECT_TRUE(p.x > bounds->Min && p.x < bounds->Max && p.y < 0 && p.y > -depth) << pickup->object().Name();
        }

        // Heading straight down from the start is free; up, left and right end at the ceiling and walls.
        EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, -1}, 3.0f, mask));
        // Cast 2 units long but required to hit within 0.5, so a ceiling that is present but too
        // high fails on distance rather than as a miss.
        const auto up = engine::Physics2D::Raycast({0, 0}, {0, 1}, 2.0f, mask);
        ASSERT_TRUE(up);
        EXPECT_LT(up->distance, 0.5f);
        // Starts one unit down, and is as long as the level is wide, so from x = 0 it reaches past
        // either bound.
        EXPECT_TRUE(engine::Physics2D::Raycast({0, -1}, {-1, 0}, bounds->Max - bounds->Min, mask));
        EXPECT_TRUE(engine::Physics2D::Raycast({0, -1}, {1, 0}, bounds->Max - bounds->Min, mask));
    }
}

TEST_F(ShippedContent, EveryUpgradeAssetLoads) {
    for (const char* path : kUpgrades) {
        SCOPED_TRACE(path);
        const UpgradeParameter& p = Upgrade(path);
        // Level 2 is the first level with a price to check; level 1 is what a player has before
        // buying.
        EXPECT_GT(p.GetLevel(2).Cost, 0);
        EXPECT_GE(p.GetLevelValue(1), 0.0f);
        if (p.IsLimited) {
            EXPECT_GE(p.MaxLevel, 2);
        }
        // Unlimited upgrades have no top level to stop at, so their first 30 levels are sampled
        // instead.
        const int top = p.IsLimited ? p.MaxLevel : 30;
        // Starts at 3 because each cost is compared with the one before and level 1's cost is left
        // out. With a MaxLevel of 2 the loop does not run.
        for (int level = 3; level <= top; ++level) EXPECT_GE(p.GetLevel(level).Cost, p.GetLevel(level - 1).Cost);
    }
    EXPECT_GT(Upgrade("config/upgrades/number.json").GetLevelValue(1), 0.0f) << "branch spacing divides by it";
    // Speed rises and water loss falls with every level bought.
    EXPECT_GT(Upgrade("config/upgrades/speed.json").GetLevelValue(2),
              Upgrade("config/upgrades/speed.json").GetLevelValue(1));
    EXPECT_LT(Upgrade("config/upgrades/water.json").GetLevelValue(2),
              Upgrade("config/upgrades/water.json").GetLevelValue(1));
}

TEST_F(ShippedContent, FirstRunsBuyUpgrades) {
    // A first run to half the depth of level 1 pays for the cheapest upgrade.
    const auto config = Config();
    // Starts at 1073741824, far above any sensible price, so the first upgrade read replaces it.
    int cheapest = 1 << 30;
    for (const char* path : kUpgrades) cheapest = std::min(cheapest, Upgrade(path).GetLevel(2).Cost);
    // Half the level money is rounded up before comparing: level money of 15 gives 7.5, which
    // becomes 8 and pays for an upgrade costing 8.
    EXPECT_GE(std::ceil(0.5f * config->GetMoneyForLevel(1)), static_cast<float>(cheapest));
}

TEST_F(ShippedContent, RecommendedTreeSettingsGrowABranchyTree) {
    // Wraps the shipped settings in a minimal one-component template, so the tree is tested
    // without a level or any other object around it.
    engine::Json component = engine::Json::object();
    component["type"] = "Tree";
    component["settings"] = engine::Content::ReadJson("config/tree.json");
    engine::Json node = engine::Json::object();
    node["name"] = "Tree";
    node["components"] = engine::Json::array({component});
    const engine::GameObject& proto = engine::TemplateLibrary::Instance().Add("test/tree", node);
    EngineHarness h;
    Tree* tree = h.Scene().Instantiate(proto)->GetComponent<Tree>();
    ASSERT_NE(tree, nullptr);
    int grewUp = 0;
    // Subscribed before Grow so no signal can be missed. The counter is declared first and
    // therefore outlives the subscription that refers to it.
    const engine::Subscription heard = tree->GrewUp.Add([&grewUp] { ++grewUp; });
    tree->Grow(1.0f);
    // 12 seconds at 60 frames a second is 720 frames. Expecting exactly one signal catches both a
    // tree that never finishes and one that reports it again.
    h.RunFor(12.0f, kFrame);
    EXPECT_EQ(grewUp, 1);
    ASSERT_NE(tree->Trunk(), nullptr);
    EXPECT_GE(tree->Trunk()->Branches().size(), 3u);
    std::vector<TreeBranch*> branches;
    // Searches the whole hierarchy, unlike the trunk's own list above. Asking for 8 where the
    // trunk needs only 3 means that minimum alone is not enough.
    tree->object().GetComponentsInChildren(branches);
    EXPECT_GE(branches.size(), 8u);
    std::vector<engine::SpriteRenderer*> decorations;
    tree->object().GetComponentsInChildren(decorations);
    EXPECT_GE(decorations.size(), 5u);
}

}  // namespace
}  // namespace rw::test
