// One star of the game-over summary: hidden at creation, it grows in (with a sound and a haptic tick)
// the first time it is activated.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"

namespace rw {

class StarUI : public engine::Component {
public:
    /// Grows the filled star in after `delaySeconds` (scaled time); only the first call does anything.
    void Activate(float delaySeconds);
    bool IsActivated() const { return _isActivated; }

    static void DescribeSettings(engine::Schema<StarUI>& s) { s.Field("_activeUI", &StarUI::_activeUI); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::GameObject> _activeUI;  ///< the filled star, scaled 0 until activated
    bool _isActivated = false;
};

}  // namespace rw
