// Building, showing and hiding the stand-ins' cards.
#include "platform/PlatformCards.h"

#include <algorithm>
#include <utility>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"

namespace platform {

namespace {

// Builds each card as a small tree of scene objects and tracks it in a list by name, by a
// reference to its root and by a full-screen flag. The show methods drop entries whose root is
// gone, refuse a name that is still up, build the tree and add an entry, so a name has at most one
// live card. Queries count only entries with a live root, and hiding a card destroys its root and
// removes its entry. Input is stepped here only while the game is in the background under a
// full-screen card.
constexpr engine::Color kScrim{0.08f, 0.08f, 0.09f, 0.96f};
constexpr engine::Color kCardFace{0.17f, 0.18f, 0.19f, 1.0f};
constexpr engine::Color kAmber{0.96f, 0.66f, 0.15f, 1.0f};
constexpr engine::Color kInk{0.95f, 0.95f, 0.95f, 1.0f};
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The new object is made in the parent's own scene and under its transform, so the layout is
// measured against the parent's rectangle.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, const engine::RectLayout& layout) {
    engine::SceneObject& object = parent.scene().CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>(layout);
    return object;
}

engine::Text& AddText(engine::SceneObject& object, const std::string& text, float size, engine::Color color) {
    auto& widget = object.AddComponent<engine::Text>();
    widget.text = text;
    widget.fontSize = size;
    widget.color = color;
    return widget;
}

// Both anchors and the pivot sit at the middle, so the position is the offset between the two
// centres and the size is taken as it stands.
engine::RectLayout Centered(engine::Vector2 position, engine::Vector2 size) {
    return {.anchorMin = {0.5f, 0.5f},
            .anchorMax = {0.5f, 0.5f},
            .pivot = {0.5f, 0.5f},
            .anchoredPosition = position,
            .sizeDelta = size};
}

}  // namespace

// Only a pointer is kept, so the runtime must stay alive for as long as cards are shown or input
// is taken.
PlatformCards::PlatformCards(engine::Runtime& runtime) : runtime_(&runtime) {}

// The roots are marked to survive scene loads, so a load does not remove them and they are taken
// down here. Roots that are already gone are skipped.
PlatformCards::~PlatformCards() {
    for (Card& card : cards_) {
        if (engine::SceneObject* root = card.root.Get()) {
            root->SetActive(false);
            root->Destroy();
        }
    }
}

// Makes a top-level object with what every card shares. Full-screen cards pass order 10, the
// banner and the rectangle 0, all on the same UI layer.
engine::SceneObject& PlatformCards::MakeRoot(const std::string& name, const engine::RectLayout& layout, int order) {
    engine::SceneObject& root = runtime_->scene().CreateObject(name);
    root.MarkSurvivesLoad();
    root.AddComponent<engine::RectTransform>(layout);
    root.AddComponent<engine::Panel>(engine::UiLayer::Platform, order);
    root.AddComponent<engine::CanvasGroup>();
    return root;
}

bool PlatformCards::ShowFullScreen(const std::string& name, const std::string& title, const std::string& caption,
                                   std::function<void()> onClose) {
    // A dead entry left in the list would sit ahead of a new one with the same name, and `Find`,
    // which stops at the first match, would then return null for a card that is up.
    DropDead();
    // The card that is up keeps its own callback; the `onClose` given here is dropped and never
    // runs.
    if (IsShown(name)) {
        return false;
    }
    engine::SceneObject& root = MakeRoot(name, engine::RectLayout::Stretch(), 10);
    auto& scrim = root.AddComponent<engine::Image>();
    scrim.color = kScrim;

    // Offsets below are from the centre of this 640-high face, whose edges lie at +320 and -320.
    // The title spans 160 to 240, the caption 20 to 140, the countdown -80 to 0 and the button
    // -275 to -165, so none overlap.
    engine::SceneObject& face = Child(root, "imgCard", Centered({0.0f, 0.0f}, {1100.0f, 640.0f}));
    auto& faceImage = face.AddComponent<engine::Image>();
    faceImage.color = kCardFace;
    faceImage.cornerRadius = 24.0f;
    AddText(Child(face, "tmpTitle", Centered({0.0f, 200.0f}, {1000.0f, 80.0f})), title, 56.0f, kAmber);
    AddText(Child(face, "tmpCaption", Centered({0.0f, 80.0f}, {1000.0f, 120.0f})), caption, 36.0f, kInk);
    // Starts empty on every full-screen card. `SetCountdown` looks this object up by its name, so
    // the two strings must stay the same.
    AddText(Child(face, "tmpCountdown", Centered({0.0f, -40.0f}, {1000.0f, 80.0f})), "", 44.0f, kInk);

    engine::SceneObject& close = Child(face, "btnClose", Centered({0.0f, -220.0f}, {360.0f, 110.0f}));
    auto& closeImage = close.AddComponent<engine::Image>();
    closeImage.color = kAmber;
    closeImage.cornerRadius = 20.0f;
    auto& button = close.AddComponent<engine::Button>();
    button.AddListener(std::move(onClose));
    AddText(Child(close, "tmpClose", engine::RectLayout::Stretch()), "Close", 40.0f, kBlack);

    // The true flag is what makes `AnyFullScreenShown`, and through it `TakeInput`, count this
    // card.
    cards_.push_back({name, engine::Ref<engine::SceneObject>(root), true});
    return true;
}

