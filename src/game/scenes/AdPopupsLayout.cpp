// Laying out the ad break notice and the no-internet cover.
#include "game/scenes/AdPopupsLayout.h"

#include "engine/CanvasGroup.h"
#include "engine/Panel.h"
#include "game/scenes/UiBuild.h"

namespace {

// Builds two full-screen popups from code: a notice that an ad is coming and a cover for a lost
// connection. Both follow the same path: add a panel on the popup layer, set its order, attach the
// popup component, give it the panel's canvas group, hide it, then lay out a card on a backdrop.
// The cover's order of 100 puts it above the notice at 50. Each builder returns its popup still
// hidden, for the caller to show.
constexpr engine::Vector2 kCentre{0.5f, 0.5f};
constexpr engine::Color kScrim{0.05f, 0.05f, 0.06f, 0.85f};
// Above every other popup: nothing of the game may be touched without a connection.
constexpr int kCoverOrder = 100;
// Above the game's popups, which stay up behind it until the ad has closed.
constexpr int kAdBreakOrder = 50;

}  // namespace

PopupAdBreak& BuildPopupAdBreak(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "PopupAdBreak", engine::UiLayer::Popups);
    panel.GetComponent<engine::Panel>()->order = kAdBreakOrder;
    PopupAdBreak& popup = panel.AddComponent<PopupAdBreak>();
    auto& group = *panel.GetComponent<engine::CanvasGroup>();
    popup.canvasGroup = group;
    UiBuild::Hide(group);
    engine::Transform* root = &panel.transform();

    UiBuild::AddImage(UiBuild::Widget(scene, "imgBackground", root, engine::RectLayout::Stretch()), kScrim);
    engine::SceneObject& card = UiBuild::Widget(scene, "imgCard", root, UiBuild::At(kCentre, {0, 0}, {760, 300}));
    UiBuild::AddImage(card, UiBuild::kPanel, 28.0f);
    engine::Transform* face = &card.transform();
    UiBuild::AddDecor(scene, "imgAccent", face, UiBuild::At({0.5f, 1.0f}, {0, -24}, {260, 6}), UiBuild::kAmber, 3.0f);
    // Text offsets are measured from the card's centre. The title spans 10 to 90 and the message
    // -80 to -20, which leaves 30 units between them and both well inside the card's 150 either
    // way.
    UiBuild::AddText(scene, "tmpTitle", face, UiBuild::At(kCentre, {0, 50}, {700, 80}), "AD BREAK", 60.0f,
                     UiBuild::kInk);
    UiBuild::AddText(scene, "tmpMessage", face, UiBuild::At(kCentre, {0, -50}, {700, 60}), "An ad is coming up...",
                     36.0f, UiBuild::kSteel);
    return popup;
}

PopupNointernet& BuildPopupNointernet(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "PopupNointernet", engine::UiLayer::Popups);
    panel.GetComponent<engine::Panel>()->order = kCoverOrder;
    PopupNointernet& cover = panel.AddComponent<PopupNointernet>();
    auto& group = *panel.GetComponent<engine::CanvasGroup>();
    cover.canvasGroup = group;
    UiBuild::Hide(group);
    group.interactable = false;  // the cover turns its buttons off whenever it hides
    engine::Transform* root = &panel.transform();

    // The backdrop itself takes touches, so nothing beneath the cover reacts.
    UiBuild::AddImage(UiBuild::Widget(scene, "imgBackground", root, engine::RectLayout::Stretch()), UiBuild::kCharcoal);
    engine::SceneObject& card = UiBuild::Widget(scene, "imgCard", root, UiBuild::At(kCentre, {0, 0}, {1000, 560}));
    UiBuild::AddImage(card, UiBuild::kPanel, 32.0f);
    engine::Transform* face = &card.transform();
    // A crossed-out signal: three bars and a red stroke.
    for (int i = 0; i < 3; ++i) {
        // The bars are 30, 60 and 90 high with centres at -125, -110 and -95. Adding half the
        // height to -140 puts every foot on the same line, so they grow upwards like a signal
        // icon.
        const float height = 30.0f + 30.0f * static_cast<float>(i);
        UiBuild::AddDecor(scene, "imgSignal" + std::to_string(i), face,
                          UiBuild::At({0.5f, 1.0f}, {-50.0f + 50.0f * static_cast<float>(i), -140.0f + height / 2.0f},
                                      {34.0f, height}),
                          UiBuild::kSteel, 6.0f);
    }
    // Sits at -95, halfway up the tallest bar, which reaches from -140 to -50. At 190 wide it
    // sticks out 28 units beyond the bars on each side.
    UiBuild::AddDecor(scene, "imgSignalCross", face, UiBuild::At({0.5f, 1.0f}, {0, -95}, {190, 10}), UiBuild::kRed,
                      5.0f);
    UiBuild::AddText(scene, "tmpTitle", face, UiBuild::At(kCentre, {0, 40}, {940, 80}), "NO INTERNET CONNECTION", 56.0f,
                     UiBuild::kInk);
    UiBuild::AddText(scene, "tmpMessage", face, UiBuild::At(kCentre, {0, -40}, {940, 60}),
                     "Turn on Wi-Fi or mobile data to keep playing.", 34.0f, UiBuild::kSteel);
    // Kept in btnOk so that the cover can reach its button; no listener is attached here. Measured
    // from the card's bottom edge, the button spans 44 to 156, below the message, whose lower edge
    // is at 210.
    cover.btnOk = UiBuild::AddButton(scene, "btnOk", face, UiBuild::At({0.5f, 0.0f}, {0, 100}, {480, 112}),
                                     "WI-FI SETTINGS", UiBuild::kAmber, UiBuild::kDarkInk);
    return cover;
}
