/*
 * Stores steering axes after bringing them into range, and enters each joystick in its scene's
 * DrawLists when it is created.
 */
#include "engine/input/Joystick.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {
namespace {
float Axis(float value) {
    // Tested first because NaN fails both comparisons below and would come back unchanged.
    // Infinity becomes 0 as well, not 1.
    if (!std::isfinite(value)) return 0.0f;
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}
}  // namespace

void Joystick::SetAxes(float horizontal, float vertical) {
    _horizontal = Axis(horizontal);
    _vertical = Axis(vertical);
}

void Joystick::OnCreate() { KeepUntilDestroyed(DrawLists::Of(scene()).joysticks.Add(this)); }

}  // namespace engine
