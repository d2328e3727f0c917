// Registers the component types of the screens (summary, reward slider, start screen, settings,
// click feedback), the tutorials and their two display helpers.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace rw {
/// "GameOverUI", "StarUI", "DepthProgressUI", "RewardedBoost", "UIManager", "GameSettings",
/// "ButtonsUIManager", "StartTutorial", "MovingTutorial", "UpgradeTutorial", "DottedLineRenderer",
/// "PathFollowAnimation".
void RegisterScreenComponents(engine::ComponentRegistry& registry);
}  // namespace rw
