/*
 * Finds the running scene's main camera through its draw lists, where each camera enters itself on
 * creation and leaves on destruction.
 */
#include "engine/render/Camera.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/render/DrawLists.hpp"

namespace engine {

Camera* Camera::Main() {
    Scene* s = Scene::Active();
    return s ? s->Drawing().MainCamera() : nullptr;
}

void Camera::OnCreate() { scene().Drawing().cameras.Add(this); }

void Camera::OnDestroy() { scene().Drawing().cameras.Remove(this); }

}  // namespace engine
