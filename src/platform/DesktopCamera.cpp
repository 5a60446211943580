// The desktop camera's permission answer and its torch glow.
#include "platform/DesktopCamera.h"

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace platform {

namespace {

constexpr engine::Color kGlow{1.0f, 1.0f, 0.97f, 0.9f};
// Above the toast and every card: the torch lights whatever is up.
constexpr int kFlashOrder = 30;

// A strip along one edge of its parent, anchored to that edge from `anchorMin` to `anchorMax`.
engine::RectLayout Edge(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position,
                        engine::Vector2 size) {
    // The pivot equals anchorMin, so a strip grows from its own edge into the window: the bottom
    // one upwards from y 0, the top one downwards from y 1. sizeDelta is added to the span between
    // the anchors, so 0 along the edge means its full length.
    return {.anchorMin = anchorMin,
            .anchorMax = anchorMax,
            .pivot = anchorMin,
            .anchoredPosition = position,
            .sizeDelta = size};
}

}  // namespace

DesktopCamera::DesktopCamera(engine::Runtime& runtime, bool permissionGranted)
    : runtime_(&runtime), permissionGranted_(permissionGranted) {}

DesktopCamera::~DesktopCamera() {
    *alive_ = false;
    // The glow object outlives scene loads, so it has to be destroyed here; the reference is empty
    // if the torch was never lit.
    if (engine::SceneObject* flash = flash_.Get()) {
        flash->Destroy();
    }
}

// The answer comes later through the dispatcher, not inside this call. The posted action holds the
// flag only weakly, so if the camera is destroyed first, it returns without touching `this` and
// `done` is not called.
void DesktopCamera::RequestPermission(PermissionCallback done) {
    runtime_->dispatcher().Post([this, alive = std::weak_ptr<bool>(alive_), done = std::move(done)] {
        if (auto flag = alive.lock(); !flag || !*flag) {
            return;
        }
        // Set before the callback runs, so that `done` can already get the device from
        // CurrentDevice().
        authorized_ = permissionGranted_;
        if (done) {
            done(authorized_ ? CameraPermission::Authorized : CameraPermission::Denied);
        }
    });
}

void DesktopCamera::SetTorchOn(bool on) {
    // Repeating the current state changes nothing, which keeps flashes_ a count of off-to-on
    // switches: on, on, off, on counts 2.
    if (on == torchOn_) {
        return;
    }
    torchOn_ = on;
    if (on) {
        ++flashes_;
    }
    Flash().SetActive(on);
}

engine::SceneObject& DesktopCamera::Flash() {
    if (engine::SceneObject* flash = flash_.Get()) {
        return *flash;
    }
    engine::Scene& scene = runtime_->scene();
    engine::SceneObject& root = scene.CreateObject(kFlashName);
    // Without this a scene load would remove the glow while torchOn_ still said it was lit.
    root.MarkSurvivesLoad();
    root.AddComponent<engine::RectTransform>(engine::RectLayout::Stretch());
    root.AddComponent<engine::Panel>(engine::UiLayer::Platform, kFlashOrder);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    const float w = kEdgeWidth;
    const struct {
        const char* name;
        engine::RectLayout layout;
    } edges[] = {
        {"imgBottom", Edge({0, 0}, {1, 0}, {}, {0, w})},
        {"imgTop", Edge({0, 1}, {1, 1}, {}, {0, w})},
        // The sides run between the two others, so the translucent corners are not laid twice.
        {"imgLeft", Edge({0, 0}, {0, 1}, {0, w}, {w, -2 * w})},
        {"imgRight", Edge({1, 0}, {1, 1}, {0, w}, {w, -2 * w})},
    };
    // The strips are children of the root, so switching or destroying that one object handles all
    // four.
    for (const auto& edge : edges) {
        engine::SceneObject& strip = scene.CreateObject(edge.name, &root.transform());
        strip.AddComponent<engine::RectTransform>(edge.layout);
        auto& image = strip.AddComponent<engine::Image>();
        image.color = kGlow;
        image.raycastTarget = false;
    }
    flash_ = engine::Ref<engine::SceneObject>(root);
    return root;
}

}  // namespace platform
