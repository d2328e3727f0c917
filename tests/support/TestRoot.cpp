#include "tests/support/TestRoot.hpp"

#include "engine/core/Time.hpp"

namespace rw {
namespace {
constexpr float kReleasedInputSqr = 0.01f;  // input of length 0.1 or less counts as released
}

void TestRoot::OnUpdate() {
    const engine::Vec2 input{_joystick->Horizontal(), _joystick->Vertical()};
    const engine::Vec2 direction = input.SqrMagnitude() <= kReleasedInputSqr ? engine::Vec2{} : input.Normalized();
    Grow(direction * (_speed * engine::Time::DeltaTime()));
}

}  // namespace rw
