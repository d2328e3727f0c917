// One star of the game-over summary: hidden at creation, it grows in (with a sound and a haptic tick)
// the first time it is activated.
#pragma once

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/Settings.hpp"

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
