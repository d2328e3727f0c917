// Per-scene state kept for the layers above the scene (what it draws, its physics world): the scene
// makes each on first use and destroys it with itself, without knowing what it holds.
#pragma once

namespace engine {

class SceneService {
public:
    SceneService() = default;
    virtual ~SceneService() = default;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;
};

}  // namespace engine
