// Showing and timing out the desktop's toast.
#include "platform/DesktopToast.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace platform {

namespace {

// Builds a toast as a small object tree, a strip with a text label under it, and takes it down
// when its wall-clock deadline passes. At most one toast is tracked, through root_: Show first
// hides the old one, and the ticker, the destructor and Show share Hide for the teardown.
constexpr engine::Color kStrip{0.10f, 0.11f, 0.12f, 0.92f};
constexpr engine::Color kInk{0.95f, 0.95f, 0.95f, 1.0f};
// Also drives the strip's width in Show: a 20-character ASCII message gives 20 * 32 * 0.6 + 96 =
// 480, held between 320 and 1600.
constexpr float kFontSize = 32.0f;
constexpr float kHeight = 84.0f;
constexpr float kBottomGap = 90.0f;

}  // namespace

DesktopToast::DesktopToast(engine::Runtime& runtime) : runtime_(&runtime) {
    // The lambda shares ownership of the flag, so it stays readable after the toast is gone; the
    // destructor has to set it false, because it never expires here.
    runtime.AddTicker([this, alive = alive_](double) {
        if (*alive) {
            Tick();
        }
    });
}

DesktopToast::~DesktopToast() {
    *alive_ = false;
    Hide();
}

void DesktopToast::Show(const std::string& message) {
    // Without this the earlier strip would lose its tracking reference and never time out. A
    // message at 5.0 replaced at 6.5 gives a new deadline of 8.5.
    Hide();
    message_ = message;
    hideAt_ = runtime_->wallClock().Seconds() + kSeconds;

    // Wide enough for the message at its size, within the window.
    const float width = std::clamp(static_cast<float>(message.size()) * kFontSize * 0.6f + 96.0f, 320.0f, 1600.0f);
    engine::SceneObject& root = runtime_->scene().CreateObject(kObjectName);
    root.MarkSurvivesLoad();
    root.AddComponent<engine::RectTransform>(engine::RectLayout{.anchorMin = {0.5f, 0.0f},
                                                                .anchorMax = {0.5f, 0.0f},
                                                                .pivot = {0.5f, 0.0f},
                                                                .anchoredPosition = {0.0f, kBottomGap},
                                                                .sizeDelta = {width, kHeight}});
    root.AddComponent<engine::Panel>(engine::UiLayer::Platform, 20);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    auto& strip = root.AddComponent<engine::Image>();
    strip.color = kStrip;
    // Half the height, 42, turns the short ends into half circles.
    strip.cornerRadius = kHeight / 2.0f;
    strip.raycastTarget = false;

    engine::SceneObject& label = runtime_->scene().CreateObject("tmpMessage", &root.transform());
    label.AddComponent<engine::RectTransform>(engine::RectLayout::Stretch());
    auto& text = label.AddComponent<engine::Text>();
    text.text = message;
    text.fontSize = kFontSize;
    text.color = kInk;
    text.alignment = engine::TextAlign::Center;
    text.raycastTarget = false;
    root_ = engine::Ref<engine::SceneObject>(root);
}

std::string DesktopToast::Shown() const { return root_ ? message_ : std::string(); }

void DesktopToast::Tick() {
    if (root_ && runtime_->wallClock().Seconds() >= hideAt_) {
        Hide();
    }
}

void DesktopToast::Hide() {
    // Does nothing to the scene when no toast is up, so it can be called at any time.
    if (engine::SceneObject* root = root_.Get()) {
        // Inactive at once: the destruction itself waits for the end of a game frame.
        root->SetActive(false);
        root->Destroy();
    }
    root_.Reset();
    message_.clear();
}

}  // namespace platform
