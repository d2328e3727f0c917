// Content codec for enums written by name ("alignment": "Center") instead of by number, so
// layouts stay readable. A type opts in with a name table and a FieldCodec specialisation:
//
//   inline constexpr NamedEnumValue<ImageShape> kImageShapeNames[] = {{"Rect", ImageShape::Rect}, ...};
//   template <> struct engine::FieldCodec<ImageShape> : NamedEnumCodec<ImageShape, kImageShapeNames> {};
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Settings.hpp"

namespace engine::ui {

template <class E>
struct NamedEnumValue {
    const char* name;
    E value;
};

template <class E, const auto& Names>
struct NamedEnumCodec : PlainCopy<E> {
    static void Load(const Json& j, E& v, const LoadContext& c, const std::string& p) {
        if (!j.is_string()) c.Fail(p, std::string("expected a name, found ") + detail::JsonTypeName(j));
        const std::string name = j.get<std::string>();
        std::string known;
        for (const NamedEnumValue<E>& entry : Names) {
            if (name == entry.name) {
                v = entry.value;
                return;
            }
            known += known.empty() ? "" : ", ";
            known += entry.name;
        }
        c.Fail(p, "unknown value '" + name + "' (expected one of " + known + ")");
    }
};

}  // namespace engine::ui
