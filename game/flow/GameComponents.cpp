/*
 * Fills the one component registry with the engine's groups, then the shared sound and widget
 * groups, then the game's own types. Engine and library groups come through their own functions,
 * while the remaining game types are registered one by one at the end. A static flag lets the work
 * run once, so later calls return at once.
 */
#include "game/flow/GameComponents.hpp"

#ifdef ROOTWARD_DEBUG_PANEL
#include "debug_ui/DebugComponents.hpp"
#include "game/flow/GameDebugBindings.hpp"
#endif

#include "engine/audio/AudioComponents.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/level/Level.hpp"
#include "game/root/RootComponents.hpp"
#include "game/root/RootManager.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/RootDepthProgressUI.hpp"
#include "game/screens/ScreenComponents.hpp"
#include "game/screens/StartControl.hpp"
#include "game/screens/UpgradePageUI.hpp"
#include "game/tree/Tree.hpp"
#include "game/tree/TreeBranch.hpp"
#include "game/tutorials/TutorialProvider.hpp"
#include "utils/SoundComponents.hpp"
#include "utils/WidgetComponents.hpp"

namespace rw {

void RegisterAllComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterPhysicsComponents(r);
    engine::RegisterAudioComponents(r);
    engine::RegisterRenderComponents(r);
    engine::RegisterInputComponents(r);
    engine::ui::RegisterUiComponents(r);
    RegisterSoundComponents(r);
    RegisterWidgetComponents(r);
    RegisterRootComponents(r);
    RegisterScreenComponents(r);
#ifdef ROOTWARD_DEBUG_PANEL
    // These calls depend on the two headers included under the same macro at the top, so both
    // conditions must change together.
    RegisterDebugComponents(r);
    RegisterGameDebugBindings();
#endif
    // The string is the name content uses for the type. Renaming the class alone leaves content
    // working, but changing the string breaks content that still holds the old one.
    r.Register<Level>("Level");
    r.Register<Tree>("Tree");
    r.Register<TreeBranch>("TreeBranch");
    r.Register<TutorialProvider>("TutorialProvider");
    r.Register<UpgradePageUI>("UpgradePageUI");
    r.Register<RootDepthProgressUI>("RootDepthProgressUI");
    r.Register<MoneyUI>("MoneyUI");
    r.Register<EarnedMoneyUI>("EarnedMoneyUI");
    r.Register<RootManager>("RootManager");
    r.Register<GameManager>("GameManager");
    r.Register<StartControl>("StartControl");
}

}  // namespace rw
