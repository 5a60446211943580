// The simulator's layout: the gun lies in the middle of the screen, the controls keep to the
// edges so that a thumb on a button never lands on a part of the gun.
#include "game/scenes/SimulatorLayout.h"

#include "engine/CanvasGroup.h"
#include "engine/Panel.h"
#include "engine/Runtime.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace {

// Builds three object trees in code: the world object with its bench, the screen of controls and
// the ammo popup, and returns the component of each by reference. Both UI builders make a panel
// root, hide it through its CanvasGroup, add children placed by offsets from an anchor, and store
// the widgets the component works with in its fields. Nothing is on show when a builder returns:
// the mode object is inactive and both panels are transparent. Creation order matters within a
// panel, because full-screen layers such as the popup's scrim are made before the widgets meant to
// lie over them.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kCornerButton{150.0f, 120.0f};
constexpr Vector2 kActionButton{220.0f, 132.0f};
constexpr Color kSteelFace = Color::FromHex(0x3d4249);
constexpr Color kFire = Color::FromHex(0xc8401e);
// Holds the same values as UiBuild::kScrim, as kSteelFace above does for its namesake, so a change
// of theme has to be made in both places.
constexpr Color kScrim{0.04f, 0.04f, 0.05f, 0.88f};
constexpr int kBenchOrder = -100;  // the bench draws under everything in the world

// An action button: steel face, an amber rim line on top, a big label and a small caption.
engine::Button& AddAction(engine::Scene& scene, const std::string& name, Transform* root, Vector2 anchor,
                          Vector2 position, const std::string& label, const std::string& caption) {
    engine::Button& button = UiBuild::AddButton(scene, name, root, UiBuild::At(anchor, position, kActionButton), label,
                                                kSteelFace, UiBuild::kInk, 40.0f);
    Transform* tf = &button.transform();
    // The rim is 220 - 48 = 172 wide, 24 short of the button at each end. That equals
    // UiBuild::kButtonRadius, so the line stops where the rounded corners begin.
    UiBuild::AddDecor(scene, "imgRim", tf, UiBuild::At({0.5f, 1.0f}, {0, -8}, {kActionButton.x - 48, 6}),
                      UiBuild::kAmber, 3.0f);
    // The caption hangs on the root, not on the button, so hiding or moving the button alone
    // leaves it behind. Its centre lies 100 below the button's: with half heights of 66 and 22, a
    // gap of 12 remains between them.
    UiBuild::AddText(scene, "tmpCaption", root, UiBuild::At(anchor, position + Vector2{0, -100}, {260, 44}), caption,
                     28.0f, UiBuild::kSteel);
    return button;
}

}  // namespace

SimulatorMode& BuildSimulatorMode(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& object = scene.CreateObject("SimulatorMode");
    SimulatorMode& mode = object.AddComponent<SimulatorMode>();
    // The bench is a child of the mode's object, so it appears and disappears with the mode.
    engine::SceneObject& bench = scene.CreateObject("imgBench", &object.transform());
    bench.transform().SetLocalPosition({0, 0, 5});
    engine::SpriteRenderer& renderer = bench.AddComponent<engine::SpriteRenderer>();
    // Without a sprite library the sprite stays null and the rest of the mode is still built; the
    // screen's pictures below follow the same rule.
    renderer.sprite = content.sprites != nullptr ? content.sprites->Find("simulator/bench") : nullptr;
    renderer.orderInLayer = kBenchOrder;
    // The bench's 2400 x 1350 units cover the camera's 19.2 x 10.8 view with room to spare.
    renderer.pixelsPerUnit = 100.0f;
    // Switched off only after the bench is in place; whoever starts the mode has to activate this
    // object.
    object.SetActive(false);
    return mode;
}

