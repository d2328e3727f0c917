/*
 * Spawns a staggered stream of coins and moves each by a fixed offset between two UI elements. Fly
 * works out both end points once and schedules one Launch per coin, so a layout change during the
 * stream does not redirect coins still waiting. Launch creates the coin under this object and
 * counts it as in flight; the tween's completion takes it off the count and destroys it.
 */
#include "game/screens/CoinFlightUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Tween.hpp"
#include "utils/AudioManager.hpp"
#include "utils/TimedActions.hpp"

namespace rw {

void CoinFlightUI::DescribeSettings(engine::Schema<CoinFlightUI>& s) {
    s.Field("_coinTemplate", &CoinFlightUI::_coinTemplate);
    s.Field("_from", &CoinFlightUI::_from);
    s.Field("_to", &CoinFlightUI::_to);
    s.Field("_count", &CoinFlightUI::_count);
    s.Field("_interval", &CoinFlightUI::_interval);
    s.Field("_duration", &CoinFlightUI::_duration);
}

void CoinFlightUI::Fly() {
    if (!_coinTemplate || !_from || !_to || _count <= 0) return;
    AudioManager::Play("coins");
    // Positions in this object's rectangle, which is the canvas: its bottom left is the coins' anchor.
    const engine::Vec2 origin = GetComponent<engine::ui::RectTransform>()->CanvasBounds().min;
    const engine::Vec2 from = _from->CanvasBounds().Center() - origin;
    const engine::ui::Rect target = _to->CanvasBounds();
    // Half the target's height in from its right edge: a target spanning x 100 to 300 and 40 high
    // gives x 280.
    const engine::Vec2 to = engine::Vec2{target.max.x - target.Size().y / 2, target.Center().y} - origin;
    for (int i = 0; i < _count; ++i)
        PelnorExtensions::DoAfterSeconds(*this, _interval * static_cast<float>(i),
                                         [this, from, to] { Launch(from, to); });
}

void CoinFlightUI::Launch(engine::Vec2 from, engine::Vec2 to) {
    engine::GameObject* coin = scene().Instantiate(*_coinTemplate.prototype, &transform(),
                                                   engine::Vec3{from.x, from.y, 0}, engine::Quat::Identity());
    ++_inFlight;
    engine::Ref<CoinFlightUI> self = this;
    engine::Ref<engine::GameObject> flying = coin;
    engine::Tweens::MoveBy(coin->transform(), engine::Vec3{to.x - from.x, to.y - from.y, 0}, _duration)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self, flying] {
            // The count drops even if the coin itself is already gone; only this component must
            // still exist.
            if (!self) return;
            --self->_inFlight;
            if (flying) self->scene().Destroy(flying.Get());
        });
}

}  // namespace rw
