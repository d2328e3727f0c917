// Coins that fly from one element of the screen to another with the "coins" sound: the payout of the
// summary on its way from the continue button to the money counter when it is credited.
#pragma once

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/RectTransform.hpp"

namespace rw {

class CoinFlightUI : public engine::Component {
public:
    /// Sends `_count` coins, `_interval` s apart, each flying for `_duration` s from the middle of
    /// `_from` to the right end of `_to` (where the counter shows its coin), where it goes away.
    /// This object should cover its canvas: the coins are placed in its rectangle.
    void Fly();
    /// Coins on their way now.
    int CoinsInFlight() const { return _inFlight; }

    static void DescribeSettings(engine::Schema<CoinFlightUI>& s);

private:
    void Launch(engine::Vec2 from, engine::Vec2 to);

    engine::TemplateRef _coinTemplate;  // a small coin image, anchored at its parent's bottom left
    engine::Ref<engine::ui::RectTransform> _from;
    engine::Ref<engine::ui::RectTransform> _to;
    int _count = 0;
    float _interval = 0;  // s between two coins leaving
    float _duration = 0;  // s of one coin's flight
    int _inFlight = 0;
};

}  // namespace rw
