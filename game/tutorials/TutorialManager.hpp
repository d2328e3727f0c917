// Runs the first-run tutorials once each, in order, across reloads and restarts. The index of the
// last ended tutorial is kept in the stored preferences; each call either begins a tutorial through
// the scene's TutorialProvider or runs the caller's default action at once.
#pragma once

#include <functional>

#include "engine/core/Ref.hpp"

namespace rw {

class TutorialProvider;

/// The game's first-run tutorials: their places in the scene's TutorialProvider list, in the order
/// they run; the stored index counts in these.
namespace TutorialIndex {
inline constexpr int START = 0;          // the start screen without the upgrade menu and money (ends with MOVING)
inline constexpr int MOVING = 1;         // steering: the first drag starts the run, the first water ends it
inline constexpr int UPGRADE_SPEED = 2;  // the first affordable speed upgrade
inline constexpr int UPGRADE_WATER = 3;  // the first affordable water upgrade
}  // namespace TutorialIndex

class TutorialManager {
public:
    using Action = std::function<void()>;

    static constexpr const char* LAST_TUTORIAL_KEY = "last_played_tutorial_index";

    /// Ended already: `defaultAction` now. Otherwise begins it; at its end Skip(index), then `onEnd`.
    static void BeginOrDoDefault(int index, const Action& defaultAction, Action onEnd = nullptr);
    /// Ended already: `defaultAction` now. Otherwise begins it; at its end Skip(index), then `defaultAction`.
    static void BeginAndDoDefault(int index, Action defaultAction);
    /// Begins only when `index` is exactly the next tutorial; otherwise `defaultAction` now.
    static void BeginIfEndedOrDoDefault(int index, const Action& defaultAction);
    static void BeginIfEndedAndDoDefult(int index, Action defaultAction);
    /// Marks `index` ended when the stored index is lower; it never goes down.
    static void Skip(int index);
    static void ResetProgress();
    static int GetLastEndedTutorial();

private:
    static void SetLastTutorial(int index);
    /// Finds the provider; without one logs "No TutorialProvider found.", runs the default and says false.
    static bool CkeckProvider(const Action& defaultAction);

    static inline engine::Ref<TutorialProvider> _provider;
};

}  // namespace rw
