/*
 * Grows the end-of-run tree by creating a trunk from a template, handing it all its settings and
 * letting it branch by itself. A timer whose length depends on the fullness then stops the trunk,
 * which stops its branches too, and raises GrewUp.
 */
#include "game/Tree.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "game/TreeBranch.hpp"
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
    // The thresholds are stored as fractions of the trunk width but handed on as widths: 2 with a
    // fraction of 0.1 gives 0.2.
    trunk->MinWidth = _width * _minWidth;
    trunk->MinWidthForLeaf = _width * _minWidthForLeafs;
    trunk->BranchingAngle = _branchingAngle;
    trunk->BranchTemplate = _branchTemplate;
    trunk->AngleOverBranching = _angleOverBranches;
    trunk->StartGrowing();
    // For a full time of 10, MinFullnes 0.2 and fullness 0.5 this is 10 * (0.2 + 0.8 * 0.5) = 6
    // seconds.
    const float delay = _fullGrowingTime * (MinFullnes + (1.0f - MinFullnes) * fullness);
    engine::Ref<TreeBranch> ref(trunk);
    PelnorExtensions::DoAfterSeconds(*this, delay, [this, ref, fullness] {
        // The emptier the tree, the likelier its unfinished tips get a leaf: fullness 0.5 gives
        // 0.5, while 0.7 and above give 0.3.
        if (ref) ref->StopGrowing(std::max(1.0f - fullness, 0.3f));
        // Cleared before the event, so listeners already see IsGrowing as false.
        _growing = false;
        GrewUp.Invoke();
    });
}

void Tree::Reload() {
    if (auto* e = engine::Engine::Current()) e->RequestReload();
}

}  // namespace rw
