/*
 * Creates a trunk from a template, hands it the tree's settings and counts down a growth time
 * while the branches grow by themselves. When the time is up, the Growing task stops the trunk
 * with all its branches and raises GrewUp. Hurry speeds up the countdown and the branches by the
 * same factor, so the tree gets about the same growth in less time.
 */
#include "game/tree/Tree.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/loop/Engine.hpp"
#include "game/tree/TreeBranch.hpp"
#include "utils/AudioManager.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void Tree::DescribeSettings(engine::Schema<Tree>& s) {
    s.Field("_mainBranch", &Tree::_mainBranch);
    s.Field("_branchTemplate", &Tree::_branchTemplate);
    s.Field("_speed", &Tree::_speed);
    s.Field("_branchingAngle", &Tree::_branchingAngle);
    s.Field("_length", &Tree::_length);
    s.Field("_width", &Tree::_width);
    s.Field("_minWidth", &Tree::_minWidth);
    s.Field("_minWidthForLeafs", &Tree::_minWidthForLeafs);
    s.Field("_angleOverBranches", &Tree::_angleOverBranches);
    s.Field("_growWaitTime", &Tree::_growWaitTime);
    s.Field("_fullGrowingTime", &Tree::_fullGrowingTime);
    s.Field("MinFullnes", &Tree::MinFullnes);
    s.Optional("_hurryFactor", &Tree::_hurryFactor);
}

void Tree::Grow(float fullness) {
    AudioManager::Play("tree_grows");
    _growing = true;
    engine::GameObject* o =
        scene().Instantiate(*_mainBranch.prototype, &transform(), transform().Position(), engine::Quat::Identity());
    TreeBranch* trunk = o->GetComponent<TreeBranch>();
    _trunk = trunk;
    trunk->GrowWaitTime = _growWaitTime;
    trunk->PrimeDirection = {0, 1, 0};
    trunk->MaxLength = _length;
    trunk->Speed = _speed;
    trunk->Width = _width;
    // Turned from fractions into absolute widths here, since side branches copy both limits
    // unchanged.
    trunk->MinWidth = _width * _minWidth;
    trunk->MinWidthForLeaf = _width * _minWidthForLeafs;
    trunk->BranchingAngle = _branchingAngle;
    trunk->BranchTemplate = _branchTemplate;
    trunk->AngleOverBranching = _angleOverBranches;
    trunk->StartGrowing();
    // With 10 s, a minimum of 0.2 and a fullness of 0.5 this gives 10 * (0.2 + 0.8 * 0.5) = 6 s.
    _remaining = _fullGrowingTime * (MinFullnes + (1.0f - MinFullnes) * fullness);
    _pace = 1;
    StartTask(Growing(this, engine::Ref<TreeBranch>(trunk), fullness));
}

engine::Task Tree::Growing(Tree* self, engine::Ref<TreeBranch> trunk, float fullness) {
    while (self->_remaining > 0.0f) {
        co_await engine::WaitNextFrame{};
        self->_remaining -= engine::Time::DeltaTime() * self->_pace;
    }
    // The less full the tree, the likelier a leaf on an unfinished tip: a fullness of 0.2 gives a
    // chance of 0.8, one of 0.9 the floor of 0.3.
    if (trunk) trunk->StopGrowing(std::max(1.0f - fullness, 0.3f));
    // Cleared first, so listeners of GrewUp find IsGrowing false.
    self->_growing = false;
    self->GrewUp.Invoke();
}

void Tree::Hurry() {
    if (!_growing || _pace != 1.0f || !(_hurryFactor > 1.0f)) return;
    _pace = _hurryFactor;
    if (_trunk) _trunk->Hurry(_hurryFactor);
}

void Tree::Reload() {
    if (auto* e = engine::Engine::Current()) e->RequestReload();
}

}  // namespace rw
