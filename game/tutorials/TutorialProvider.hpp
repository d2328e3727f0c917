// Holds the scene's tutorials in index order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Settings.hpp"
#include "game/tutorials/Tutorial.hpp"

namespace rw {

class TutorialProvider : public engine::Component {
public:
    /// Begins tutorial `index` and attaches `onEnd` to its end. An index beyond the list logs an error
    /// and nothing begins.
    void BeginTutorial(int index, std::function<void()> onEnd);
    int Count() const { return static_cast<int>(_tutorials.size()); }

    static void DescribeSettings(engine::Schema<TutorialProvider>& s);

private:
    std::vector<engine::Ref<Tutorial>> _tutorials;
};

}  // namespace rw
