// The tree above ground that grows at the end of every run, the fuller the deeper the root got.
#pragma once

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Task.hpp"

namespace rw {

class TreeBranch;

class Tree : public engine::Component {
public:
    /// Share of the full growing time given even for a fullness of 0 (0..1). Open to tuning controls.
    float MinFullnes = 0;

    /// Raised once per Grow, when the tree has been stopped and decorated.
    engine::Event<> GrewUp;

    /// Grows the trunk for a time set by `fullness` (0..1, the run's depth progress), then stops it.
    void Grow(float fullness);
    /// Makes the growing tree grow `_hurryFactor` times as fast to the same end (a player's tap);
    /// once per Grow, and nothing when it is not growing.
    void Hurry();
    /// Reloads the game scene (for a control of the content).
    void Reload();
    TreeBranch* Trunk() const { return _trunk; }
    /// True from Grow until GrewUp.
    bool IsGrowing() const { return _growing; }

    static void DescribeSettings(engine::Schema<Tree>& s);

private:
    static engine::Task Growing(Tree* self, engine::Ref<TreeBranch> trunk, float fullness);

    engine::TemplateRef _mainBranch;
    engine::TemplateRef _branchTemplate;
    float _speed = 0;              // length per second of every branch
    float _branchingAngle = 0;     // degrees between the trunk and its side branches
    float _length = 0;             // maximum length of the trunk
    float _width = 0;              // width of the trunk
    float _minWidth = 0;           // fraction of _width below which side branches are not created
    float _minWidthForLeafs = 0;   // fraction of _width below which no decoration grows
    float _angleOverBranches = 0;  // factor on the branching angle per generation
    float _growWaitTime = 0;       // s between a branch sprouting and growing
    float _fullGrowingTime = 0;    // s of growth for a fullness of 1
    float _hurryFactor = 1;        // speed-up of a hurried tree; 1: a tap changes nothing
    float _remaining = 0;          // s of growth left at the current pace
    float _pace = 1;               // 1, or _hurryFactor once hurried
    TreeBranch* _trunk = nullptr;
    bool _growing = false;
};

}  // namespace rw
