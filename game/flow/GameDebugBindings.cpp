/*
 * Ties names used by the debug panel to lambdas that act on a GrowRoot, a Tree or a GameManager.
 * Some lambdas write a public field and nothing more, while others call a method and so bring its
 * side effects with them. The template argument is the type of value the lambda receives.
 */
#include "game/flow/GameDebugBindings.hpp"

#ifdef ROOTWARD_DEBUG_PANEL

#include "debug_ui/DebugBindings.hpp"
#include "game/flow/GameManager.hpp"
#include "game/root/GrowRoot.hpp"
#include "game/tree/Tree.hpp"

namespace rw {

void RegisterGameDebugBindings() {
    DebugBindings<float>::Register<GrowRoot>("GrowDamp", [](GrowRoot& root, float v) { root.GrowDamp = v; });
    DebugBindings<bool>::Register<GrowRoot>("IsSpendingWater",
                                            [](GrowRoot& root, bool v) { root.IsSpendingWater = v; });
    DebugBindings<bool>::Register<GrowRoot>("SetSubrootsActive",
                                            [](GrowRoot& root, bool v) { root.SetSubrootsActive(v); });
    DebugBindings<int>::Register<GrowRoot>("VibrationMilliseconds",
                                           [](GrowRoot& root, int v) { root.VibrationMilliseconds = v; });
    DebugBindings<int>::Register<GrowRoot>("VibrationAmplitude",
                                           [](GrowRoot& root, int v) { root.VibrationAmplitude = v; });
    DebugBindings<float>::Register<Tree>("MinFullnes", [](Tree& tree, float v) { tree.MinFullnes = v; });
    DebugBindings<bool>::Register<GameManager>("SetObsticelsActive",
                                               [](GameManager& game, bool v) { game.SetObsticelsActive(v); });
    // SetMoney drops the fraction, so 12.9 sets a balance of 12.
    DebugBindings<float>::Register<GameManager>("SetMoney", [](GameManager& game, float v) { game.SetMoney(v); });
    DebugBindings<int>::Register<GameManager>("SetLevel", [](GameManager& game, int v) { game.SetLevel(v); });
    // The number is ignored here and in ResetTutorials: the binding serves as a trigger. This one
    // also asks for a scene reload.
    DebugBindings<int>::Register<GameManager>("ResetProgress", [](GameManager& game, int) { game.ResetProgress(); });
    DebugBindings<int>::Register<GameManager>("ResetTutorials", [](GameManager& game, int) { game.ResetTutorials(); });
}

}  // namespace rw

#endif  // ROOTWARD_DEBUG_PANEL
