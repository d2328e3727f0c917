// A bar whose fill image stretches from its authored anchor min (normally the left edge) to the
// value: the fill's anchor max becomes (value, 1). Not clamped.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/RectTransform.hpp"

namespace rw {

class ProgressBarUI : public engine::Component {
public:
    virtual void SetValue(float value);

    static void DescribeSettings(engine::Schema<ProgressBarUI>& s) { s.Field("_fill", &ProgressBarUI::_fill); }

protected:
    engine::Ref<engine::ui::RectTransform> _fill;  ///< the fill image
};

}  // namespace rw
