/*
 * Fills the shared component registry that ties the type names used in content to C++ types.
 * Engine modules register first, then the utility and game groups, and last the game types that
 * belong to no group.
 */
#include "game/GameComponents.hpp"

#ifdef ROOTWARD_DEBUG_PANEL
#include "debug_ui/DebugComponents.hpp"
#include "game/GameDebugBindings.hpp"
#endif

#include "engine/ComponentRegistry.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/input/InputComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameManager.hpp"
#include "game/Level.hpp"
#include "game/MoneyUI.hpp"
#include "game/RootComponents.hpp"
#include "game/RootDepthProgressUI.hpp"
#include "game/RootManager.hpp"
#include "game/StartControl.hpp"
#include "game/ScreenComponents.hpp"
#include "game/Tree.hpp"
#include "game/TreeBranch.hpp"
#include "game/TutorialProvider.hpp"
#include "game/UpgradePageUI.hpp"
#include "utils/SoundComponents.hpp"
#include "utils/WidgetComponents.hpp"

namespace rw {

void RegisterAllComponents() {
    // The flag is set before any registration, so a repeated call returns at once and adds nothing
    // twice. It is a plain bool without a lock, so calls should come from one thread.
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
    // Behind the same macro as the includes above, so a build without the panel has neither these
    // component types nor their bindings.
    RegisterDebugComponents(r);
    RegisterGameDebugBindings();
#endif
    // The string is what content refers to: renaming the class leaves content valid, while
    // changing the string means changing content too.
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
