// Number formatting, currency rounding, remapping and array helpers used wherever money is shown or
// priced. All arithmetic is single precision, and the results depend on it: 1300 shows as "1.2千"
// because 1300 / 1000 is slightly below 1.3 as a float.
// The timed actions (DoAfterSeconds, DoForSeconds, ...) live in utils/TimedActions.hpp.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/diagnostics/Assert.hpp"
#include "utils/FloatRange.hpp"
#include "utils/Random.hpp"

namespace rw::PelnorExtensions {

// ---- short number strings ----

/// At most one decimal digit, truncated, with "千", "M" or "B" from 1000, 10^6 and 10^9 on:
/// 999.99 → "999.9", 1234 → "1.2千", 2500000 → "2.5M". A zero tenth is dropped; "." whatever the locale.
/// The units are the locale table's "number.units" in the language in use when it has them
/// ("1000 千 10000 万 100000000 亿": 123456 → "12.3万"); else the thousands suffix is its
/// "number.thousands" ("K" in English), "千" without a table.
std::string ToShortString(float number);
std::string ToShortString(int number);
/// The number with its fraction cut off first: 999.9 → "999".
std::string ToShortStringInteger(float number);
/// Whether `units` is a valid "number.units" text: "threshold suffix" pairs, thresholds ascending
/// whole numbers above 0.
bool IsValidShortUnits(std::string_view units);

// ---- currency steps ----
// The step is 5 below 1000 (zero and negatives included), 50 below 10^4, 500 below 10^5, and so on.
// Results that would not fit an int are held at the int limits.

/// The smallest multiple of the step not below `number`: 1 → 5, 1001 → 1050, 1234567 → 1250000.
int CeilAsCurrency(int number);
/// CeilAsCurrency of the number truncated toward zero.
int CeilAsCurrency(float number);
/// The nearest multiple of the step, ties to the even multiple: 1025 → 1000, 1075 → 1100.
int RoundAsCurrency(int number);
/// RoundAsCurrency of the number truncated toward zero.
int RoundAsCurrency(float number);
/// The multiple of `step` nearest to `number`, an exact half going to the even multiple. `step` != 0.
int Round(int number, int step);
/// ceil(number / step) × step. `step` != 0.
int Ceil(int number, int step);

// ---- arithmetic ----

/// Maps `value` linearly from range1 onto range2, without clamping (values outside extrapolate).
/// An empty range1 (Min == Max) gives an infinite or NaN result.
float Remap(float value, const FloatRange& range1, const FloatRange& range2);
/// (value − from1) / (to1 − from1) × (to2 − from2) + from2, without clamping.
float Remap(float value, float from1, float to1, float from2, float to2);
float Sqrt(float number);
/// number².
float Sqw(float number);
/// number³.
float Cub(float number);

// ---- arrays (any container with size() and operator[], or a built-in array) ----

/// Calls `callback` on every element in index order.
template <class Container, class Callback>
void ForEach(Container& elements, Callback&& callback) {
    for (auto& element : elements) callback(element);
}

/// The element `index` places from the end: 0 is the last, size − 1 the first.
/// An index outside the array is a mistake the caller made.
template <class Container>
decltype(auto) FromEnd(Container& elements, int index) {
    const std::size_t size = std::size(elements);
    RW_ASSERT(index >= 0 && static_cast<std::size_t>(index) < size, "FromEnd: index outside the array");
    return elements[size - 1 - static_cast<std::size_t>(index)];
}

/// A uniformly random element, drawn with Random::Range(size); the array must not be empty.
template <class Container>
decltype(auto) Rand(Container& elements) {
    const std::size_t size = std::size(elements);
    RW_ASSERT(size > 0, "Rand: the array is empty");
    return elements[static_cast<std::size_t>(Random::Range(static_cast<int>(size)))];
}

// ---- scene objects ----
// The array forms take any container of objects (GameObject*, Ref<GameObject>, ...) and skip empty
// or destroyed entries.

namespace detail {
template <class E>
auto* Target(E& element) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<E>>)
        return element;
    else if constexpr (requires { element.Get(); })
        return element.Get();
    else
        return &element;
}
}  // namespace detail

/// Sets the active flag of every object (of a component's object, for an array of components).
template <class Container>
void SetActive(Container& objects, bool active) {
    for (auto& o : objects) {
        auto* target = detail::Target(o);
        if (!target) continue;
        if constexpr (std::is_base_of_v<engine::Component, std::remove_cvref_t<decltype(*target)>>)
            target->object().SetActive(active);
        else
            target->SetActive(active);
    }
}
void Activate(engine::GameObject& object);
void Deactivate(engine::GameObject& object);
/// Calls `callback` on every direct child of `parent`, in sibling order.
template <class Callback>
void ForEachChild(engine::Transform& parent, Callback&& callback) {
    for (engine::Transform* child : parent.Children()) callback(*child);
}
/// Destroys the object of every direct child (as the scene schedules destruction: at the end of
/// the frame).
void DestroyChildren(engine::Transform& parent);
/// Starts every particle effect, in order.
template <class Container>
void Play(Container& effects) {
    for (auto& e : effects)
        if (auto* effect = detail::Target(e)) effect->Play();
}

}  // namespace rw::PelnorExtensions