ScreenNormalModeSimulator& BuildScreenNormalModeSimulator(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "ScreenNormalModeSimulator", engine::UiLayer::Screens);
    ScreenNormalModeSimulator& screen = panel.AddComponent<ScreenNormalModeSimulator>();
    // Dereferenced without a check because AddPanel puts a CanvasGroup on each panel it makes.
    auto& group = *panel.GetComponent<engine::CanvasGroup>();
    screen.cvGroup = group;
    UiBuild::Hide(group);
    Transform* root = &panel.transform();
    const engine::SpriteLibrary* sprites = content.sprites;

    // The top bar: back, the gun's name, hide-the-controls and settings.
    screen.btnBack = UiBuild::AddButton(scene, "btnBack", root, UiBuild::At(kTopLeft, {110, -90}, kCornerButton),
                                        "BACK", kSteelFace, UiBuild::kInk, 36.0f);
    screen.tmpGunName = UiBuild::AddText(scene, "tmpGunName", root, UiBuild::At({0.5f, 1.0f}, {0, -112}, {1000, 96}), "",
                                         68.0f, UiBuild::kInk);
    // The label is empty because the eye picture takes its place. The eye is a decor image, so a
    // touch on it still reaches the button underneath.
    engine::Button& hide = UiBuild::AddButton(
        scene, "btnHideUI", root, UiBuild::At(kTopRight, {-280, -90}, kCornerButton), "", kSteelFace, UiBuild::kInk);
    engine::Image& eye = UiBuild::AddDecor(scene, "imgHideUI", &hide.transform(),
                                           UiBuild::At(kCentre, {0, 0}, {96, 64}), Color::White());
    eye.sprite = sprites != nullptr ? sprites->Find("simulator/eye") : nullptr;
    screen.btnHideUI = hide;
    screen.imgHideUI = eye;
    screen.btnSetting =
        UiBuild::AddButton(scene, "btnSetting", root, UiBuild::At(kTopRight, {-110, -90}, kCornerButton), "\u2699",
                           kSteelFace, UiBuild::kInk, 72.0f);

    // The bullet counter under the top bar.
    engine::SceneObject& bullets =
        UiBuild::Widget(scene, "tfBulletContent", root, UiBuild::At(kTopRight, {-195, -250}, {320, 120}));
    UiBuild::AddImage(bullets, UiBuild::kPanel, 24.0f);
    engine::Image& icon = UiBuild::AddDecor(scene, "imgBullet", &bullets.transform(),
                                            UiBuild::At({0.0f, 0.5f}, {60, 0}, {40, 100}), Color::White());
    icon.sprite = sprites != nullptr ? sprites->Find("simulator/bullet") : nullptr;
    // The number is shifted 36 right of centre to clear the bullet picture: in the 320 wide box
    // the picture covers 40 to 80 and the text 91 to 301.
    screen.tmpBulletCount = UiBuild::AddText(scene, "tmpBulletCount", &bullets.transform(),
                                             UiBuild::At(kCentre, {36, 0}, {210, 100}), "0", 76.0f, UiBuild::kAmber);
    screen.tfBulletContent = bullets.transform();

    // The tutorial button under the back button.
    screen.btnTutorial =
        UiBuild::AddButton(scene, "btnTutorial", root, UiBuild::At(kTopLeft, {110, -240}, kCornerButton), "?",
                           kSteelFace, UiBuild::kAmber, 64.0f);

    // The gun's controls along the bottom edge, the fire button in the right-hand corner.
    screen.btnReload = AddAction(scene, "btnReload", root, kBottomLeft, {170, 200}, "MAG", "magazine");
    screen.btnReloadPart = AddAction(scene, "btnReloadPart", root, kBottomLeft, {420, 200}, "SLIDE", "slide / bolt");
    screen.btnLock = AddAction(scene, "btnLock", root, kBottomLeft, {670, 200}, "LOCK", "safety / selector");
    // Put together by hand instead of with AddButton, because that helper adds an engine::Button
    // and this control carries a ButtonCustom.
    engine::SceneObject& fire =
        UiBuild::Widget(scene, "btnShoot", root, UiBuild::At(kBottomRight, {-210, 210}, {280, 280}));
    // A corner radius of half the size turns the square into a disc. The face below does the same
    // with 252 and 126, which leaves an amber ring 14 wide around it.
    UiBuild::AddImage(fire, UiBuild::kAmber, 140.0f);
    UiBuild::AddDecor(scene, "imgFace", &fire.transform(), UiBuild::At(kCentre, {0, 0}, {252, 252}), kFire, 126.0f);
    UiBuild::AddText(scene, "tmpLabel", &fire.transform(), engine::RectLayout::Stretch(), "FIRE", 60.0f, UiBuild::kInk);
    screen.btnShoot = fire.AddComponent<ButtonCustom>();

    // The keys, along the bottom edge under the gun buttons' captions, shown once a keyboard or
    // gamepad has been used.
    engine::Text& shortcuts =
        UiBuild::AddText(scene, "tmpShortcuts", root, UiBuild::At({0.5f, 0.0f}, {-120, 34}, {1420, 44}),
                         "SPACE / RT fire    R magazine    F slide    L lock    BACKSPACE / B back    F11 full screen",
                         28.0f, UiBuild::kSteel);
    shortcuts.object().SetActive(false);
    screen.tmpShortcuts = shortcuts;

    // The hint that lights up when the player has not fired for a while: a pulsing amber ring
    // around the gun and a line telling what to do.
    engine::SceneObject& light =
        UiBuild::Widget(scene, "tfTutorialLight", root, UiBuild::At(kCentre, {0, 20}, {1200, 560}));
    engine::Image& frame =
        UiBuild::AddDecor(scene, "imgFrame", &light.transform(), engine::RectLayout::Stretch(), Color::White());
    frame.sprite = sprites != nullptr ? sprites->Find("simulator/hint") : nullptr;
    UiBuild::AddText(scene, "tmpHint", &light.transform(), UiBuild::At({0.5f, 0.0f}, {0, -40}, {1200, 56}),
                     "Touch the parts of the gun to load, cock and fire it", 36.0f, UiBuild::kAmber);
    // The tween scales the whole widget, so the hint line pulses along with the frame. At 1.04 the
    // 1200 wide frame grows to 1248, or 24 more on each side. It is registered while the layout is
    // being built, so a current Runtime has to exist by then.
    engine::Runtime::Current().tweens().ScaleLocal(light.transform(), 1.04f, 0.6f,
                                                   {.loops = -1, .loopType = engine::LoopType::Yoyo});
    light.SetActive(false);
    screen.tfTutorialLight = light.transform();

    // The tutorial: a full-screen picture of the gun's parts, closed by a tap anywhere or the X.
    engine::SceneObject& tutorial = UiBuild::Widget(scene, "panelTutorial", root, engine::RectLayout::Stretch());
    // Made before the picture, the hint and the X, so that it lies behind them as a backdrop that
    // also takes taps. The picture is a decor image and lets a tap through to it.
    engine::Button& closeFull = UiBuild::AddButton(scene, "btnCloseTutorialFull", &tutorial.transform(),
                                                   engine::RectLayout::Stretch(), "", kScrim, kScrim);
    // Equal normal and pressed colours keep the whole scrim from changing its tint when it is
    // tapped.
    closeFull.normalColor = Color::White();
    closeFull.pressedColor = Color::White();
    screen.btnCloseTutorialFull = closeFull;
    screen.imgTutorial = UiBuild::AddDecor(scene, "imgTutorial", &tutorial.transform(),
                                           UiBuild::At(kCentre, {0, 20}, {1600, 800}), Color::White());
    // No sprite is set here. Whichever one is assigned keeps its proportions inside the 1600 x 800
    // box instead of being stretched to fill it.
    screen.imgTutorial->preserveAspect = true;
    UiBuild::AddText(scene, "tmpTutorialHint", &tutorial.transform(), UiBuild::At({0.5f, 0.0f}, {0, 70}, {1600, 50}),
                     "Tap anywhere to start", 34.0f, UiBuild::kSteel);
    screen.btnCloseTutorial =
        UiBuild::AddButton(scene, "btnCloseTutorial", &tutorial.transform(),
                           UiBuild::At(kTopRight, {-110, -90}, {130, 120}), "\u2715", kSteelFace, UiBuild::kInk, 56.0f);
    // The tutorial is built last, over the other controls, and would cover them if it were left
    // active.
    tutorial.SetActive(false);
    screen.panelTutorial = tutorial.transform();
    return screen;
}

