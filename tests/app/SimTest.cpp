// The simulator: the bot's steering and buying decisions, its reports (table, CSV, summary, SVG
// chart), the same table for the same seed, and the bot steering round a poison pocket in the real
// scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BotPolicy.hpp"
#include "app/BotSteering.hpp"
#include "app/Commands.hpp"
#include "app/EndReasonWatch.hpp"
#include "app/HeadlessGame.hpp"
#include "app/SimChart.hpp"
#include "app/SimRunner.hpp"
#include "app/SimSession.hpp"
#include "app/SimSummary.hpp"
#include "app/SimTable.hpp"
#include "app/SimTargets.hpp"
#include "app/SvgWriter.hpp"
#include "app/TemporaryFolder.hpp"
#include "app/UpgradeBuyer.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/economy/ParameterBlock.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/level/Poison.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"

namespace rw::test {
namespace {
using app::BotSteering;
using app::BotView;
using app::Pocket;
using app::RunRecord;
using engine::Vec2;

// ---- the steering decision on synthetic views ----

/// Rocks as circles; FreeDistance is the exact distance to the first one along the ray.
class CircleRocks : public app::ObstacleProbe {
public:
    // Held as pockets because a centre and a radius are all a rock needs here; with an empty list
    // each ray is free for its whole length.
    std::vector<Pocket> rocks;
    // Ray against circle: project the centre onto the ray, then step back by half the chord. From
    // (0,0) straight down at a rock centred at (0,-1.2) with radius 0.6, `along` is 1.2, the
    // offset 0, and the free distance 1.2 - 0.6 = 0.6.
    float FreeDistance(Vec2 from, Vec2 direction, float maxDistance) const override {
        float best = maxDistance;
        for (const Pocket& rock : rocks) {
            const Vec2 to = rock.centre - from;
            // This is a distance only while `direction` has unit length; the Pythagoras step on
            // the next line depends on that too.
            const float along = Vec2::Dot(to, direction);
            const float offSqr = to.SqrMagnitude() - along * along;
            const float rSqr = rock.radius * rock.radius;
            // The first test drops rocks the ray's line misses, which also keeps the square root
            // below from taking a negative number. The second drops rocks whose centre lies behind
            // the start.
            if (offSqr > rSqr || along < 0.0f) continue;
            // Clamped at zero for a start inside a rock, where the entry point lies behind and the
            // plain difference would be negative.
            best = std::min(best, std::max(0.0f, along - std::sqrt(rSqr - offSqr)));
        }
        return best;
    }
};

/// Whether going from `from` along `way` passes within `clearance` of `centre` in the next `length`.
bool PassesNear(Vec2 from, Vec2 way, float length, Vec2 centre, float clearance) {
    // Samples the path every 0.05 units instead of solving for the closest point, which is fine
    // enough against clearances of a third of a unit or more. `way` has to be a unit vector for
    // `t` to be a length.
    for (float t = 0.0f; t <= length; t += 0.05f)
        if (Vec2::Distance(from + way * t, centre) < clearance) return true;
    return false;
}

// One view from a tip at the origin, with neither rocks nor poison, so the waters alone decide the
// answer.
struct SteeringCase {
    const char* name;
    std::vector<Pocket> waters;
    Vec2 expected;  // the direction wanted, compared to within 2 degrees
};

// Checks the choice of target by itself. Up is positive y, so {0, -1} is the fallback of going
// straight down when no water is worth heading for.
TEST(SimBotSteering, HeadsForTheNearestReachableWaterElseDown) {
    // The last case shows the limit on climbing: the straight line to (1, 0.5) would have a y of
    // about 0.45, but the expected way has 0.25, with x refilled to sqrt(1 - 0.0625) = 0.9682 to
    // keep unit length.
    const SteeringCase cases[] = {
        {"nothing on screen", {}, {0, -1}},
        {"water below right", {{{3, -4}, 0.35f}}, Vec2{3, -4}.Normalized()},
        {"the nearer of two", {{{-2, -2}, 0.35f}, {{4, -6}, 0.35f}}, Vec2{-2, -2}.Normalized()},
        {"water far above is given up", {{{1, 3}, 0.35f}}, {0, -1}},
        {"water off screen is not seen", {{{0, -30}, 0.35f}}, {0, -1}},
        {"water a little above: sideways, barely climbing", {{{1, 0.5f}, 0.35f}}, Vec2{0.9682f, 0.25f}},
    };
    const CircleRocks open;
    for (const SteeringCase& c : cases) {
        // A new one for each case, since the steering remembers its target between calls and one
        // case would otherwise leak into the next.
        BotSteering steering;
        const BotView view{{0, 0}, c.waters, {}};
        const Vec2 way = steering.Decide(view, open);
        // The angle is compared in degrees, so a case passes for a way that is slightly off but
        // not for the neighbouring water.
        EXPECT_LT(Vec2::Angle(way, c.expected), 2.0f) << c.name << ": " << way.x << ", " << way.y;
    }
}

// The same view is shown each time, so any change in the answer comes from what the steering
// remembers: the waters passed over and the current target.
TEST(SimBotSteering, AWaterPassedOverIsNotHeadedForAgainUntilTheNextRun) {
    BotSteering steering;
    const CircleRocks open;
    const std::vector<Pocket> waters = {{{-2, -2}, 0.35f}, {{4, -6}, 0.35f}};
    const BotView view{{0, 0}, waters, {}};
    // Called for its effect: it is this decision that picks the target asserted and passed over
    // below.
    steering.Decide(view, open);
    ASSERT_TRUE(steering.HasTarget());
    steering.PassOver(steering.Target());
    EXPECT_FALSE(steering.HasTarget()) << "the water headed for is given up at once";
    EXPECT_LT(Vec2::Angle(steering.Decide(view, open), Vec2{4, -6}.Normalized()), 2.0f) << "the other one instead";
    // Relies on the decision made inside the check just above, which moved the target on to the
    // second water.
    steering.PassOver(steering.Target());
    EXPECT_LT(Vec2::Angle(steering.Decide(view, open), Vec2{0, -1}), 2.0f) << "none left: down";
    // Clears the list of passed-over waters, so the nearer water at (-2, -2) wins again just as in
    // the first decision.
    steering.Reset();
    EXPECT_LT(Vec2::Angle(steering.Decide(view, open), Vec2{-2, -2}.Normalized()), 2.0f) << "a new run sees all";
}

// The worst layout for the bot: the water pulls it exactly through the poison, so heading straight
// for the target would fail the clearance check.
TEST(SimBotSteering, KeepsClearOfPoisonStraightBelow) {
    BotSteering steering;
    const CircleRocks open;
    const std::vector<Pocket> poisons = {{{0, -1.5f}, 0.35f}};
    const std::vector<Pocket> waters = {{{0, -5}, 0.35f}};  // right behind the poison
    const BotView view{{0, 0}, waters, poisons};
    const Vec2 way = steering.Decide(view, open);
    const auto& s = steering.GetSettings();
    EXPECT_LT(way.y, 0.0f) << "still growing down";
    // Uses the steering's own settings for the distance looked ahead and the reach of a touch, so
    // the test follows when they are tuned. The clearance is the pocket's radius plus that reach,
    // not the radius alone.
    EXPECT_FALSE(PassesNear({0, 0}, way, s.poisonLookAhead, poisons[0].centre, poisons[0].radius + s.touchReach));
}

// Straight down is blocked after 0.6 units and both sides are equally good, which is where a
// steering without memory could swing from left to right at each step.
TEST(SimBotSteering, GoesRoundARockAndKeepsToOneSide) {
    BotSteering steering;
    CircleRocks rocks;
    rocks.rocks = {{{0, -1.2f}, 0.6f}};
    Vec2 tip{0, 0};
    const Vec2 first = steering.Decide(BotView{tip, {}, {}}, rocks);
    // FreeDistance never returns more than the length asked for, so reaching 1.5 means the ray met
    // no rock at all.
    EXPECT_GE(rocks.FreeDistance(tip, first, 1.5f), 1.5f) << "a free way: " << first.x << ", " << first.y;
    // Follows from the geometry: seen from 1.2 away, a rock of radius 0.6 covers 30 degrees to
    // each side, so a free way downwards needs a sideways part of about 0.5.
    EXPECT_GT(std::fabs(first.x), 0.3f);
    // A few steps along it: the detour keeps to the same side of the rock.
    for (int i = 0; i < 5; ++i) {
        tip += steering.Decide(BotView{tip, {}, {}}, rocks) * 0.1f;
        // The product is positive just while the tip lies on the side first chosen; reaching the
        // middle line again or crossing it fails.
        EXPECT_GT(tip.x * first.x, 0.0f) << "step " << i;
    }
}

/// A row of rocks at height `y` from x = −12 to 12, leaving out those between `gapFrom` and `gapTo`.
CircleRocks RockRow(float y, float gapFrom, float gapTo) {
    CircleRocks row;
    // The spacing of 0.6 is less than two radii (0.7), so neighbouring rocks overlap and the row
    // has no slits apart from the gap asked for.
    for (float x = -12.0f; x <= 12.0f; x += 0.6f)
        if (x < gapFrom || x > gapTo) row.rocks.push_back({{x, y}, 0.35f});
    return row;
}

TEST(SimBotSteering, GoesThroughTheNearerOpeningOfARowOfRocks) {
    // Leaves out the rocks at -3.6 and -3.0, which opens the row from about -3.85 to -2.75. The
    // near edge is some 1.85 to the left of the start, while the right end of the row is about 13
    // away.
    const CircleRocks row = RockRow(-1.2f, -3.9f, -2.7f);
    const std::vector<Pocket> waters = {{{-1.0f, -5.0f}, 0.35f}};  // below the row
    BotSteering steering;
    // Starts nearly above the water, so the direct way runs into the row and the bot has to move
    // away from its target sideways before it can go down.
    Vec2 tip{-0.9f, 0.0f};
    float rightmost = tip.x;
    // At 0.05 a step the limit allows 10 units of travel, ample for the detour; it ends the loop
    // if the bot gets stuck, and the depth check below then fails.
    for (int step = 0; step < 200 && tip.y > -2.0f; ++step) {
        tip += steering.Decide(BotView{tip, waters, {}}, row) * 0.05f;
        rightmost = std::max(rightmost, tip.x);
    }
    EXPECT_LT(tip.y, -2.0f) << "through the row, at " << tip.x;
    // The tip starts at -0.9, so this leaves it 0.4 of drift to the right, much too little for a
    // search on that side.
    EXPECT_LT(rightmost, -0.5f) << "never tried the far side";
}

TEST(SimBotSteering, WithNoWaterHeadsForTheOpenWayDown) {
    // The rocks at 3.0, 3.6 and 4.2 are left out, so the opening spans about 2.75 to 4.45. From
    // the tip at x = -4 it lies roughly 7 to the right and 6 down.
    const CircleRocks wall = RockRow(-6.0f, 2.5f, 4.5f);  // open on the right only
    BotSteering steering;
    const Vec2 way = steering.Decide(BotView{{-4.0f, 0.0f}, {}, {}}, wall);
    // With no water in the view, a sideways pull this strong can come only from the opening,
    // because the fallback of going straight down has an x of 0.
    EXPECT_GT(way.x, 0.3f) << way.x << ", " << way.y;
    EXPECT_LT(way.y, 0.0f);
}

// Every temptation to climb at once: the one free direction is up, and the one water is right
// above the tip. The limit on climbing must hold against both.
TEST(SimBotSteering, NeverSteersUpEvenWhenBoxedIn) {
    // Rocks everywhere around but straight up.
    class Boxed : public app::ObstacleProbe {
    public:
        float FreeDistance(Vec2, Vec2 direction, float maxDistance) const override {
            // A y above 0.95 on a unit vector is a cone of about 18 degrees round straight up; any
            // other way is blocked after 0.1.
            return direction.y > 0.95f ? maxDistance : 0.1f;
        }
    };
    BotSteering steering;
    const std::vector<Pocket> waters = {{{0, 0.5f}, 0.35f}};
    const Vec2 way = steering.Decide(BotView{{0, 0}, waters, {}}, Boxed{});
    // The small margin is for float rounding when the way is brought to unit length.
    EXPECT_LE(way.y, steering.GetSettings().maxClimb + 1e-4f);
    // Callers multiply the way by a step length, as the loops above do, so anything but unit
    // length would change the bot's speed.
    EXPECT_NEAR(way.Magnitude(), 1.0f, 1e-4f);
}

// ---- buying ----

TEST(SimUpgradeBuyer, ChoosesByRule) {
    using Rule = app::UpgradeBuyer::Rule;
    using Offer = app::UpgradeBuyer::Offer;
    // Each offer is whether it can be paid for and its price; `helps` is left out and counts as
    // true, as the first Helpful check shows. The cheap offers at 10 and 5 cannot be paid for, so
    // a rule that looked at price alone would pick index 3.
    const std::vector<Offer> offers = {{false, 10}, {true, 40}, {true, 25}, {false, 5}, {true, 25}};
    const std::vector<Offer> none = {{false, 10}, {false, 20}};
    // Indexes 2 and 4 both cost 25; the earlier one wins, which keeps the choice the same from run
    // to run.
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Cheapest, offers), 2) << "cheapest affordable, first of equals";
    // Takes index 1 at 40 although 25 is on offer: this rule goes by position and ignores the
    // price.
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Priority, offers), 1) << "first affordable in block order";
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::None, offers), -1);
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Cheapest, none), -1);
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Priority, none), -1);
    // What no longer helps is passed over, however cheap; with nothing helpful left, the money is kept.
    std::vector<Offer> useless = offers;
    // Takes away one of the two equal offers, so that Helpful has to move on to index 4 at the
    // same price.
    useless[2].helps = false;
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Helpful, offers), 2) << "all helping: the cheapest";
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Helpful, useless), 4) << "the cheapest that helps";
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Cheapest, useless), 2) << "the cheapest rule buys it anyway";
    // Offers 0 and 3 still help but cannot be paid for, so nothing is left that passes both tests
    // and the answer is -1.
    useless[1].helps = useless[4].helps = false;
    EXPECT_EQ(app::UpgradeBuyer::Choose(Rule::Helpful, useless), -1);
    EXPECT_EQ(app::UpgradeBuyer::ParseRule("priority"), Rule::Priority);
    // Rule names are matched with their case: the capital C makes this an unknown name, which
    // gives an empty optional and no default rule.
    EXPECT_FALSE(app::UpgradeBuyer::ParseRule("Cheapest").has_value());
}

