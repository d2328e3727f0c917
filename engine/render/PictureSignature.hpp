// What a frame would show, in two numbers: a hash of everything the renderer would send to the GPU
// (viewport, clear colours, programs, textures, material values, every quad and object with its
// place and colour), split into the picture proper and its decorative motion (UI elements under a
// DecorativeMotion), and whether a program that animates with time is drawn. Two frames with the
// same numbers show the same picture, up to the decorative part and the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine {

struct Picture {
    std::uint64_t still = 0;       ///< everything but the decorative motion
    std::uint64_t decorative = 0;  ///< UI elements marked as decorative motion
    bool timeAnimated = false;     ///< a program drawn reads the time
};

class PictureSignature {
public:
    /// Starts over with the still part.
    void Begin();
    /// What follows belongs to the decorative part (true) or the still part (false).
    void SetDecorative(bool decorative) { _decorative = decorative; }
    bool Decorative() const { return _decorative; }
    void MarkTimeAnimated() { _picture.timeAnimated = true; }

    void AddBytes(const void* data, std::size_t size);
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));  // NOLINT(bugprone-sizeof-expression): a pointer stands for what it points to
    }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }

    const Picture& Result() const { return _picture; }

private:
    Picture _picture;
    bool _decorative = false;
};

}  // namespace engine
