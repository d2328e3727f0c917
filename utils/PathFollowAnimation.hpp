// Walks a UI element around a closed path of anchored positions at a steady speed, for as long as
// it plays (from creation when _playOnCreation is set).
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Task.hpp"
#include "engine/ui/RectTransform.hpp"

namespace rw {

class PathFollowAnimation : public engine::Component {
public:
    /// Starts walking from the first point (a walk already playing starts over). Nothing for an
    /// empty path.
    void Play();
    /// Stops every timed task of this component, the walk included.
    void Stop();

    static void DescribeSettings(engine::Schema<PathFollowAnimation>& s);

protected:
    void OnCreate() override;

private:
    static engine::Task Playing(PathFollowAnimation* self);

    float _speed = 0;            ///< anchored-position units per second
    float _maxDistToTarget = 0;  ///< a point counts as reached this close
    bool _playOnCreation = false;
    engine::Ref<engine::ui::RectTransform> _transform;  ///< the element that moves
    std::vector<engine::Vec2> _path;                    ///< anchored positions, walked as a loop
    engine::TaskHandle _playing;
};

}  // namespace rw
