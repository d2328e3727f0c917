// How far in from each edge of the screen its safe area starts: notches, rounded corners and
// system bars that cover part of a phone's screen. In pixels of the game area.
#pragma once

#include "engine/core/Settings.hpp"

namespace engine::ui {

struct ScreenInsets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    constexpr bool operator==(const ScreenInsets&) const = default;

    static void DescribeFields(Schema<ScreenInsets>& s) {
        s.Field("left", &ScreenInsets::left);
        s.Field("bottom", &ScreenInsets::bottom);
        s.Field("right", &ScreenInsets::right);
        s.Field("top", &ScreenInsets::top);
    }
};

}  // namespace engine::ui
