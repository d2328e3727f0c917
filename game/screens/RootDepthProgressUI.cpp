#include "game/screens/RootDepthProgressUI.hpp"

#include <string>

#include "engine/content/Localization.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderMath.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "utils/PelnorExtensions.hpp"

namespace rw {

void RootDepthProgressUI::DescribeSettings(engine::Schema<RootDepthProgressUI>& s) {
    s.Field("_progressUI", &RootDepthProgressUI::_progressUI);
    s.Field("_depthSliderUI", &RootDepthProgressUI::_depthSliderUI);
    s.Field("_depthTextUI", &RootDepthProgressUI::_depthTextUI);
    s.Field("_bestDepthSliderUI", &RootDepthProgressUI::_bestDepthSliderUI);
    s.Field("_bestDepthUI", &RootDepthProgressUI::_bestDepthUI);
    s.Field("_minProgressesDifference", &RootDepthProgressUI::_minProgressesDifference);
    s.Field("_tipBehindAlpha", &RootDepthProgressUI::_tipBehindAlpha);
    s.Field("_tipBehindFadeSeconds", &RootDepthProgressUI::_tipBehindFadeSeconds);
}

bool RootDepthProgressUI::Covers(engine::Vec3 worldPoint) const {
    const engine::Camera* camera = engine::Camera::Main();
    const auto* rect = object().GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const auto bounds = engine::ui::SubtreeCanvasBounds(object());
    if (!camera || !canvas || !bounds) return false;
    // The world is drawn over the same screen the canvas covers, with the screen's own aspect.
    const engine::Vec2 size = canvas->Size();
    if (size.x <= 0 || size.y <= 0) return false;
    const engine::Transform& eye = camera->transform();
    const engine::Mat4 viewProjection =
        engine::Mat4::Perspective(camera->FieldOfView, size.x / size.y, camera->Near, camera->Far) *
        engine::Mat4::View(eye.Position(), eye.Rotation());
    const engine::Vec3 ndc = viewProjection.TransformPoint(worldPoint);
    const engine::Vec2 point{(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y};
    return point.x >= bounds->min.x && point.x <= bounds->max.x && point.y >= bounds->min.y && point.y <= bounds->max.y;
}

void RootDepthProgressUI::SetTipBehind(bool behind) {
    const float step = _tipBehindFadeSeconds > 0 ? engine::Time::DeltaTime() / _tipBehindFadeSeconds : 1.0f;
    _seeThrough = engine::Clamp01(_seeThrough + (behind ? step : -step));
    const float alpha = engine::LerpUnclamped(1.0f, _tipBehindAlpha, _seeThrough);
    _graphics.clear();
    object().GetComponentsInChildren(_graphics);
    for (engine::ui::Graphic* graphic : _graphics) graphic->SetTint({1, 1, 1, alpha});
}

void RootDepthProgressUI::SetProgress(float value) {
    _progress = value;
    _progressUI->SetFloat("_Value", value);
    _depthSliderUI->SetValue(value);
    UpdateBestDepthUI();
}

void RootDepthProgressUI::SetBestProgress(float value) {
    _bestProgress = value;
    _bestDepthSliderUI->SetValue(value);
    UpdateBestDepthUI();
}

void RootDepthProgressUI::SetDepth(int depth) {
    _depthTextUI->SetText(engine::Localization::Format("depth.meters", std::to_string(depth)));
}

void RootDepthProgressUI::SetBestDepthActive(bool active) { PelnorExtensions::SetActive(_bestDepthUI, active); }

void RootDepthProgressUI::UpdateBestDepthUI() {
    const float alpha = engine::Clamp01((_bestProgress - _progress) / _minProgressesDifference);
    for (auto& image : _bestDepthUI)
        if (image) image->SetColor({1, 1, 1, alpha});
}

}  // namespace rw
