// The gun list: the rows scroll in a dark column at the left; the selected gun's name, large
// picture, description and the play button take the right, where the screen is see-through to a
// world stage of a dark backdrop with embers rising. The unlock popup's body is authored at
// 1/0.7 of its resting size, since it settles at 0.7 after popping in.
#include "game/scenes/SelectGunLayout.h"

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollList.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "game/core/GunData.h"
#include "game/guns/GunPictures.h"
#include "game/modes/simulator/ItemGun.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::RectLayout;
using engine::Transform;
using engine::Vector2;

namespace {

// Builds three things: the row prefab for one gun, the full-screen list with its world stage, and
// the unlock popup. The builders create the objects and store references in the screen, row or
// popup component; names and most pictures start empty, to be filled in later. The list screen
// takes its row spacing from the same constants that size the prefab, so rows and steps stay
// matched. Interface parts hang under a panel, while the stage is a separate world object that has
// to be switched on and off by itself.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kRowSize{600.0f, 200.0f};
constexpr float kRowGap = 16.0f;
constexpr float kIconScale = 0.78f;   // the 400 x 200 icon drawn 312 x 156 in its row
constexpr float kReviewScale = 0.9f;  // the 1200 x 600 picture drawn 1080 x 540
constexpr Color kLockShade{0.06f, 0.06f, 0.07f, 0.55f};
constexpr Color kRowFace = Color::FromHex(0x32363c);
constexpr int kStageLayer = 1;  // over the simulator's bench, which stays up behind the list

// The dark column with the rows, clipped to its rectangle and scrolled by a drag.
engine::RectTransform& AddList(engine::Scene& scene, Transform* root, engine::ScrollList*& scroll) {
    // The x of 360 is half the 720 wide band drawn behind the list, so the 660 wide column leaves
    // 30 at either side.
    engine::SceneObject& list =
        UiBuild::Widget(scene, "scrollGuns", root, UiBuild::At({0.0f, 0.0f}, {360, 480}, {660, 880}));
    UiBuild::AddImage(list, UiBuild::kPanel, 28.0f);
    auto& viewport = *list.GetComponent<engine::RectTransform>();
    viewport.SetClipsChildren(true);
    scroll = &list.AddComponent<engine::ScrollList>();
    RectLayout contentLayout;
    // Anchored across the viewport's full width and to its top edge, with the pivot on top too, so
    // a greater height extends the content downwards and leaves the first row in place. The
    // starting height is one gap, the space above the first row.
    contentLayout.anchorMin = {0.0f, 1.0f};
    contentLayout.anchorMax = {1.0f, 1.0f};
    contentLayout.pivot = {0.5f, 1.0f};
    contentLayout.sizeDelta = {0.0f, kRowGap};
    engine::SceneObject& content = UiBuild::Widget(scene, "content", &list.transform(), contentLayout);
    scroll->viewport = viewport;
    scroll->content = *content.GetComponent<engine::RectTransform>();
    return *content.GetComponent<engine::RectTransform>();
}

// Embers: slow amber sparks drifting up over the stage, each system from its own seed.
void AddEmbers(engine::Scene& scene, Transform* stage, ScreenNormalModeSelectGun& screen) {
    // Positions are local to the stage. With the camera centred on the origin its view ends at y
    // -5.4, so embers are born about the bottom edge. The list band covers x from -9.6 to -2.4;
    // the leftmost emitter reaches 0.4 - 1.6 = -1.2 and so starts clear of it.
    const struct {
        const char* name;
        engine::Vector3 position;
        float rate;
    } emitters[] = {
        {"fxEmbers_0", {0.4f, -5.6f, 0.0f}, 6.0f},
        {"fxEmbers_1", {3.4f, -5.6f, 0.0f}, 7.0f},
        {"fxEmbers_2", {6.6f, -5.6f, 0.0f}, 6.0f},
    };
    std::uint32_t seed = 11;
    for (const auto& e : emitters) {
        engine::SceneObject& object = scene.CreateObject(e.name, stage);
        object.transform().SetLocalPosition(e.position);
        engine::ParticleSystem& embers = object.AddComponent<engine::ParticleSystem>();
        embers.duration = 4.0f;
        embers.loop = true;
        embers.rateOverTime = e.rate;
        // The fastest emitter makes 7 a second living at most 6 seconds, about 42 alive at once,
        // so the cap of 48 does not starve it. Raise the cap along with the rate or lifetime.
        embers.maxParticles = 48;
        embers.lifetimeMin = 3.0f;
        embers.lifetimeMax = 6.0f;
        embers.speedMin = 0.5f;
        // The quickest, longest-lived ember climbs at most 1.3 x 6 = 7.8, plus about 0.4 from the
        // upward gravity, before drag. That is less than the 10.8 view height, so embers fade out
        // on the way up instead of being cut off at the top edge.
        embers.speedMax = 1.3f;
        embers.direction = engine::Vector3::Up();
        embers.spreadAngle = 18.0f;
        embers.emitRadius = 1.6f;
        embers.sizeMin = 0.04f;
        embers.sizeMax = 0.11f;
        embers.startColors = {Color::FromHex(0xf0a020), Color::FromHex(0xff7a1a), Color::FromHex(0xffd060)};
        embers.sizeStart = 1.0f;
        embers.sizeEnd = 0.3f;
        embers.colorStart = Color::White();
        embers.colorEnd = Color::White().WithAlpha(0.0f);
        embers.gravity = {0.05f, 0.02f, 0.0f};  // a faint draught to the right
        embers.drag = 0.1f;
        embers.sortingLayer = kStageLayer;
        // One above the backdrop's order of 0 in the same layer; with equal orders the backdrop
        // could cover the sparks.
        embers.orderInLayer = 1;
        // Seeds run 11, 12, 13. Sharing one seed would make the columns flicker in step.
        embers.SetSeed(seed++);
        screen.listEmbers.emplace_back(embers);
    }
}

// The stage: the backdrop and the embers, in the world, behind the list's see-through right side.
void AddStage(engine::Scene& scene, const GameContent& content, ScreenNormalModeSelectGun& screen) {
    // Created without a parent, so it does not belong to the screen's panel and hiding the panel's
    // canvas group leaves it untouched.
    engine::SceneObject& stage = scene.CreateObject("SelectGunStage");
    stage.transform().SetPosition({0, 0, 4});
    engine::SpriteRenderer& backdrop = stage.AddComponent<engine::SpriteRenderer>();
    backdrop.sprite = content.sprites != nullptr ? content.sprites->Find("backdrop") : nullptr;
    backdrop.pixelsPerUnit = 100.0f;  // 1920 x 1080 units fill the camera's 19.2 x 10.8 view
    backdrop.sortingLayer = kStageLayer;
    backdrop.orderInLayer = 0;
    AddEmbers(scene, &stage.transform(), screen);
    // Switching off the root takes the backdrop and the three emitters with it. The screen's
    // tfEmbers refers to this whole stage, not just the embers, so activating it brings back both.
    stage.SetActive(false);
    screen.tfEmbers = stage;
}

}  // namespace

