// One branch of the tree above ground: a ribbon whose head wanders around a main direction, gets
// wider as it grows, and sprouts narrower, shorter side branches to both sides; where a branch would
// be too thin a leaf or a flower grows instead.
#pragma once

#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Settings.hpp"
#include "game/root/GrowingLine2D.hpp"

namespace rw {

class TreeBranch : public engine::Component {
public:
    // Set by the creator before growth.
    float GrowWaitTime = 0;     // s between sprouting and the start of growth
    float Width = 0;            // width at full length
    float MinWidth = 0;         // side branches narrower than this are not created
    float MinWidthForLeaf = 0;  // no decoration where the would-be branch is narrower than this
    float MaxLength = 0;
    engine::Vec3 PrimeDirection{};  // the main direction
    float Speed = 0;                // length per second
    float BranchingAngle = 0;       // degrees between this branch and its side branches
    float AngleOverBranching = 0;   // factor on the branching angle from one generation to the next
    engine::TemplateRef BranchTemplate;

    /// Raised when this branch reached its length and all its side branches finished.
    engine::Event<> GrowingFinished;

    void StartGrowing();
    /// Grows this branch and every side branch, and the ones they sprout later, `factor` times as fast.
    void Hurry(float factor);
    /// Stops this branch and every side branch at once; an unfinished tip gets a leaf with `leafChance`.
    void StopGrowing(float leafChance);

    float Length() const;
    engine::Vec3 LocalEndPosition() const;
    engine::Vec3 WorldEndPosition() const;
    float CurrentPower() const { return 1.0f - Length() / MaxLength; }
    float GrowProgress() const { return Length() / MaxLength; }
    const std::vector<TreeBranch*>& Branches() const { return _branches; }

    static void DescribeSettings(engine::Schema<TreeBranch>& s);

protected:
    void OnCreate() override;

private:
    static engine::Task Growing(TreeBranch* self);
    static engine::Task Branching(TreeBranch* self, int side);
    static engine::Task LeafGrowing(engine::Ref<engine::GameObject> leaf);
    void ChooseDirection();
    void Grow(engine::Vec2 vector);
    void Branch(int side);
    void SpawnChild(int side, const engine::TemplateRef& decoration);
    const engine::TemplateRef& RandLeaf() const;
    const engine::TemplateRef& RandFlower() const;
    void SetWidthProperty();

    // settings of the template
    float GrowDamp = 0;
    engine::Ref<engine::GameObject> _headCollider;
    engine::Ref<GrowingLine2D> _line;
    float _rotationSpeed = 0;   // radians per second, top turning speed
    float _angleTolerance = 0;  // degrees: a new target is chosen this close to the current one
    float _angleAmplitude = 0;  // degrees: largest deviation of a target from the main direction
    bool _isRotatingByLength = false;
    std::vector<engine::TemplateRef> _leafs;
    std::vector<engine::TemplateRef> _flowers;

    engine::Vec3 _direction{};
    engine::Vec3 _targetDirection{};
    int _childGrowingsCount = 0;
    engine::Vec2 _dampedRootEndPosition{};
    std::vector<TreeBranch*> _branches;
    bool _grewUp = false;
};

}  // namespace rw
