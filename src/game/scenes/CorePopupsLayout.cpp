// The settings popup: three wide toggle rows with an ON or OFF pill at their right end. The
// master-mode popups: a card with a badge, a title, two lines and an action button.
#include "game/scenes/CorePopupsLayout.h"

#include <string>

#include "engine/CanvasGroup.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace {

// Builds three popup panels in code and hands each back by reference, with its button and icon
// fields already pointing at the objects made for it. Each builder goes the same way: a panel with
// its popup component, the panel's CanvasGroup, a card, then texts and buttons placed by anchor
// and offset. The settings popup runs one toggle-row helper three times and collects both pills of
// each row. The two master-mode popups share a badge helper and differ in colours, wording and the
// field that holds the action button.
constexpr Vector2 kCentre{0.5f, 0.5f};
// The rows sit 160 apart (90, -70, -230), so a height of 130 leaves gaps of 30. A taller row needs
// new offsets in BuildPopupSetting as well.
constexpr Vector2 kToggleSize{820.0f, 130.0f};

// A setting's row: its name at the left, the pill at the right; the pill's two pictures are the
// popup's on and off icons.
engine::Button& AddToggle(engine::Scene& scene, Transform* card, const std::string& name, float y,
                          const std::string& label, const std::string& caption, engine::SceneObject*& on,
                          engine::SceneObject*& off) {
    engine::SceneObject& row = UiBuild::Widget(scene, name, card, UiBuild::At(kCentre, {0, y}, kToggleSize));
    engine::Image& face = UiBuild::AddImage(row, UiBuild::kRaised, UiBuild::kButtonRadius);
    engine::Button& button = row.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    Transform* tf = &row.transform();
    // The offset is to the text's centre: 250 less half of 440 starts both texts 30 from the row's
    // left edge. The pill mirrors this at the right, 125 less half of 190.
    UiBuild::AddText(scene, "tmpLabel", tf, UiBuild::At({0.0f, 0.5f}, {250, 16}, {440, 56}), label, 44.0f,
                     UiBuild::kInk, engine::TextAlign::Left);
    UiBuild::AddText(scene, "tmpCaption", tf, UiBuild::At({0.0f, 0.5f}, {250, -34}, {440, 40}), caption, 28.0f,
                     UiBuild::kSteel, engine::TextAlign::Left);

    // The radius of 42 is half of this height, which makes the ends full half circles. A 64 knob
    // centred 42 from an end leaves a margin of 10 around it.
    const Vector2 pill{190, 84};
    // substr(3) drops the "btn" prefix, so "btnSound" gives "iconSound_On". A name of fewer than
    // three characters would throw std::out_of_range.
    engine::SceneObject& onPill =
        UiBuild::Widget(scene, "icon" + name.substr(3) + "_On", tf, UiBuild::At({1.0f, 0.5f}, {-125, 0}, pill));
    // The pill lies over the row's face, so it must not catch the touch meant for the row's
    // button.
    UiBuild::AddImage(onPill, UiBuild::kAmber, 42.0f).raycastTarget = false;
    UiBuild::AddDecor(scene, "imgKnob", &onPill.transform(), UiBuild::At({1.0f, 0.5f}, {-42, 0}, {64, 64}),
                      UiBuild::kDarkInk, 32.0f);
    UiBuild::AddText(scene, "tmpState", &onPill.transform(), UiBuild::At({0.0f, 0.5f}, {62, 0}, {110, 50}), "ON", 32.0f,
                     UiBuild::kDarkInk);
    engine::SceneObject& offPill =
        UiBuild::Widget(scene, "icon" + name.substr(3) + "_Off", tf, UiBuild::At({1.0f, 0.5f}, {-125, 0}, pill));
    UiBuild::AddImage(offPill, UiBuild::kCharcoal, 42.0f).raycastTarget = false;
    UiBuild::AddDecor(scene, "imgKnob", &offPill.transform(), UiBuild::At({0.0f, 0.5f}, {42, 0}, {64, 64}),
                      UiBuild::kSteel, 32.0f);
    UiBuild::AddText(scene, "tmpState", &offPill.transform(), UiBuild::At({1.0f, 0.5f}, {-62, 0}, {110, 50}), "OFF",
                     32.0f, UiBuild::kSteel);
    // Both pills occupy the same place, so just one may be active at a time. A new row starts as
    // on.
    offPill.SetActive(false);
    on = &onPill;
    off = &offPill;
    return button;
}

// The badge on top of a master-mode card: a disc with a target's bull, amber when open, red when
// locked.
void AddModeBadge(engine::Scene& scene, Transform* card, Color rim) {
    // The badge's centre is 120 below the card's top, so it covers 60 to 180. On the 640 high
    // cards its lower edge is 140 above the centre, 10 clear of the title, whose top is at 90 + 40
    // = 130.
    engine::SceneObject& badge =
        UiBuild::Widget(scene, "imgBadge", card, UiBuild::At({0.5f, 1.0f}, {0, -120}, {120, 120}));
    UiBuild::AddImage(badge, rim, 60.0f).raycastTarget = false;
    // Each radius is half the side, which turns the squares into discs. The 92 disc covers the 120
    // one but for a rim 14 wide, and the bull repeats the rim's colour.
    UiBuild::AddDecor(scene, "imgRing", &badge.transform(), UiBuild::At(kCentre, {0, 0}, {92, 92}), UiBuild::kPanel,
                      46.0f);
    UiBuild::AddDecor(scene, "imgBull", &badge.transform(), UiBuild::At(kCentre, {0, 0}, {40, 40}), rim, 20.0f);
}

}  // namespace