// The build function captures nothing and reaches the scene through the root it is given, so the
// prefab does not depend on content or on any local still being alive. Sibling order matters
// inside: later children draw over earlier ones.
engine::Prefab ItemGunTemplate() {
    return engine::Prefab("ItemGun", [](engine::SceneObject& root) {
        engine::Scene& scene = root.scene();
        // Anchors and pivot all sit at the top centre, so a row's position is measured down from
        // the top of the list content, which is what rowStart and rowStep expect.
        root.AddComponent<engine::RectTransform>(RectLayout{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, kRowSize});
        ItemGun& item = root.AddComponent<ItemGun>();
        Transform* row = &root.transform();

        // The amber frame of the selected row shows as a rim round it.
        engine::Image& highlight =
            UiBuild::AddDecor(scene, "tfHighlight", row, UiBuild::At(kCentre, {0, 0}, kRowSize + Vector2{14, 14}),
                              UiBuild::kAmber, 30.0f);
        highlight.object().SetActive(false);
        item.tfHighlight = highlight.transform();
        // Must follow the highlight so that it covers the middle of it. The highlight is 614 x 214
        // against a 600 x 200 face, which leaves a 7 unit rim on all sides.
        engine::Image& face = UiBuild::AddDecor(scene, "imgFrame", row, engine::RectLayout::Stretch(), kRowFace, 24.0f);

        // Centred 180 from the left and drawn 312 wide, the icon spans 24 to 336. The narrow name
        // box beside it spans 344 to 592, so the two do not touch.
        engine::Image& icon = UiBuild::AddDecor(
            scene, "imgGun", row, UiBuild::At({0.0f, 0.5f}, {180, 0}, GunPictures::kIconSize), Color::White());
        icon.preserveAspect = true;
        icon.transform().SetLocalScale({kIconScale, kIconScale, 1.0f});
        item.imgGun = icon;
        item.tmpGunName = UiBuild::AddText(scene, "tmpGunName", row, UiBuild::At({1.0f, 0.5f}, {-132, 0}, {248, 60}),
                                           "", 32.0f, UiBuild::kInk);
        // A second name label, 560 wide and centred, for a row whose name takes the full width. It
        // crosses the icon's area and the narrow label, so filling both labels at once would
        // overprint them.
        item.tmpGunNameWide =
            UiBuild::AddText(scene, "tmpGunNameWide", row, UiBuild::At(kCentre, {0, 0}, {kRowSize.x - 40, 70}), "",
                             44.0f, UiBuild::kInk);

        // Select: the whole row, its press tint on the face.
        engine::SceneObject& select = UiBuild::Widget(scene, "btnSelect", row, engine::RectLayout::Stretch());
        // The clear image gives the button an area to be hit without hiding the row beneath it.
        UiBuild::AddImage(select, Color::White().WithAlpha(0.0f));
        engine::Button& selectButton = select.AddComponent<engine::Button>();
        // Tinting the button's own image would show nothing, as it is fully transparent, so the
        // press colour goes to the face.
        selectButton.SetTargetGraphic(&face);
        item.btnSelect = selectButton;

        // Lock: the whole row under a shade, a red padlock badge and the way to open it.
        engine::SceneObject& lock = UiBuild::Widget(scene, "btnLock", row, engine::RectLayout::Stretch());
        engine::Image& shade = UiBuild::AddImage(lock, kLockShade, 24.0f);
        lock.AddComponent<engine::Button>().SetTargetGraphic(&shade);
        Transform* tf = &lock.transform();
        engine::SceneObject& badge =
            UiBuild::Widget(scene, "imgLockBadge", tf, UiBuild::At({1.0f, 1.0f}, {-44, -44}, {64, 64}));
        // A corner radius of 32 on a 64 square makes a disc. It ignores raycasts so that a tap on
        // the badge still reaches the lock button under it.
        UiBuild::AddImage(badge, UiBuild::kRed, 32.0f).raycastTarget = false;
        Transform* padlock = &badge.transform();
        UiBuild::AddDecor(scene, "imgShackle", padlock, UiBuild::At(kCentre, {0, 8}, {26, 30}), UiBuild::kInk, 13.0f);
        // Painted in the badge's red over the shackle, this turns the solid shape into a ring 6
        // thick at the sides. The order is shackle, hole, body: the body comes last to cover the
        // ring's lower end.
        UiBuild::AddDecor(scene, "imgShackleHole", padlock, UiBuild::At(kCentre, {0, 6}, {14, 20}), UiBuild::kRed,
                          7.0f);
        UiBuild::AddDecor(scene, "imgLockBody", padlock, UiBuild::At(kCentre, {0, -9}, {36, 24}), UiBuild::kInk, 5.0f);
        UiBuild::AddText(scene, "tmpLocked", tf, UiBuild::At({1.0f, 0.0f}, {-132, 34}, {248, 40}), "TAP TO UNLOCK",
                         28.0f, UiBuild::kAmber);
        item.btnLock = lock.GetComponent<engine::Button>();
        // Rows start unlocked in appearance; a locked gun needs this object switched on.
        lock.SetActive(false);
    });
}