// Searches the card's text widgets for the countdown by object name. Does nothing when no such
// card is up; the banner and the rectangle have no such line.
void PlatformCards::SetCountdown(const std::string& name, const std::string& text) {
    if (engine::SceneObject* root = Find(name)) {
        for (engine::Text* widget : root->GetComponentsInChildren<engine::Text>()) {
            if (widget->object().Name() == "tmpCountdown") {
                widget->text = text;
            }
        }
    }
}

// Leaves a banner that is already up as it is. Anchors and pivot share the top centre, so the card
// hangs down from the window's top edge.
void PlatformCards::ShowBanner() {
    DropDead();
    if (IsShown(kBanner)) {
        return;
    }
    engine::SceneObject& root = MakeRoot(kBanner,
                                         {.anchorMin = {0.5f, 1.0f},
                                          .anchorMax = {0.5f, 1.0f},
                                          .pivot = {0.5f, 1.0f},
                                          .anchoredPosition = {0.0f, 0.0f},
                                          .sizeDelta = {320.0f, 50.0f}},
                                         0);
    auto& back = root.AddComponent<engine::Image>();
    back.color = kBlack;
    // The backing image takes no pointer hits, as the banner has nothing to press.
    back.raycastTarget = false;
    AddText(Child(root, "tmpLabel", engine::RectLayout::Stretch()), "Test banner", 28.0f, kAmber);
    cards_.push_back({kBanner, engine::Ref<engine::SceneObject>(root), false});
}

// Works as `ShowBanner` does, but is pinned by the middle of its left side: 125 units reach above
// the window's mid-height and 125 below.
void PlatformCards::ShowMrec() {
    DropDead();
    if (IsShown(kMrec)) {
        return;
    }
    engine::SceneObject& root = MakeRoot(kMrec,
                                         {.anchorMin = {0.0f, 0.5f},
                                          .anchorMax = {0.0f, 0.5f},
                                          .pivot = {0.0f, 0.5f},
                                          .anchoredPosition = {0.0f, 0.0f},
                                          .sizeDelta = {300.0f, 250.0f}},
                                         0);
    auto& back = root.AddComponent<engine::Image>();
    back.color = kCardFace;
    back.raycastTarget = false;
    AddText(Child(root, "tmpLabel", engine::RectLayout::Stretch()), "Test rectangle", 28.0f, kAmber);
    cards_.push_back({kMrec, engine::Ref<engine::SceneObject>(root), false});
}

// The roots must be destroyed before the entries go, since the entry holds the reference used to
// reach them. Once this returns the name can be shown again, even if the old root still waits for
// its destruction. An unknown name does nothing.
void PlatformCards::Hide(const std::string& name) {
    for (Card& card : cards_) {
        if (card.name == name) {
            if (engine::SceneObject* root = card.root.Get()) {
                // Inactive at once: the destruction itself waits for the end of a game frame.
                root->SetActive(false);
                root->Destroy();
            }
        }
    }
    std::erase_if(cards_, [&](const Card& card) { return card.name == name; });
}

// A root can be destroyed by other code without `Hide`; its reference then tests false and the
// entry is stale.
void PlatformCards::DropDead() {
    std::erase_if(cards_, [](const Card& card) { return !card.root; });
}

bool PlatformCards::IsShown(const std::string& name) const {
    return std::any_of(cards_.begin(), cards_.end(), [&](const Card& card) { return card.name == name && card.root; });
}

bool PlatformCards::AnyFullScreenShown() const {
    return std::any_of(cards_.begin(), cards_.end(), [](const Card& card) { return card.fullScreen && card.root; });
}

// New cards are appended and erasing keeps the order of the rest, so list order is the order of
// showing.
std::vector<std::string> PlatformCards::ShownCards() const {
    std::vector<std::string> names;
    for (const Card& card : cards_) {
        if (card.root) {
            names.push_back(card.name);
        }
    }
    return names;
}

// Null means either no entry of that name or an entry whose root is gone.
engine::SceneObject* PlatformCards::Find(const std::string& name) const {
    for (const Card& card : cards_) {
        if (card.name == name) {
            return card.root.Get();
        }
    }
    return nullptr;
}

// Both conditions matter: in the foreground the game's own frames advance input, and a second step
// here would advance it twice.
void PlatformCards::TakeInput() {
    if (!runtime_->InBackground() || !AnyFullScreenShown()) {
        return;
    }
    runtime_->input().BeginFrame();
    // A click on the close button can run `onClose` from inside this call, and that may hide the
    // card; nothing here touches the list afterwards.
    runtime_->ui().DispatchPointerEvents();
}

}  // namespace platform
