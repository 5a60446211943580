// Touch routing to gun parts.
#include "game/guns/InputManager.h"

#include <optional>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

void InputManager::OnUpdate() {
    const engine::Input& input = engine::Runtime::Current().input();
    const engine::Vector2 position = input.PointerPosition();

    if (input.PointerDown()) {
        Press(position);
    } else if (input.PointerHeld()) {
        Drag(position);
    }

    // The second drag of a frame has no movement left; parts such as the triggers react to the
    // call itself, so it is kept.
    if (input.PointerUp()) {
        Release();
    } else if (isDown) {
        Drag(position);
    }

    isHold = input.PointerHeld();
}

void InputManager::SetActive(bool isActive) { object().SetActive(isActive); }

void InputManager::Press(engine::Vector2 position) {
    isDown = true;
    engine::Runtime& runtime = engine::Runtime::Current();
    // Without a main camera there is nothing to aim through: the press hits nothing.
    if (const engine::Camera* camera = runtime.MainCamera()) {
        const std::optional<engine::RaycastHit> hit = runtime.physics().Raycast(camera->ScreenPointToRay(position));
        if (hit && hit->collider != nullptr) {
            currentGunPart = hit->collider->object().GetComponent<GunElementBase>();
            if (GunElementBase* part = currentGunPart.Get()) {
                part->OnPress();
            }
        }
    }
    mousePos = position;
}

void InputManager::Drag(engine::Vector2 position) {
    if (GunElementBase* part = currentGunPart.Get()) {
        part->OnDrag(position - mousePos);
    }
    mousePos = position;
}

void InputManager::Release() {
    isDown = false;
    if (GunElementBase* part = currentGunPart.Get()) {
        part->OnRelease();
    }
    currentGunPart.Reset();
}