ScreenNormalModeSelectGun& BuildScreenNormalModeSelectGun(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "ScreenNormalModeSelectGun", engine::UiLayer::Screens);
    ScreenNormalModeSelectGun& screen = panel.AddComponent<ScreenNormalModeSelectGun>();
    auto& group = *panel.GetComponent<engine::CanvasGroup>();
    screen.cvGroup = group;
    UiBuild::Hide(group);
    Transform* root = &panel.transform();

    // The left column: a charcoal band behind the list, from the top to the bottom edge.
    RectLayout band;
    // Stretched between the bottom and top anchors with no extra height, so the band follows the
    // screen's height. The left pivot makes its 720 width run inwards from the left edge.
    band.anchorMin = {0.0f, 0.0f};
    band.anchorMax = {0.0f, 1.0f};
    band.pivot = {0.0f, 0.5f};
    band.sizeDelta = {720.0f, 0.0f};
    UiBuild::AddImage(UiBuild::Widget(scene, "imgListBand", root, band), UiBuild::kCharcoal);
    screen.btnBack = UiBuild::AddButton(scene, "btnBack", root, UiBuild::At({0.0f, 1.0f}, {110, -90}, {150, 120}),
                                        "BACK", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    UiBuild::AddText(scene, "tmpTitle", root, UiBuild::At({0.0f, 1.0f}, {450, -90}, {440, 80}), "GUNS", 52.0f,
                     UiBuild::kSteel);
    engine::ScrollList* scroll = nullptr;
    screen.content = AddList(scene, root, scroll);
    screen.rowStart = {0.0f, -kRowGap};
    // Row n sits at -16 - 216n, so the third row (n = 2) is at -448. The step is negative because
    // y points up and rows go down.
    screen.rowStep = {0.0f, -(kRowSize.y + kRowGap)};
    // The screen keeps a pointer to the template inside content, so content has to outlive the
    // screen.
    screen.tfItemGun = &content.itemGunTemplate;

    // The right side: the selected gun over the stage.
    screen.btnSetting =
        UiBuild::AddButton(scene, "btnSetting", root, UiBuild::At({1.0f, 1.0f}, {-110, -90}, {150, 120}), "\u2699",
                           UiBuild::kSteelFace, UiBuild::kInk, 72.0f);
    screen.tmpHeaderGunName = UiBuild::AddText(
        scene, "tmpHeaderGunName", root, UiBuild::At({0.0f, 1.0f}, {1300, -92}, {900, 100}), "", 76.0f, UiBuild::kInk);
    UiBuild::AddDecor(scene, "imgHeaderRule", root, UiBuild::At({0.0f, 1.0f}, {1300, -152}, {260, 6}), UiBuild::kAmber,
                      3.0f);
    engine::SceneObject& holder =
        UiBuild::Widget(scene, "tfReview", root, UiBuild::At({0.0f, 0.0f}, {1300, 610}, GunPictures::kReviewSize));
    // The scale is on the holder, which leaves the picture's own scale at 1. Drawn 1080 x 540
    // about (1300, 610), it spans x 760 to 1840, clear of the 720 band, and y 340 to 880, just
    // above the description's top at 335.
    holder.transform().SetLocalScale({kReviewScale, kReviewScale, 1.0f});
    // Clear until the first gun's picture is put in: an image without a picture is a filled
    // rectangle.
    engine::Image& review =
        UiBuild::AddDecor(scene, "imgReviewGun", &holder.transform(),
                          UiBuild::At(kCentre, {0, 0}, GunPictures::kReviewSize), Color::White().WithAlpha(0.0f));
    review.preserveAspect = true;
    screen.imgReviewGun = review;
    screen.tmpContent = UiBuild::AddText(scene, "tmpContent", root, UiBuild::At({0.0f, 0.0f}, {1300, 270}, {1100, 130}),
                                         "", 34.0f, UiBuild::kSteel);
    screen.contentLineLength = 58;
    screen.btnPlay = UiBuild::AddButton(scene, "btnPlay", root, UiBuild::At({0.0f, 0.0f}, {1300, 120}, {480, 132}),
                                        "PLAY", UiBuild::kAmber, UiBuild::kDarkInk, 56.0f);

    AddStage(scene, content, screen);
    return screen;
}