PopupShootingComplete& BuildPopupShootingComplete(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "PopupShootingComplete", engine::UiLayer::Popups);
    PopupShootingComplete& popup = panel.AddComponent<PopupShootingComplete>();
    auto& group = *panel.GetComponent<engine::CanvasGroup>();
    popup.canvasGroup = group;
    UiBuild::Hide(group);
    Transform* root = &panel.transform();

    // The scrim is a plain image and not a decor one, so it stops touches from reaching the screen
    // behind the popup.
    UiBuild::AddImage(UiBuild::Widget(scene, "imgBackground", root, engine::RectLayout::Stretch()), kScrim);
    // Right of centre: the rectangle ad takes the centre left.
    engine::SceneObject& card = UiBuild::Widget(scene, "imgCard", root, UiBuild::At(kCentre, {330, 0}, {900, 560}));
    UiBuild::AddImage(card, UiBuild::kPanel, 32.0f);
    Transform* face = &card.transform();
    UiBuild::AddDecor(scene, "imgAccent", face, UiBuild::At({0.5f, 1.0f}, {0, -28}, {300, 6}), UiBuild::kAmber, 3.0f);
    UiBuild::AddText(scene, "tmpTitle", face, UiBuild::At(kCentre, {0, 140}, {840, 90}), "OUT OF AMMO", 68.0f,
                     UiBuild::kInk);
    UiBuild::AddText(scene, "tmpMessage", face, UiBuild::At(kCentre, {0, 30}, {840, 110}),
                     "Every round is fired.\nReload the magazine to keep shooting.", 36.0f, UiBuild::kSteel);
    // Anchored to the card's bottom edge, the button covers 50 to 170 above it; the message box
    // ends at 255, so there is room for a slightly taller text.
    popup.btnOk = UiBuild::AddButton(scene, "btnOk", face, UiBuild::At({0.5f, 0.0f}, {0, 110}, {420, 120}), "OK",
                                     UiBuild::kAmber, UiBuild::kDarkInk, 52.0f);
    return popup;
}
