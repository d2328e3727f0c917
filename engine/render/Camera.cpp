/*
 * Puts each camera in its scene's draw lists at creation and finds the active scene's main camera
 * there.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Camera* Camera::Main() {
    Scene* s = Scene::Active();
    return s ? DrawLists::Of(*s).MainCamera() : nullptr;
}

void Camera::OnCreate() { KeepUntilDestroyed(DrawLists::Of(scene()).cameras.Add(this)); }

}  // namespace engine