PopupUnlockGun& BuildPopupUnlockGun(engine::Scene& scene) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "PopupUnlockGun");
    PopupUnlockGun& popup = panel.AddComponent<PopupUnlockGun>();
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();

    // 1560 x 1040 at rest 0.7: 1092 x 728 on screen.
    Transform* card =
        UiBuild::AddCard(scene, &panel.transform(), "tfContent", UiBuild::At(kCentre, {0, 0}, {1560, 1040}));
    // The popup gets the card itself as the thing to scale, so everything built under it shrinks
    // along: the 170 close button rests at 119 on screen. Sizes and offsets on the card are
    // therefore in unscaled units.
    popup.tfContent = *card;
    popup.btnClose = UiBuild::AddButton(scene, "btnClose", card, UiBuild::At({1.0f, 1.0f}, {-120, -120}, {170, 170}),
                                        "\u2715", UiBuild::kSteelFace, UiBuild::kInk, 80.0f);
    popup.tmpGunName = UiBuild::AddText(scene, "tmpGunName", card, UiBuild::At({0.5f, 1.0f}, {0, -130}, {1200, 120}),
                                        "", 92.0f, UiBuild::kInk);
    engine::Image& review = UiBuild::AddDecor(scene, "imgGunReview", card,
                                              UiBuild::At(kCentre, {0, 50}, GunPictures::kReviewSize), Color::White());
    review.preserveAspect = true;
    popup.imgGunReview = review;

    engine::SceneObject& off =
        UiBuild::Widget(scene, "tfPanelOff", card, UiBuild::At({0.5f, 0.0f}, {0, 190}, {1400, 300}));
    UiBuild::AddText(scene, "tmpOffer", &off.transform(), UiBuild::At(kCentre, {0, 90}, {1400, 70}),
                     "Watch a short video to unlock this gun for good", 48.0f, UiBuild::kSteel);
    popup.btnWatchAds =
        UiBuild::AddButton(scene, "btnWatchAds", &off.transform(), UiBuild::At(kCentre, {0, -50}, {700, 170}),
                           "\u25B6  WATCH AD", UiBuild::kAmber, UiBuild::kDarkInk, 72.0f);
    // The offer and the unlocked message share one rectangle on the card, so the two panels are
    // alternatives and showing both would overprint them.
    popup.tfPanelOff = off.transform();

    engine::SceneObject& on =
        UiBuild::Widget(scene, "tfPanelOn", card, UiBuild::At({0.5f, 0.0f}, {0, 190}, {1400, 300}));
    UiBuild::AddText(scene, "tmpUnlocked", &on.transform(), UiBuild::At(kCentre, {0, 90}, {1400, 80}),
                     "UNLOCKED! It is yours in the gun list", 56.0f, UiBuild::kAmber);
    popup.btnCompleteOk =
        UiBuild::AddButton(scene, "btnCompleteOk", &on.transform(), UiBuild::At(kCentre, {0, -50}, {600, 170}), "OK",
                           UiBuild::kAmber, UiBuild::kDarkInk, 72.0f);
    // The popup begins in the offer state: tfPanelOff is left active and this one is hidden. Code
    // that changes state has to switch both.
    on.SetActive(false);
    popup.tfPanelOn = on.transform();
    return popup;
}