// ---- reports ----

RunRecord Record(int run, int level, bool completed, float depth, int balance, std::vector<int> before,
                 std::vector<int> after, float seconds) {
    // Fills a record from a few values and derives the rest, so the expected texts below can be
    // worked out by hand.
    RunRecord r;
    r.run = run;
    r.level = level;
    r.result.levelCompleted = completed;
    r.result.depth = depth;
    r.result.stars = completed ? 3 : 1;
    // Cuts off the fraction: a depth of 20.5 earns 20.
    r.result.earnedMoney = static_cast<int>(depth);
    r.result.bonusMoney = 2;
    r.balance = balance;
    r.upgradeLevelsBefore = std::move(before);
    r.upgradeLevels = std::move(after);
    r.gameSeconds = seconds;
    // Gives just these two endings; tests that need a rock or a poisoning overwrite `end`
    // afterwards.
    r.end = completed ? app::EndReason::Finished : app::EndReason::OutOfWater;
    // The clock moves one minute a run whatever `seconds` says, so run 4 ends at 240 and a limit
    // in minutes is also a limit in runs.
    r.clockAtEnd = 60.0 * run;
    return r;
}

std::vector<RunRecord> SampleRuns() {
    // Two levels, each lost once and then completed. Comparing the levels before and after each
    // run gives the first purchases: speed in run 2, water in run 3, length in run 4, number and
    // gold bonus not at all.
    std::vector<RunRecord> runs = {
        Record(1, 1, false, 20.5f, 22, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 30.25f),
        Record(2, 1, true, 36.0f, 40, {1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, 41.5f),
        Record(3, 2, false, 12.0f, 19, {2, 1, 1, 1, 1}, {3, 2, 1, 1, 1}, 18.0f),
        Record(4, 2, true, 45.0f, 70, {3, 2, 1, 1, 1}, {3, 2, 1, 2, 1}, 52.75f),
    };
    // Index 2 is run 3, the lost run on level 2, so that the two losses have different causes.
    runs[2].end = app::EndReason::StalledOnRock;
    return runs;
}

// A separator at the very end adds no empty part, so a file whose last line ends in a newline
// splits into exactly its lines. Empty parts in the middle are kept.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

TEST(SimReports, CsvHasAHeaderAndOneFullRowPerRun) {
    const auto runs = SampleRuns();
    const std::string csv = app::SimTable::Csv(runs);
    const auto lines = Split(csv, '\n');
    // Asserted, not just expected, because the lines are indexed below.
    ASSERT_EQ(lines.size(), runs.size() + 1);
    EXPECT_EQ(lines[0],
              "run,level,completed,depth,stars,earned,bonus,balance,speed,water,number,length,gold_bonus,seconds");
    for (const std::string& line : lines) EXPECT_EQ(Split(line, ',').size(), 14u) << line;
    EXPECT_EQ(lines[2], "2,1,1,36.000,3,36,2,40,2,1,1,1,1,41.50");
    // Checked on the raw text, since Split gives the same lines with or without the last newline.
    EXPECT_EQ(csv.back(), '\n');
    // Header and row must be equally wide, or the printed columns would not line up.
    EXPECT_EQ(app::SimTable::Row(runs[0]).size(), app::SimTable::Header().size());
}

TEST(SimReports, SummaryCountsLevelsRunsAndFirstPurchases) {
    // The numbers expected below are all traced from the four sample runs; changing a sample
    // changes them.
    const auto s = app::SimSummary::Of(SampleRuns());
    EXPECT_EQ(s.Runs(), 4);
    EXPECT_EQ(s.FirstLevelCompletedAt(), 2);
    EXPECT_EQ(s.LevelsCompleted(), 2);
    ASSERT_EQ(s.Levels().size(), 2u);
    EXPECT_EQ(s.Levels()[1].level, 2);
    EXPECT_EQ(s.Levels()[1].runs, 2);
    // The number of the run within the whole simulation, not within the level: level 2 was
    // completed in its second run, which was run 4.
    EXPECT_EQ(s.Levels()[1].completedAt, 4);
    EXPECT_EQ(s.Levels()[1].completedClock, 240.0);
    // The counts are in the order finished, out of water, stalled on rock, poisoned, the same
    // order as in the printed line.
    EXPECT_EQ(s.Levels()[0].ends, (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(s.Levels()[1].ends, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(s.MostRunsOnALevel(), 2);
    // These two give run numbers, not durations: run 3 lasted 18 seconds and run 4 lasted 52.75.
    EXPECT_EQ(s.ShortestRun(), 3);
    EXPECT_EQ(s.LongestRun(), 4);
    // For each upgrade, the first run in which its level rose; 0 stands for never bought and is
    // printed as "never".
    EXPECT_EQ(s.FirstBought(), (std::array<int, 5>{2, 3, 0, 4, 0}));
    const std::string text = s.Text();
    EXPECT_NE(text.find("at run 2"), std::string::npos) << text;
    EXPECT_NE(text.find("bonus never"), std::string::npos) << text;
    // Reads as two runs, completed at run 4, then the count of each ending. The closing "r*"
    // follows the runs in order: one ended on a rock, the next completed the level.
    EXPECT_NE(text.find("L2     2 (4)     finish   1  water   0  rock   1  poison   0  r*"), std::string::npos) << text;
}

TEST(SimReports, AcrossSeedsGivesTheRangeOfRunsPerLevelAndAddsUpHowTheyEnded) {
    // The second seed is bent out of the first: it completes level 1 in run 1, needs runs 2 to 4
    // for level 2 and leaves level 3 unfinished after run 5.
    auto other = SampleRuns();
    other.push_back(Record(5, 3, false, 10.0f, 70, {3, 2, 1, 2, 1}, {3, 2, 1, 2, 1}, 20.0f));
    other[0].result.levelCompleted = true;  // level 1 at the first run, level 2 in three
    other[0].end = app::EndReason::Finished;
    other[1].result.levelCompleted = false;
    other[1].end = app::EndReason::OutOfWater;
    for (auto& r : other)
        if (r.run > 1) r.level = r.run == 5 ? 3 : 2;
    const std::vector<app::SimSummary> seeds = {app::SimSummary::Of(SampleRuns()), app::SimSummary::Of(other)};
    const std::string text = app::SimSummary::AcrossText(seeds, "4-5");
    EXPECT_NE(text.find("across seeds 4-5 (2 simulations)"), std::string::npos) << text;
    // The seeds reached it at run 2 and at run 1; the range is printed from low to high, not in
    // seed order.
    EXPECT_NE(text.find("level 1 completed:  at run 1..2"), std::string::npos) << text;
    EXPECT_NE(text.find("L1      1..2 (2/2)  finish   2  water   1"), std::string::npos) << text;
    // Runs 2 and 3 become the range 2..3, and (2/2) says both seeds completed the level. The
    // endings are sums: one finish and one rock from the first seed; one water, one rock and one
    // finish from the second.
    EXPECT_NE(text.find("L2      2..3 (2/2)  finish   2  water   1  rock   2"), std::string::npos) << text;
    // A seed that did not get as far as the level counts as 0 runs, so the range starts at 0
    // though the other seed played it once.
    EXPECT_NE(text.find("L3      0..1 (0/2)"), std::string::npos) << text;
    EXPECT_NE(text.find("number never, length run 4"), std::string::npos) << text;
}

/// A summary of `levels` levels, each completed after `runsEach` runs of `seconds`, everything
/// bought at the second run.
app::SimSummary Progression(int levels, int runsEach, float seconds) {
    // Level n is completed at run n * runsEach: with 5 runs each, level 30 falls at run 150. The
    // target tests below set their limits against this product.
    std::vector<RunRecord> runs;
    int run = 0;
    for (int level = 1; level <= levels; ++level)
        for (int i = 1; i <= runsEach; ++i) {
            // Counts on across levels and from 1, because the summary reports positions in the
            // whole simulation.
            ++run;
            // Run 1 starts with each upgrade at 1 and ends at 2, and later runs start and end at
            // 2, so a progression holds a single purchase of each upgrade.
            const std::vector<int> before(5, run == 1 ? 1 : 2);
            runs.push_back(Record(run, level, i == runsEach, 30.0f, 10, before, std::vector<int>(5, 2), seconds));
        }
    return app::SimSummary::Of(runs);
}

TEST(SimReports, LevelsCompletedAtTheirFirstRunInARowShareALine) {
    // Levels 1-4 at the first run, 5 in two, 6-7 at the first run (too few to fold), 8 never.
    std::vector<RunRecord> runs;
    int run = 0;
    // Adds one run with no purchases in it, so the text differs only by levels and completions.
    const auto play = [&](int level, bool completed) {
        ++run;
        runs.push_back(Record(run, level, completed, 30.0f, 10, std::vector<int>(5, 1), std::vector<int>(5, 1), 40.0f));
    };
    for (int level = 1; level <= 4; ++level) play(level, true);
    play(5, false);
    play(5, true);
    play(6, true);
    play(7, true);
    play(8, false);
    const std::string text = app::SimSummary::Of(runs).Text();
    // Four levels in a row fold into one line, while levels 6 and 7, also done at the first run,
    // keep lines of their own below.
    EXPECT_NE(text.find("    L1-L4  each completed at its first run\n"), std::string::npos) << text;
    for (const char* level : {"L5 ", "L6 ", "L7 ", "L8 "})
        EXPECT_NE(text.find(level), std::string::npos) << level << text;
    // Level 2 is inside the folded range, so it has no line. The blank after the number keeps the
    // search from matching a longer number.
    EXPECT_EQ(text.find("L2 "), std::string::npos) << text;
    // Across seeds only what every seed did at the first run folds.
    auto other = runs;
    // Index 2 is run 3, which is level 3. It breaks the stretch 1-4 for this seed, leaving levels
    // 1-2 and 4, too few in a row to fold across both seeds.
    other[2].result.levelCompleted = false;  // level 3 not at the first try there
    const std::vector<app::SimSummary> seeds = {app::SimSummary::Of(runs), app::SimSummary::Of(other)};
    const std::string across = app::SimSummary::AcrossText(seeds, "1-2");
    EXPECT_EQ(across.find("each completed at its first run"), std::string::npos) << across;
}

// Each case bends one property of the steady progression and lists which targets should fall. Some
// limits are met closely: 60 levels at 17 runs end at run 1020, just past 1000, where 5 runs each
// end at 300. Runs of 9 and 91 seconds each fail one target that 40 seconds meets.
TEST(SimReports, TargetsAreMetOnlyWhenEverySeedMeetsThem) {
    struct Case {
        const char* name;
        std::vector<app::SimSummary> seeds;
        std::vector<bool> met;  // in the order of the bot's targets
    };
    // The last four: levels 11-60 at a median of 2-6 runs and at most 3 in a row at their first
    // run, level 60 within 1000 runs, the balance below the 32-bit limit.
    const std::vector<Case> cases = {
        {"steady", {Progression(30, 5, 40.0f)}, {true, true, true, true, true, true, true, true, true, false, true}},
        {"level 1 at once, too fast",
         {Progression(30, 1, 40.0f)},
         {false, false, true, true, true, true, true, false, false, false, true}},
        {"a wall after level 12",
         {Progression(12, 5, 40.0f)},
         {true, true, false, true, true, true, true, true, true, false, true}},
        {"long levels",
         {Progression(30, 26, 40.0f)},
         {false, false, true, false, true, true, true, false, true, false, true}},
        {"short runs",
         {Progression(30, 5, 9.0f)},
         {true, true, true, true, false, true, true, true, true, false, true}},
        {"long runs",
         {Progression(30, 5, 91.0f)},
         {true, true, true, true, true, false, true, true, true, false, true}},
        {"one seed walls",
         {Progression(30, 5, 40.0f), Progression(20, 5, 40.0f)},
         {true, true, false, true, true, true, true, true, true, false, true}},
        {"the whole curve",
         {Progression(60, 5, 40.0f)},
         {true, true, true, true, true, true, true, true, true, true, true}},
        {"the whole curve, too slowly",
         {Progression(60, 17, 40.0f)},
         {false, false, true, true, true, true, true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        const auto checks = app::SimTargets::Evaluate("cheapest", c.seeds);
        // Equal sizes come first, because the loop uses the same index for both lists; a target
        // added to the bot's list has to be added to every case.
        ASSERT_EQ(checks.size(), c.met.size()) << c.name;
        for (std::size_t i = 0; i < checks.size(); ++i)
            EXPECT_EQ(checks[i].met, c.met[i]) << c.name << ": " << checks[i].target << " (" << checks[i].seen << ")";
    }
    // The second seed ends at level 20, so the first seed's success must not hide that level 30
    // was missed.
    const auto wall =
        app::SimTargets::Evaluate("cheapest", std::vector{Progression(30, 5, 40.0f), Progression(20, 5, 40.0f)});
    // Level 30 at 5 runs each is run 150. The text gives the run for the seed that got there and
    // counts the one that did not.
    EXPECT_EQ(wall[2].seen, "level 30 at run 150, never in 1 of 2");
    EXPECT_NE(app::SimTargets::Text(wall).find("targets: 2 not met"), std::string::npos) << "level 30, level 60";
    // A policy without targets gives an empty list, not a list of failures.
    EXPECT_TRUE(app::SimTargets::Evaluate("none", std::vector{Progression(3, 1, 40.0f)}).empty());

    // The new player's: level 1 within 5 runs, level 3 within 15 minutes (a run a minute here).
    // ... and level 5 within 30 runs.
    const auto scripted = app::SimTargets::Evaluate("scripted", std::vector{Progression(5, 5, 40.0f)});
    // Five runs a level puts level 1 at run 5, level 3 at run 15, which is minute 15, and level 5
    // at run 25. The first two sit exactly on their limits, so the limits themselves count as met.
    ASSERT_EQ(scripted.size(), 3u);
    EXPECT_TRUE(scripted[0].met);
    EXPECT_TRUE(scripted[1].met) << scripted[1].seen;
    EXPECT_TRUE(scripted[2].met) << scripted[2].seen;
    // Six runs a level brings level 3 to run 18, or 18 minutes, over the limit of 15.
    EXPECT_FALSE(app::SimTargets::Evaluate("scripted", std::vector{Progression(3, 6, 40.0f)})[1].met);
    // Seven runs a level brings level 5 to run 35, over the limit of 30.
    EXPECT_FALSE(app::SimTargets::Evaluate("scripted", std::vector{Progression(5, 7, 40.0f)})[2].met);

    // The casual player's: level 5 within 20 runs, level 10 within 60, no level over 15 runs.
    struct CasualCase {
        const char* name;
        app::SimSummary seed;
        std::vector<bool> met;
    };
    // The cases sit at or near the limits: 4 runs a level puts level 5 at run 20, still met, and
    // 16 runs a level is one too many. Ending at level 8 fails the level 10 target, since a level
    // that was not reached is not met.
    const std::vector<CasualCase> casual = {
        {"steady", Progression(12, 4, 40.0f), {true, true, true}},
        {"level 5 at run 25", Progression(12, 5, 40.0f), {false, true, true}},
        {"level 10 at run 70", Progression(12, 7, 40.0f), {false, false, true}},
        {"16 runs on a level", Progression(12, 16, 40.0f), {false, false, false}},
        {"never past level 8", Progression(8, 2, 40.0f), {true, false, true}},
    };
    for (const CasualCase& c : casual) {
        const auto checks = app::SimTargets::Evaluate("casual", std::vector{c.seed});
        ASSERT_EQ(checks.size(), c.met.size()) << c.name;
        for (std::size_t i = 0; i < checks.size(); ++i)
            EXPECT_EQ(checks[i].met, c.met[i]) << c.name << ": " << checks[i].target << " (" << checks[i].seen << ")";
    }
}

// Puts quick levels on both sides of the measured range, so that a count that ran over either edge
// would come out different.
TEST(SimReports, TheCurveIsMeasuredOverLevels11To60Only) {
    // Levels 1-10 and 61-64 at their first run, 11-60 in three runs except a stretch at the first run.
    const auto curve = [](int firstTryFrom, int firstTryTo, int balance) {
        std::vector<RunRecord> runs;
        int run = 0;
        for (int level = 1; level <= 64; ++level) {
            const bool once = level <= 10 || level > 60 || (level >= firstTryFrom && level <= firstTryTo);
            // Counts down so that the last run, at i = 1, is the one that completes the level.
            for (int i = once ? 1 : 3; i >= 1; --i) {
                ++run;
                runs.push_back(
                    Record(run, level, i == 1, 30.0f, balance, std::vector<int>(5, 2), std::vector<int>(5, 2), 40.0f));
            }
        }
        return app::SimSummary::Of(runs);
    };
    const app::SimSummary three = curve(20, 22, 10);
    EXPECT_EQ(three.LongestFirstRunStreak(11, 60), 3);
    // Only three of the fifty levels took a single run, so the median stays at the usual three.
    EXPECT_EQ(three.MedianRunsPerLevel(11, 60), 3.0);
    // The same data over a wider range: the ten quick levels at the start now count and beat both
    // 20-22 and 61-64.
    EXPECT_EQ(three.LongestFirstRunStreak(1, 64), 10) << "the first ten";
    // The stretch touches the upper edge: together with levels 61-64 it would be 8, so a 4 proves
    // the cut at 60. The balance is the largest value a signed 32-bit integer holds.
    const app::SimSummary four = curve(57, 60, 2147483647);
    EXPECT_EQ(four.LongestFirstRunStreak(11, 60), 4) << "up to the edge";
    EXPECT_EQ(four.MostBalance(), 2147483647);
    // Keeps just the last four targets, the ones on the curve, level 60 and the balance, in that
    // order.
    const auto met = [](const app::SimSummary& s) {
        std::vector<bool> out;
        for (const auto& check : app::SimTargets::Evaluate("cheapest", std::vector{s})) out.push_back(check.met);
        return std::vector<bool>(out.end() - 4, out.end());
    };
    EXPECT_EQ(met(three), (std::vector<bool>{true, true, true, true}));
    // A streak of 4 is over the allowed 3, and a balance equal to the 32-bit limit is not below
    // it, so the second and the fourth fail.
    EXPECT_EQ(met(four), (std::vector<bool>{true, false, true, false}));
    // With the boost the pace of the curve is not asked for; level 60 and the balance still are.
    const auto boosted = app::SimTargets::Evaluate("cheapest", std::vector{four}, true);
    // Two targets go, the median and the streak; the next check recognises them by their text.
    EXPECT_EQ(boosted.size(), app::SimTargets::Evaluate("cheapest", std::vector{four}).size() - 2);
    for (const auto& check : boosted) EXPECT_EQ(check.target.find("levels 11-60"), std::string::npos) << check.target;
    // The balance target stays last in the list, and this curve still fails it with the boost.
    EXPECT_FALSE(boosted.back().met) << boosted.back().target;
    // An even count of levels takes the mean of the middle two.
    const auto summary = app::SimSummary::Of(
        std::vector{Record(1, 11, true, 30, 0, {}, {}, 40), Record(2, 12, false, 30, 0, {}, {}, 40),
                    Record(3, 12, false, 30, 0, {}, {}, 40), Record(4, 12, false, 30, 0, {}, {}, 40),
                    Record(5, 12, true, 30, 0, {}, {}, 40), Record(6, 13, false, 30, 0, {}, {}, 40)});
    // Level 11 took one run and level 12 took four, so the median is (1 + 4) / 2 = 2.5.
    EXPECT_EQ(summary.MedianRunsPerLevel(11, 60), 2.5) << "level 13, not completed, does not count";
    // No completed level in the range gives an empty optional, which keeps "nothing to measure"
    // apart from a median of 0.
    EXPECT_FALSE(summary.MedianRunsPerLevel(20, 60).has_value());
    const auto endsUnfinished = app::SimSummary::Of(
        std::vector{Record(1, 11, true, 30, 0, {}, {}, 40), Record(2, 12, false, 30, 0, {}, {}, 40)});
    EXPECT_EQ(endsUnfinished.LongestFirstRunStreak(11, 60), 1)
        << "level 12, played once and not completed, is no streak";
    const std::string text = summary.Text();
    EXPECT_NE(text.find("levels 11-60:       median 2.5 runs a level, at most 1 in a row at their first run"),
              std::string::npos)
        << text;
}

// Each case feeds a series of samples a quarter second apart and then asks for the reason. Poison
// outranks a stall, a brief stop at the end is too little to count as a stall, and after a refill
// it is the later running dry that decides.
TEST(SimReports, EndReasonIsTakenWhenTheWaterLastRanDry) {
    struct Step {
        float water;
        bool poisoned;
        // Given as a gain, not a total; the loop below adds it up, because the watch takes the
        // whole length.
        float growth;  // length gained since the step before, 0.25 s earlier
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        app::EndReason expected;
    };
    const std::vector<Case> cases = {
        {"grew freely",
         {{3, false, 0.5f}, {2, false, 0.5f}, {1, false, 0.5f}, {0.5f, false, 0.5f}, {0, false, 0.5f}},
         app::EndReason::OutOfWater},
        {"stood against a rock",
         {{3, false, 0.5f}, {2, false, 0.05f}, {1, false, 0.0f}, {0.5f, false, 0.0f}, {0, false, 0.05f}},
         app::EndReason::StalledOnRock},
        {"poisoned", {{3, false, 0.5f}, {2, true, 0.5f}, {1, true, 0.5f}, {0, true, 0.5f}}, app::EndReason::Poisoned},
        {"poisoned and stalled", {{3, true, 0.0f}, {2, true, 0.0f}, {0, true, 0.0f}}, app::EndReason::Poisoned},
        {"dry against a rock, then refilled and dry again growing freely",
         {{3, false, 0.0f},
          {1, false, 0.0f},
          {0, false, 0.0f},
          {2, false, 0.5f},
          {1, false, 0.5f},
          {0.5f, false, 0.5f},
          {0.2f, false, 0.5f},
          {0, false, 0.5f}},
         app::EndReason::OutOfWater},
        {"a short stop an instant before running dry is no stall",
         {{3, false, 0.5f}, {2, false, 0.5f}, {1, false, 0.5f}, {0.5f, false, 0.5f}, {0, false, 0.1f}},
         app::EndReason::OutOfWater},
    };
    // The measure for a stall: free growth is 2.0 * 0.25 = 0.5 a step, so the gains of 0 to 0.05
    // in the rock case are a tenth of that at most.
    constexpr float kSpeed = 2.0f;  // 0.5 a quarter second
    for (const Case& c : cases) {
        // One watch per case, since it gathers its evidence over the samples.
        app::EndReasonWatch watch;
        float length = 10.0f;
        double now = 0.0;
        for (const Step& step : c.steps) {
            length += step.growth;
            now += 0.25;
            // The order matters: length and time have already moved on to this step, so the gain
            // belongs to the interval that ends at `now`.
            watch.Sample(step.water, step.poisoned, length, kSpeed, now);
        }
        EXPECT_EQ(watch.Reason(false), c.expected) << c.name;
        // A completed level overrides whatever the samples showed, even poison.
        EXPECT_EQ(watch.Reason(true), app::EndReason::Finished) << c.name;
    }
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Goes on one character after each hit, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

/// A small XML well-formedness check for what our writer produces: balanced tags, quoted
/// attributes, no raw '<' or bare '&' in text. Returns the names of the elements opened, in order.
std::vector<std::string> CheckXml(const std::string& xml, std::string& problem) {
    // Keeps a stack of open elements. `problem` is written only when something is wrong and is not
    // cleared here, so it must come in empty; a later problem replaces an earlier one.
    std::vector<std::string> opened;
    std::vector<std::string> stack;
    std::size_t i = 0;
    // Skips the XML declaration, which has no closing tag and would otherwise stay on the stack as
    // an unclosed element.
    if (xml.rfind("<?xml", 0) == 0) i = xml.find("?>") + 2;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            if (xml[i] == '&') {
                const std::size_t end = xml.find(';', i);
                // Takes the text up to the next semicolon; with none left it takes the ampersand
                // alone, which matches no entity and is reported.
                const std::string entity = xml.substr(i, end == std::string::npos ? 1 : end - i + 1);
                if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
                    entity != "&apos;")
                    problem = "bare & at " + std::to_string(i);
            }
            ++i;
            continue;
        }
        const std::size_t end = xml.find('>', i);
        if (end == std::string::npos) {
            problem = "unclosed tag";
            break;
        }
        const std::string tag = xml.substr(i + 1, end - i - 1);
        // An odd number of quotes means an attribute was left open, or a raw '>' inside a value
        // ended the tag too early. A '<' inside the tag means the one before it was not closed.
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0 || tag.find('<') != std::string::npos)
            problem = "bad tag " + tag;
        if (tag[0] == '/') {
            // A wrong closing tag is noted but still takes an element off the stack, so the check
            // can go on through the rest of the text.
            if (stack.empty() || stack.back() != tag.substr(1)) problem = "mismatched </" + tag.substr(1) + ">";
            if (!stack.empty()) stack.pop_back();
        } else {
            // The name ends at the first blank or slash, so both "rect x=..." and "g/" give the
            // bare element name.
            const std::string name = tag.substr(0, tag.find_first_of(" /"));
            opened.push_back(name);
            // A tag that closes itself is listed as opened but not stacked, since no closing tag
            // will follow.
            if (tag.back() != '/') stack.push_back(name);
        }
        i = end + 1;
    }
    if (!stack.empty()) problem = "unclosed <" + stack.back() + ">";
    return opened;
}

TEST(SimReports, ChartIsWellFormedSvgWithThreePanels) {
    const auto runs = SampleRuns();
    const std::string svg = app::SimChart::Draw(runs);
    std::string problem;
    const auto elements = CheckXml(svg, problem);
    EXPECT_EQ(problem, "");
    // Asserted first, because front() on an empty vector is undefined.
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front(), "svg");
    EXPECT_EQ(std::count(elements.begin(), elements.end(), "polyline"), 3);
    // The bars, one piece per level and way of ending, and the legend: level 1 lost a run to water,
    // level 2 one to a rock, none was poisoned.
    EXPECT_EQ(Occurrences(svg, "fill=\"#4a90d9\""), 2);
    EXPECT_EQ(Occurrences(svg, "fill=\"#8a8a8a\""), 2);
    // The single one is the legend's: an ending without runs draws no piece of a bar.
    EXPECT_EQ(Occurrences(svg, "fill=\"#8e44ad\""), 1);
    for (const char* title : {"Depth reached", "Level played", "Balance after the payout", "Runs per level"})
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    // An empty simulation still gives a document.
    EXPECT_EQ((CheckXml(app::SimChart::Draw({}), problem), problem), "");
}

TEST(SimReports, SvgTextIsEscaped) {
    app::SvgWriter svg(10, 10);
    svg.Text(1, 2, "a<b & \"c\"", 3);
    const std::string doc = svg.Finish();
    // The search includes the end of the opening tag and the closing one, so the whole content is
    // compared and nothing can be escaped twice or lost.
    EXPECT_NE(doc.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos) << doc;
}

// ---- whole simulations ----

class SimInScene : public ::testing::Test {
protected:
    // Has to stand before `dir`, which is initialised from it; members are set up in the order
    // they are declared.
    app::TemporaryFolder temp{"rw_sim_"};
    std::filesystem::path dir = temp.Path();
    engine::LogCapture log;  // keeps the game's information lines out of the test output
};

// Three tables for each policy: two with seed 7, which must be equal to the last character, and
// one with seed 8, compared only for the casual policy.
TEST_F(SimInScene, TheSameSeedGivesTheSameTable) {
    // The casual player's habits come from the seed too: another seed plays otherwise.
    for (const char* policy : {"cheapest", "casual"}) {
        app::SimSettings settings;
        settings.runs = 3;
        settings.seed = 7;
        settings.policy = policy;
        std::string tables[3];
        for (std::string& table : tables) {
            // A new session each time, so an equal table cannot come from state left by the pass
            // before.
            app::SimSession session;
            std::string error;
            ASSERT_TRUE(session.Play(settings, {}, error)) << policy << ": " << error;
            ASSERT_EQ(session.Records().size(), 3u);
            EXPECT_GT(session.SimulatedSeconds(), 0.0);
            table = app::SimTable::Csv(session.Records());
            // Sets the seed for the next pass: after the first table it stays 7, after the second
            // it becomes 8. The address tells which table this is.
            settings.seed = &table == &tables[0] ? 7 : 8;
        }
        EXPECT_EQ(tables[0], tables[1]) << policy;
        if (std::string(policy) == "casual") {
            EXPECT_NE(tables[1], tables[2]) << "seed 8 plays otherwise";
        }
    }
}

TEST_F(SimInScene, TheCommandWritesTheCsvAndTheChart) {
    const std::string csv = (dir / "table.csv").string();
    const std::string svg = (dir / "chart.svg").string();
    const std::string data = (dir / "data").string();
    // The array keeps bare pointers into the strings above, which is why the paths are named
    // variables that live as long as the call.
    const char* argv[] = {"rootward", "sim",   "--runs",    "1",      "--seed",    "2",          "--policy",
                          "none",     "--csv", csv.c_str(), "--plot", svg.c_str(), "--data-dir", data.c_str()};
    testing::internal::CaptureStdout();
    const int status = app::RunCommandLine(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    // Fetched before the first assertion, so the capture has ended by then and the output can be
    // shown with a failure.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("summary of 1 runs"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "preferences.json")) << "a given data folder is kept";

    std::ifstream csvFile(csv);
    std::stringstream csvText;
    csvText << csvFile.rdbuf();
    const auto lines = Split(csvText.str(), '\n');
    // The header and one run.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Split(lines[1], ',').size(), 14u);
    EXPECT_EQ(lines[1].rfind("1,1,", 0), 0u) << lines[1];

    std::ifstream svgFile(svg);
    std::stringstream svgText;
    svgText << svgFile.rdbuf();
    std::string problem;
    CheckXml(svgText.str(), problem);
    EXPECT_EQ(problem, "");
}

std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, which splits into no lines, so the size
    // checks of the callers report it.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With several seeds each gets its own files: table.csv becomes table-seed3.csv and
// table-seed4.csv, and the data folder gets seed-3 and seed-4.
TEST_F(SimInScene, SeveralSeedsGiveASummaryEachOneAcrossThemAndTheAnalyticsStreamOfEach) {
    const std::string csv = (dir / "table.csv").string();
    const std::string data = (dir / "data").string();
    const char* argv[] = {"rootward", "sim",  "--runs", "1",         "--seeds",    "3-4",
                          "--policy", "none", "--csv",  csv.c_str(), "--data-dir", data.c_str()};
    testing::internal::CaptureStdout();
    const int status = app::RunCommandLine(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    for (const char* part :
         {"seed 3: summary of 1 runs", "seed 4: summary of 1 runs", "across seeds 3-4 (2 simulations)"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in\n" << out;
    EXPECT_EQ(out.find(app::SimTable::Header()), std::string::npos) << "no table with several seeds";
    for (const char* seed : {"3", "4"}) {
        EXPECT_EQ(Split(ReadFile(dir / ("table-seed" + std::string(seed) + ".csv")), '\n').size(), 2u) << seed;
        // The game's own stream, one JSON object a line, on the simulated clock.
        const auto lines = Split(ReadFile(dir / "data" / ("seed-" + std::string(seed)) / "analytics.jsonl"), '\n');
        // One run writes exactly two events, its start and its end.
        ASSERT_EQ(lines.size(), 2u) << seed;
        // The stamp starts at a fixed date instead of today's, which shows the simulated clock is
        // in use. The seconds are left open.
        EXPECT_EQ(lines[0].rfind("{\"time\":\"2000-01-01T00:00:", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("\"operation\":\"LevelStart\",\"level\":1}"), std::string::npos) << lines[0];
        // Stops before the value, because whether the bot completes the level is not the point
        // here.
        EXPECT_NE(lines[1].find("\"operation\":\"LevelEnd\",\"level\":1,\"completed\":"), std::string::npos)
            << lines[1];
        // Comparing the lines as text works because both begin with the same key and a stamp of
        // fixed width, where alphabetical order is order in time.
        EXPECT_LT(lines[0], lines[1]) << "time goes on";
    }

    // A range that runs backwards must be refused with status 1 and a message on the error stream,
    // not treated as an empty range that succeeds.
    const char* reversed[] = {"rootward", "sim", "--runs", "1", "--seeds", "4-3"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunCommandLine(static_cast<int>(std::size(reversed)), const_cast<char**>(reversed)), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--seeds wants A-B"), std::string::npos);
}

TEST_F(SimInScene, TheHelpfulBuyerKeepsItsMoneyRatherThanPayForWaterSavingAtItsFloor) {
    // A player on level 1, where no upgrade is expected, with water saving far past its floor.
    engine::DataFolder::SetOverride(dir);
    // The save is 5000 in money on level 1, with the upgrade levels in block order; the 20 is
    // water saving, which is block 1 below. It is written while the override points at the folder
    // the game is given afterwards.
    ASSERT_TRUE(SaveSystem::SaveData(PlayerProgress{5000, 1}, RootProgress{0.0f, 0, {1, 20, 1, 1, 1}}));
    engine::Preferences::Open(dir / "preferences.json");
    engine::Preferences::SetInt("last_played_tutorial_index", 3);  // past the tutorials
    engine::Preferences::Close();
    engine::DataFolder::ClearOverride();
    SaveSystem::ResetForTests();
    app::HeadlessGame::Options options;
    options.dataDir = dir;
    app::HeadlessGame game(options);
    game.RunFor(1.0f);
    // Fetches the block anew at each use instead of holding on to one pointer.
    const auto water = [&] { return game.Roots()->Blocks()[1]; };
    // This check and the next prove the starting point: the save was really loaded, and the water
    // loss is already at its floor, so another level would bring nothing.
    ASSERT_EQ(water()->CurrentLevel(), 20);
    ASSERT_LE(game.Roots()->WaterLoss(), game.Roots()->GameConfig().MinWaterLoss);

    // This policy buys nothing, so any change in the levels comes from the two buyers called by
    // hand.
    app::BotPolicy idle(app::UpgradeBuyer::Rule::None);
    app::SimRunner runner(game, idle);
    app::UpgradeBuyer(app::UpgradeBuyer::Rule::Helpful).Buy(runner);
    EXPECT_EQ(water()->CurrentLevel(), 20) << "no water saving bought";
    // Rules out the other explanation: the level stayed the same by choice, not for lack of money.
    EXPECT_TRUE(water()->IsUpgradeAvailable()) << "though the money was there";
    EXPECT_GT(game.Roots()->Blocks()[0]->CurrentLevel(), 1);
    EXPECT_GE(game.Roots()->Speed(), game.Roots()->GameConfig().RootSpeed->Max) << "speed bought up to its top";
    // Remembered for the second buyer, which goes on in the same game with the money the first one
    // left.
    const int speedLevel = game.Roots()->Blocks()[0]->CurrentLevel();

    app::UpgradeBuyer(app::UpgradeBuyer::Rule::Cheapest).Buy(runner);
    EXPECT_GT(water()->CurrentLevel(), 20) << "the cheapest rule pays for it";
    EXPECT_GT(game.Roots()->Blocks()[0]->CurrentLevel(), speedLevel) << "and for speed past its top";
    SaveSystem::ResetForTests();
}

/// The bot, watching whether the pocket placed below the start is ever taken.
class PoisonWatch : public app::BotPolicy {
public:
    PoisonWatch() : BotPolicy(app::UpgradeBuyer::Rule::None) {}
    // Must be set before the first Steer, which reads it at each call. The pocket belongs to the
    // scene, not to this class.
    Poison* placed = nullptr;
    bool taken = false;
    // Looks at the pocket first and then leaves the steering to the base class unchanged, so the
    // watching cannot alter the way the bot goes.
    void Steer(app::SimRunner& runner, float& h, float& v) override {
        const auto* collider = placed->GetComponent<engine::Collider2D>();
        // Once true it stays true. A pocket whose collider is gone or out of the physics world
        // counts as taken, so no touch event is needed.
        taken = taken || !collider || !collider->InWorld();
        BotPolicy::Steer(runner, h, v);
    }
};

TEST_F(SimInScene, TheBotSteersRoundAPoisonPocketStraightBelow) {
    app::HeadlessGame::Options options;
    options.dataDir = dir;
    options.showBoost = true;
    app::HeadlessGame game(options);
    game.RunFor(1.0f);  // past the first launch's reload
    // Placed 1.5 straight below the start, so a bot that simply grew down would run into it.
    engine::GameObject* pocket = game.Scene().Instantiate(
        engine::TemplateLibrary::Instance().Get("templates/poison.json"), nullptr, engine::Vec3{0.0f, -1.5f, 0.03f});
    PoisonWatch policy;
    policy.placed = pocket->GetComponent<Poison>();
    ASSERT_NE(policy.placed, nullptr);
    app::SimRunner runner(game, policy);
    RunRecord record;
    std::string error;
    ASSERT_TRUE(runner.PlayRun(record, error)) << error;
    EXPECT_FALSE(policy.taken);
    // Twice as deep as the pocket: without this a bot that stopped short of the poison would pass
    // the check above as well.
    EXPECT_GT(record.result.depth, 3.0f) << "and got past it";
    // With the boost block shown the reward button always offers a multiple of the payout: the bot took it.
    EXPECT_GT(record.balance, record.result.TotalMoney());
}

}  // namespace
}  // namespace rw::test
