#include "engine/render/Camera.hpp"

#include "engine/Scene.hpp"

namespace engine {

Camera* Camera::Main() {
    Scene* s = Scene::Active();
    return s ? s->FindObjectOfType<Camera>() : nullptr;
}

}  // namespace engine