PopupSetting& BuildPopupSetting(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "PopupSetting");
    PopupSetting& popup = panel.AddComponent<PopupSetting>();
    // Dereferenced unchecked: this relies on AddPopupPanel having put a CanvasGroup on the panel.
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* card = UiBuild::AddCard(scene, &panel.transform(), "imgCard", UiBuild::At(kCentre, {0, 0}, {960, 700}));
    UiBuild::AddText(scene, "tmpTitle", card, UiBuild::At({0.5f, 1.0f}, {0, -100}, {700, 90}), "SETTINGS", 64.0f,
                     UiBuild::kInk);
    popup.btnClose = UiBuild::AddCloseButton(scene, card, {1.0f, 1.0f}, {-90, -90});

    // One pair of pointers serves all three rows. AddToggle overwrites both on each call, so they
    // have to be stored in the popup before the next row is added.
    engine::SceneObject* on = nullptr;
    engine::SceneObject* off = nullptr;
    popup.btnSound = AddToggle(scene, card, "btnSound", 90, "SOUND", "Shots, clicks and music", on, off);
    popup.iconSound_On = *on;
    popup.iconSound_Off = *off;
    popup.btnVibrate = AddToggle(scene, card, "btnVibrate", -70, "VIBRATION", "A buzz on every shot", on, off);
    popup.iconVibrate_On = *on;
    popup.iconVibrate_Off = *off;
    popup.btnFlash = AddToggle(scene, card, "btnFlash", -230, "FLASH", "The camera light blinks", on, off);
    popup.iconFlash_On = *on;
    popup.iconFlash_Off = *off;
    return popup;
}

PopupLockMasterMode& BuildPopupLockMasterMode(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "PopupLockMasterMode");
    PopupLockMasterMode& popup = panel.AddComponent<PopupLockMasterMode>();
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* card = UiBuild::AddCard(scene, &panel.transform(), "imgCard", UiBuild::At(kCentre, {0, 0}, {1000, 640}));
    AddModeBadge(scene, card, UiBuild::kRed);
    popup.btnClose = UiBuild::AddCloseButton(scene, card, {1.0f, 1.0f}, {-90, -90});
    UiBuild::AddText(scene, "tmpTitle", card, UiBuild::At(kCentre, {0, 90}, {900, 80}), "MASTER MODE IS LOCKED", 56.0f,
                     UiBuild::kInk);
    // The line break is part of the text, and the 110 high box is sized for two lines of 36. A
    // longer message would need more room above the button, whose top is 150 below the card's
    // centre.
    UiBuild::AddText(scene, "tmpMessage", card, UiBuild::At(kCentre, {0, -10}, {900, 110}),
                     "Fire your first shot in the simulator:\nit opens the shooting range.", 36.0f, UiBuild::kSteel);
    popup.btnOk = UiBuild::AddButton(scene, "btnOk", card, UiBuild::At({0.5f, 0.0f}, {0, 110}, {420, 120}), "OK",
                                     UiBuild::kAmber, UiBuild::kDarkInk, 52.0f);
    return popup;
}

PopupUnlockMasterMode& BuildPopupUnlockMasterMode(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "PopupUnlockMasterMode");
    PopupUnlockMasterMode& popup = panel.AddComponent<PopupUnlockMasterMode>();
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* card = UiBuild::AddCard(scene, &panel.transform(), "imgCard", UiBuild::At(kCentre, {0, 0}, {1000, 640}));
    AddModeBadge(scene, card, UiBuild::kAmber);
    popup.btnClose = UiBuild::AddCloseButton(scene, card, {1.0f, 1.0f}, {-90, -90});
    UiBuild::AddText(scene, "tmpTitle", card, UiBuild::At(kCentre, {0, 90}, {900, 80}), "MASTER MODE UNLOCKED", 56.0f,
                     UiBuild::kAmber);
    UiBuild::AddText(scene, "tmpMessage", card, UiBuild::At(kCentre, {0, -10}, {900, 110}),
                     "Your first shot opened the shooting range.\nHit the board and score every shot.", 36.0f,
                     UiBuild::kSteel);
    // The same place and size as the locked popup's OK button, but kept in btnGetit; the key
    // bindings reach this popup through btnClose.
    popup.btnGetit = UiBuild::AddButton(scene, "btnGetit", card, UiBuild::At({0.5f, 0.0f}, {0, 110}, {420, 120}),
                                        "GOT IT", UiBuild::kAmber, UiBuild::kDarkInk, 52.0f);
    return popup;
}
