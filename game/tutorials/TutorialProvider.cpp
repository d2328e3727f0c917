#include "game/tutorials/TutorialProvider.hpp"

#include <string>

#include "engine/diagnostics/Log.hpp"

namespace rw {

void TutorialProvider::BeginTutorial(int index, std::function<void()> onEnd) {
    if (index < 0 || index >= Count()) {
        engine::Log::Error("Tutorial index out of range. Tutorials count: " + std::to_string(Count()));
        return;
    }
    Tutorial* tutorial = _tutorials[static_cast<std::size_t>(index)].Get();
    if (!tutorial) return;
    tutorial->Begin();
    // Attached after Begin: a tutorial must not end inside Begin. It stays attached for the scene.
    if (onEnd) KeepUntilDestroyed(tutorial->Ended.Add(std::move(onEnd)));
}

void TutorialProvider::DescribeSettings(engine::Schema<TutorialProvider>& s) {
    s.Field("_tutorials", &TutorialProvider::_tutorials);
}

}  // namespace rw
