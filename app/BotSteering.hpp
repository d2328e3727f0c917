// The autoplay bot's steering decision, one frame at a time: head for the nearest water pocket below
// or beside the tip, go around rocks and walls (through the nearer opening, keeping to one side),
// keep clear of poison, else grow down, toward a more open way down when the ground below is blocked.
// It sees only what a player sees on screen (the tip, the pockets still full, the rocks) and answers
// with a joystick direction; the game turns the root to the normalised joystick input at once.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.hpp"

namespace rw::app {

/// How far a root could grow from `from` along the unit vector `direction` before it meets a rock or a
/// wall, up to `maxDistance` (world units).
class ObstacleProbe {
public:
    virtual ~ObstacleProbe() = default;
    virtual float FreeDistance(engine::Vec2 from, engine::Vec2 direction, float maxDistance) const = 0;
};

/// A pickup on screen: where it is and how far from its centre it is touched (world units).
struct Pocket {
    engine::Vec2 centre;
    float radius = 0;
};

/// One frame of what the bot sees.
struct BotView {
    engine::Vec2 tip;                 ///< the root's drawn end, world units
    std::span<const Pocket> waters;   ///< water pockets not yet taken
    std::span<const Pocket> poisons;  ///< poison pockets not yet taken
};

class BotSteering {
public:
    /// The bot's own habits (not game tuning). Lengths in world units.
    struct Settings {
        float viewRadius = 9.0f;       ///< pockets farther from the tip are off screen
        float maxAbove = 0.6f;         ///< water higher than this above the tip is given up
        float aboveCost = 4.0f;        ///< extra cost per unit a water lies above the tip
        float poisonWayCost = 3.0f;    ///< extra cost of a water with poison on the straight way to it
        float switchRatio = 0.7f;      ///< another water must cost less than this share of the current one
        float lookAhead = 1.5f;        ///< a way is clear when free of rocks for this far (or to the water)
        float halfWidth = 0.14f;       ///< the side rays run this far left and right of the centre ray
        float touchReach = 0.2f;       ///< a pocket is taken when the tip comes this close to its edge
        float poisonMargin = 0.2f;     ///< extra clearance kept from poison beyond touching it
        float poisonLookAhead = 2.5f;  ///< how far ahead poison on the way is looked for
        float turnStep = 10.0f;        ///< degrees between the tried detour directions
        float maxTurn = 170.0f;        ///< degrees, the widest detour tried from the wanted direction
        float seekClimb = 0.25f;       ///< largest upward share of a direction toward a water
        float maxClimb = 0.5f;         ///< largest upward share of any direction: never straight up
        int detourMemory = 30;         ///< decisions with a clear way before the detour side is forgotten
        float openingSearch = 10.0f;   ///< how far to each side an opening through the rocks is looked for
        float openingStep = 0.5f;      ///< spacing of the places looked at
        float openingDepth = 3.0f;     ///< an opening lets the root through for at least this far
        float scanDepth = 14.0f;       ///< with no water in sight: how far down the ground is looked through
        float scanWidth = 10.0f;       ///< ... and how far to each side a more open way down is looked for
        float scanStep = 0.5f;         ///< spacing of the places looked through
        float scanSideCost = 0.1f;     ///< depth a way down must gain per unit it lies to the side
        float scanMinGain = 1.0f;      ///< a way down is worth going to when it gains this much
        int scanEvery = 12;            ///< decisions between two looks (the ground does not change)
    };

    BotSteering() = default;
    explicit BotSteering(const Settings& settings) : _settings(settings) {}

    /// The unit joystick direction for this frame. Its y never exceeds Settings::maxClimb.
    engine::Vec2 Decide(const BotView& view, const ObstacleProbe& obstacles);
    /// Forgets the chosen water, the detour side and the waters passed over (call at the start of
    /// every run).
    void Reset();
    /// Passes over the water at `centre` from now on, as a player who missed it would (forgets it
    /// as the target when it is the one headed for).
    void PassOver(engine::Vec2 centre);

    /// The water headed for, valid when HasTarget().
    engine::Vec2 Target() const { return _target; }
    bool HasTarget() const { return _hasTarget; }
    const Settings& GetSettings() const { return _settings; }

private:
    /// The first clear way turning from `wanted` to one side (+1 counter-clockwise, −1 clockwise),
    /// and, when there is none, the most open one that side.
    struct Detour {
        bool found = false;
        float turn = 0;  // degrees
        engine::Vec2 way{};
        float score = -1e30f;  // of the fallback: free length, less for poison on the way
        engine::Vec2 fallback{0, -1};
    };

    Detour FirstClearTurn(const BotView& view, engine::Vec2 wanted, float need, int side,
                          const ObstacleProbe& obstacles) const;
    bool IsClear(const BotView& view, engine::Vec2 way, float need, const ObstacleProbe& obstacles) const;
    void ChooseTarget(const BotView& view);
    float TargetCost(const BotView& view, engine::Vec2 water) const;
    /// Toward the water headed for, else down (by the more open way down when one is in sight).
    engine::Vec2 Wanted(engine::Vec2 tip, const ObstacleProbe& obstacles);
    /// Looks for a place beside the tip from which the ground lies open deeper down.
    void ScanForWayDown(engine::Vec2 tip, const ObstacleProbe& obstacles);
    /// Free way along `direction` up to `max` (the least of the centre and the two side rays).
    float FreeWay(engine::Vec2 from, engine::Vec2 direction, const ObstacleProbe& obstacles, float max) const;
    /// How far across the wanted way, to one side, the nearest place lies from which the wanted way
    /// is free for Settings::openingDepth; the largest float when there is none within reach.
    float OpeningDistance(const BotView& view, engine::Vec2 wanted, int side, const ObstacleProbe& obstacles) const;
    bool MeetsPoison(const BotView& view, engine::Vec2 direction) const;

    Settings _settings;
    engine::Vec2 _target{};
    bool _hasTarget = false;
    int _detourSide = 0;       // +1 counter-clockwise, −1 clockwise, 0 none yet
    int _clearDecisions = 0;   // in a row with the wanted way clear
    bool _hasWayDown = false;  // a more open way down lies at x = _wayDownX
    float _wayDownX = 0;
    int _scanCountdown = 0;                 // decisions until the next look for a way down
    std::vector<engine::Vec2> _passedOver;  // centres of the waters given up (room kept from run to run)
};

}  // namespace rw::app
