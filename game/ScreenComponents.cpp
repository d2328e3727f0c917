/*
 * Ties the names of the screen components to their C++ classes in the registry passed in. One
 * function does it in a flat run of calls, with no conditions and no state of its own.
 */
#include "game/CoinFlightUI.hpp"
#include "game/ScreenComponents.hpp"

#include "engine/ComponentRegistry.hpp"
#include "game/ButtonsUIManager.hpp"
#include "game/DepthProgressUI.hpp"
#include "game/GameOverUI.hpp"
#include "game/GameSettings.hpp"
#include "game/NoticeUI.hpp"
#include "game/ProgressBackupUI.hpp"
#include "game/RewardedBoost.hpp"
#include "game/StarUI.hpp"
#include "game/UIManager.hpp"
#include "game/UprightNotice.hpp"
#include "game/tutorials/MovingTutorial.hpp"
#include "game/tutorials/StartTutorial.hpp"
#include "game/tutorials/UpgradeTutorial.hpp"
#include "utils/DottedLineRenderer.hpp"
#include "utils/PathFollowAnimation.hpp"

namespace rw {

// Each string is a literal that the compiler does not compare with the class beside it. Renaming a
// class therefore leaves its registered name as it was, and a swapped pair would still compile. A
// further component needs both its header above and a line here.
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
