/*
 * Compares a requested index with one stored integer, then either starts the tutorial through the
 * scene's provider or runs the caller's action at once. The plain pair accepts any index above the
 * stored one; the BeginIfEnded pair first demands the exact next index and then delegates to it. A
 * tutorial's end returns through a closure that raises the stored index before the caller's
 * callback, so the callback already sees the new progress.
 */
#include "game/tutorials/TutorialManager.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/tutorials/TutorialProvider.hpp"

namespace rw {

// Reading is not free of side effects: without a stored key it first writes -1, which makes index
// 0 the next tutorial.
int TutorialManager::GetLastEndedTutorial() {
    if (!engine::Preferences::HasKey(LAST_TUTORIAL_KEY)) SetLastTutorial(-1);
    return engine::Preferences::GetInt(LAST_TUTORIAL_KEY, -1);
}

void TutorialManager::SetLastTutorial(int index) {
    engine::Log::Info(std::to_string(index));
    engine::Preferences::SetInt(LAST_TUTORIAL_KEY, index);
}

void TutorialManager::Skip(int index) {
    if (GetLastEndedTutorial() < index) SetLastTutorial(index);
}

void TutorialManager::ResetProgress() { SetLastTutorial(-1); }

bool TutorialManager::CkeckProvider(const Action& defaultAction) {
    if (!_provider) {
        engine::Scene* scene = engine::Scene::Active();
        _provider = scene ? scene->FindObjectOfType<TutorialProvider>() : nullptr;
    }
    if (_provider) return true;
    engine::Log::Error("No TutorialProvider found.");
    if (defaultAction) defaultAction();
    return false;
}

void TutorialManager::BeginOrDoDefault(int index, const Action& defaultAction, Action onEnd) {
    // The check has already run the default action when it fails; running it here again would do
    // it twice.
    if (!CkeckProvider(defaultAction)) return;
    if (GetLastEndedTutorial() >= index) {
        if (defaultAction) defaultAction();
        return;
    }
    _provider->BeginTutorial(index, [index, onEnd = std::move(onEnd)] {
        Skip(index);
        if (onEnd) onEnd();
    });
}

void TutorialManager::BeginAndDoDefault(int index, Action defaultAction) {
    if (!CkeckProvider(defaultAction)) return;
    if (GetLastEndedTutorial() >= index) {
        if (defaultAction) defaultAction();
        return;
    }
    _provider->BeginTutorial(index, [index, defaultAction = std::move(defaultAction)] {
        Skip(index);
        if (defaultAction) defaultAction();
    });
}

void TutorialManager::BeginIfEndedOrDoDefault(int index, const Action& defaultAction) {
    // With 1 stored, index 2 begins, while 1 (already ended) and 3 (too early) run the default.
    if (index == GetLastEndedTutorial() + 1)
        BeginOrDoDefault(index, defaultAction, nullptr);
    else if (defaultAction)
        defaultAction();
}

void TutorialManager::BeginIfEndedAndDoDefult(int index, Action defaultAction) {
    if (index == GetLastEndedTutorial() + 1)
        BeginAndDoDefault(index, std::move(defaultAction));
    else if (defaultAction)
        defaultAction();
}

}  // namespace rw
