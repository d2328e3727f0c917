#include "game/screens/ScreenComponents.hpp"
#include "game/screens/CoinFlightUI.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/screens/ButtonsUIManager.hpp"
#include "game/screens/DepthProgressUI.hpp"
#include "game/screens/GameOverUI.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/screens/NoticeUI.hpp"
#include "game/screens/ProgressBackupUI.hpp"
#include "game/screens/RewardedBoost.hpp"
#include "game/screens/StarUI.hpp"
#include "game/screens/UIManager.hpp"
#include "game/screens/UprightNotice.hpp"
#include "game/tutorials/MovingTutorial.hpp"
#include "game/tutorials/StartTutorial.hpp"
#include "game/tutorials/UpgradeTutorial.hpp"
#include "utils/DottedLineRenderer.hpp"
#include "utils/PathFollowAnimation.hpp"

namespace rw {

void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameOverUI>("GameOverUI");
    registry.Register<CoinFlightUI>("CoinFlightUI");
    registry.Register<StarUI>("StarUI");
    registry.Register<DepthProgressUI>("DepthProgressUI");
    registry.Register<RewardedBoost>("RewardedBoost");
    registry.Register<UIManager>("UIManager");
    registry.Register<GameSettings>("GameSettings");
    registry.Register<UprightNotice>("UprightNotice");
    registry.Register<NoticeUI>("NoticeUI");
    registry.Register<ProgressBackupUI>("ProgressBackupUI");
    registry.Register<ButtonsUIManager>("ButtonsUIManager");
    registry.Register<StartTutorial>("StartTutorial");
    registry.Register<MovingTutorial>("MovingTutorial");
    registry.Register<UpgradeTutorial>("UpgradeTutorial");
    registry.Register<DottedLineRenderer>("DottedLineRenderer");
    registry.Register<PathFollowAnimation>("PathFollowAnimation");
}

}  // namespace rw
