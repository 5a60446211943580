// The scope overlay and the zoom view.
#include "game/modes/range/PlayerScope.h"

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/modes/range/PlayerShootingRangeController.h"

namespace {

// Keeps the zoom camera in step with the scope overlay. Follow runs on every update and after
// ActiveScope changes the overlay: it switches the camera to match the overlay's real visibility,
// moves the overlay onto the projected aim and fits the camera's viewport to it. The camera is
// reached through GameManager, so disabling or destroying this component has to switch it off
// explicitly.
engine::Camera* ZoomCamera() {
    GameManager* game = GameManager::Registered();
    return game != nullptr ? game->cameraZoom.Get() : nullptr;
}

void ShowZoom(bool shown) {
    if (engine::Camera* zoom = ZoomCamera()) {
        zoom->object().SetActive(shown);
    }
}

}  // namespace

void PlayerScope::ActiveScope(bool isActive) {
    if (engine::Transform* scope = tfScope.Get()) {
        scope->object().SetActive(isActive);
        Follow();
    }
}

void PlayerScope::OnUpdate() { Follow(); }

void PlayerScope::Follow() {
    engine::Transform* scope = tfScope.Get();
    // Visibility is read from the hierarchy, so an overlay under a hidden parent also counts as
    // hidden.
    const bool shown = scope != nullptr && scope->object().ActiveInHierarchy();
    // This comes before the early return, so that hiding the overlay turns the camera off too.
    ShowZoom(shown);
    if (!shown) {
        return;
    }
    const auto* controller = object().GetComponent<PlayerShootingRangeController>();
    const engine::Camera* main = runtime().MainCamera();
    auto* rect = scope->object().GetComponent<engine::RectTransform>();
    if (controller == nullptr || controller->shootPoint.Get() == nullptr || main == nullptr || rect == nullptr) {
        return;
    }
    const engine::UiSystem& ui = runtime().ui();
    const engine::Vector3 aim = main->WorldToScreenPoint(controller->shootPoint->Position());
    // The overlay moves before its rectangle is read, or the viewport would trail the aim.
    rect->SetAnchoredPosition(ui.Space().ScreenToReference(engine::Vector2{aim.x, aim.y}));

    // The zoom view fills the overlay's square, drawn at the square's own shape.
    const engine::Rect pixels = ui.Space().ReferenceToScreen(rect->ReferenceRect());
    const engine::Vector2 screen = runtime().ScreenSize();
    if (engine::Camera* zoom = ZoomCamera(); zoom != nullptr && pixels.width > 0.0f && pixels.height > 0.0f) {
        zoom->SetPixelSize(engine::Vector2{pixels.width, pixels.height});
        // The viewport is in fractions of the screen: 480 pixels wide at x 720 on a 1920 screen
        // gives x 0.375 and width 0.25.
        zoom->SetViewport(
            engine::Rect{pixels.x / screen.x, pixels.y / screen.y, pixels.width / screen.x, pixels.height / screen.y});
    }
}

void PlayerScope::OnDisable() { ShowZoom(false); }

void PlayerScope::OnDestroy() { ShowZoom(false); }
