// The menu: a charcoal range backdrop, the game's title and the two mode buttons, the master
// one in an open and a locked version at the same place.
#include "game/scenes/MenuLayout.h"

#include <string>

#include "engine/CanvasGroup.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kModeButtonSize{680.0f, 132.0f};
constexpr float kNormalModeY = -60.0f;
constexpr float kMasterModeY = -230.0f;
constexpr Color kSteelFace = Color::FromHex(0x3d4249);

// A range target as concentric discs: a square rounded by half its side is a disc.
void AddTargetDecor(engine::Scene& scene, Transform* root, Vector2 centre, float size) {
    const Color rings[] = {UiBuild::kPanel, UiBuild::kRaised, UiBuild::kPanel, UiBuild::kRaised};
    for (int i = 0; i < 4; ++i) {
        const float side = size * (1.0f - 0.22f * static_cast<float>(i));
        UiBuild::AddDecor(scene, "imgTargetRing" + std::to_string(i), root, UiBuild::At(kCentre, centre, {side, side}),
                          rings[i], side * 0.5f);
    }
    const float bull = size * 0.12f;
    UiBuild::AddDecor(scene, "imgTargetBull", root, UiBuild::At(kCentre, centre, {bull, bull}),
                      UiBuild::kRed.WithAlpha(0.55f), bull * 0.5f);
}

// The open master-mode button: an amber rim around a dark steel face with an amber label.
engine::Button& AddOpenMasterButton(engine::Scene& scene, Transform* root) {
    engine::SceneObject& object =
        UiBuild::Widget(scene, "btnMasterMode", root, UiBuild::At(kCentre, {0, kMasterModeY}, kModeButtonSize));
    UiBuild::AddImage(object, UiBuild::kAmber, UiBuild::kButtonRadius);
    engine::Image& face =
        UiBuild::AddImage(UiBuild::Widget(scene, "imgFace", &object.transform(),
                                          UiBuild::At(kCentre, {0, 0}, kModeButtonSize - Vector2{12, 12})),
                          kSteelFace, UiBuild::kButtonRadius - 4.0f);
    engine::Button& button = object.AddComponent<engine::Button>();
    // The press tint shows on the face, the rim stays amber.
    button.SetTargetGraphic(&face);
    UiBuild::AddText(scene, "tmpLabel", &object.transform(), engine::RectLayout::Stretch(), "MASTER MODE",
                     UiBuild::kLabelSize, UiBuild::kAmber);
    return button;
}

// The locked master-mode button: muted, with a red lock badge and a small "Locked" line.
engine::Button& AddLockedMasterButton(engine::Scene& scene, Transform* root) {
    engine::Button& button = UiBuild::AddButton(scene, "btnMasterModeClocked", root,
                                                UiBuild::At(kCentre, {0, kMasterModeY}, kModeButtonSize), "MASTER MODE",
                                                UiBuild::kRaised, UiBuild::kSteel);
    Transform* tf = &button.transform();
    // The label moves up to make room for the "Locked" line under it.
    for (Transform* child : tf->Children()) {
        if (child->object().Name() == "tmpLabel") {
            child->object().GetComponent<engine::RectTransform>()->SetLayout(
                UiBuild::At(kCentre, {0, 18}, {kModeButtonSize.x, 60}));
        }
    }
    UiBuild::AddText(scene, "tmpLocked", tf, UiBuild::At(kCentre, {0, -36}, {kModeButtonSize.x, 40}), "Locked", 28.0f,
                     UiBuild::kRed);

    // The badge: a red disc at the right end holding a white padlock (shackle over a body).
    engine::SceneObject& badge =
        UiBuild::Widget(scene, "imgLockBadge", tf, UiBuild::At({1.0f, 0.5f}, {-72, 0}, {84, 84}));
    UiBuild::AddImage(badge, UiBuild::kRed, 42.0f).raycastTarget = false;
    Transform* lock = &badge.transform();
    UiBuild::AddDecor(scene, "imgShackle", lock, UiBuild::At(kCentre, {0, 10}, {34, 40}), UiBuild::kInk, 17.0f);
    UiBuild::AddDecor(scene, "imgShackleHole", lock, UiBuild::At(kCentre, {0, 8}, {18, 28}), UiBuild::kRed, 9.0f);
    UiBuild::AddDecor(scene, "imgLockBody", lock, UiBuild::At(kCentre, {0, -12}, {46, 32}), UiBuild::kInk, 6.0f);
    UiBuild::AddDecor(scene, "imgKeyhole", lock, UiBuild::At(kCentre, {0, -12}, {8, 14}), UiBuild::kRed, 4.0f);
    return button;
}

}  // namespace

ScreenMenu& BuildScreenMenu(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "ScreenMenu", engine::UiLayer::Screens);
    ScreenMenu& menu = panel.AddComponent<ScreenMenu>();
    engine::CanvasGroup& group = *panel.GetComponent<engine::CanvasGroup>();
    menu.cvGroup = group;
    UiBuild::Hide(group);
    Transform* root = &panel.transform();

    UiBuild::AddImage(UiBuild::Widget(scene, "imgBackground", root, engine::RectLayout::Stretch()), UiBuild::kCharcoal);
    // A darker floor band and two targets down range give the backdrop its setting.
    engine::RectLayout floor;
    floor.anchorMin = {0.0f, 0.0f};
    floor.anchorMax = {1.0f, 0.0f};
    floor.pivot = {0.5f, 0.0f};
    floor.sizeDelta = {0.0f, 170.0f};
    UiBuild::AddDecor(scene, "imgFloor", root, floor, Color::FromHex(0x17191c));
    AddTargetDecor(scene, root, {-690, -60}, 380.0f);
    AddTargetDecor(scene, root, {690, -60}, 380.0f);

    UiBuild::AddText(scene, "tmpTitle", root, UiBuild::At({0.5f, 1.0f}, {0, -190}, {1400, 160}), "ARMORY", 140.0f,
                     UiBuild::kInk);
    UiBuild::AddDecor(scene, "imgTitleRule", root, UiBuild::At({0.5f, 1.0f}, {0, -290}, {420, 6}), UiBuild::kAmber,
                      3.0f);
    UiBuild::AddText(scene, "tmpSubtitle", root, UiBuild::At({0.5f, 1.0f}, {0, -350}, {1400, 60}),
                     "Gun simulator & shooting range", 40.0f, UiBuild::kSteel);

    menu.btnNormalMode =
        UiBuild::AddButton(scene, "btnNormalMode", root, UiBuild::At(kCentre, {0, kNormalModeY}, kModeButtonSize),
                           "NORMAL MODE", UiBuild::kAmber, UiBuild::kDarkInk);
    engine::Button& open = AddOpenMasterButton(scene, root);
    menu.btnMasterMode = open;
    menu.btnMasterTrans = open.transform();
    menu.btnMasterModeClocked = AddLockedMasterButton(scene, root);
    return menu;
}
