// Tag names used with the engine's object tags.
#pragma once

namespace rw {

struct ObjectTags {
    static constexpr const char* Player = "Player";
    static constexpr const char* Obstacles = "Obstacles";
    static constexpr const char* Finish = "Finish";
};

}  // namespace rw
