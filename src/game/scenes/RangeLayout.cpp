// The range's layout. The world side stands far down the z axis from the simulator's bench, so the
// range camera looks away from it; units are the board's scene units (0.05 to a metre). The
// screens keep the top centre clear for the banner and the left middle for the rectangle ad.
#include "game/scenes/RangeLayout.h"

#include <cmath>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/CanvasGroup.h"
#include "engine/ClipLibrary.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollList.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/UiRaycaster.h"
#include "game/core/Catalogue.h"
#include "game/guns/GunPictures.h"
#include "game/modes/range/ItemLevel.h"
#include "game/modes/range/ItemResult.h"
#include "game/modes/range/MeteBoard.h"
#include "game/modes/range/RangeGunLibrary.h"
#include "game/modes/simulator/ButtonCustom.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::RectLayout;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Anchors are fractions of the parent's rectangle with y pointing up, so an offset from a top
// anchor needs a negative y to go inwards, and one from a right anchor a negative x. BACK at {110,
// -90} from kTopLeft goes 110 right and 90 down.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
// Two of these side by side need centres more than 150 apart. BACK at 110 and MENU at 280 are 170
// apart, which leaves a gap of 20.
constexpr Vector2 kCornerButton{150.0f, 120.0f};
constexpr Color kFire = Color::FromHex(0xc8401e);
constexpr Color kBest = Color::FromHex(0x58d06a);
constexpr Color kPlate = Color::FromHex(0x1c1e22);  // a dark plate over the world, opaque: no blending

// The range's world, in the board container's space.
constexpr Vector3 kRangeOrigin{0.0f, 0.0f, 200.0f};
// Measured in tfBG's own space, where y = 0 is the camera's height. With the walls' top at 1.3 the
// lane's opening is 1.8 units high.
constexpr float kGround = -0.5f;         // the lane's floor
// The board's root carries this scale, so lengths under it stay in board units. The card's side of
// 2 * 1.94 comes out at about 0.577 world units and the outer ring's radius at about 0.263.
constexpr float kBoardScale = 0.1487f;   // world units per board unit: 10 m fills half the view's height
constexpr float kBoardCardHalf = 1.94f;  // the card's half side, board units
// These two radii place the board's ring markers, and the outer one also sizes the collider and
// the marker on the result popup's miniature. They have to agree with the rings drawn in the
// "range/board" picture, or hits would be measured against rings the player doesn't see.
constexpr float kRedRadius = 0.217f;     // the board's rings, board units
constexpr float kOuterRadius = 1.767f;

// Position and angles are local to the parent, so scenery placed under tfBG turns and moves with
// it. The renderer keeps the pointer that Find returns and not a copy of the picture, so the
// sprite library has to outlive the scene's objects.
engine::SpriteRenderer& AddSprite(engine::Scene& scene, const std::string& name, Transform* parent,
                                  const engine::SpriteLibrary& sprites, const char* sprite, int layer, int order,
                                  float pixelsPerUnit, Vector3 position, Vector3 euler = {}) {
    engine::SceneObject& object = scene.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalEulerAngles(euler);
    engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprites.Find(sprite);
    renderer.sortingLayer = layer;
    renderer.orderInLayer = order;
    renderer.pixelsPerUnit = pixelsPerUnit;
    return renderer;
}

// The lane: the floor with its distance stripes between concrete walls, the firing line's roof
// with its baffles, and past the roof the range open to the sky over the berm behind the targets.
// The walls, floor and roof take the view once each in flat colours, so the software renderer fills
// them a span at a time; the sky shows only through the opening.
void AddScenery(engine::Scene& scene, Transform* bg, const engine::SpriteLibrary& sprites) {
    constexpr float kWallTop = 1.3f;  // the walls' height over the camera
    // The depth and the draw order agree: the sky stands at 9.35 with order 0, and the berm nearer
    // at 9.2 with order 1, so the berm covers the sky's lower part. Change one and the other has
    // to follow.
    AddSprite(scene, "imgSky", bg, sprites, "range/sky", kRangeSceneryLayer, 0, 100.0f, {0, kGround, 9.35f});
    AddSprite(scene, "imgBerm", bg, sprites, "range/berm", kRangeSceneryLayer, 1, 100.0f, {0, kGround, 9.2f});
    // The quarter turn about x lays an upright picture flat, here for the floor and again for the
    // roof.
    AddSprite(scene, "imgGround", bg, sprites, "range/ground", kRangeSceneryLayer, 1, 100.0f, {0, kGround, -0.15f},
              {90, 0, 0});
    // The roof goes on the mode's own ceiling layer, not on kRangeSceneryLayer, so its order of 0
    // isn't compared with the orders of the walls, floor and baffles.
    AddSprite(scene, "imgCeiling", bg, sprites, "range/ceiling", ShootingRangeMode::kCeilingLayer, 0, 100.0f,
              {0, kWallTop, -0.15f}, {90, 0, 0});
    // Both walls take the same turn about y, so the picture's x axis runs the same way along the
    // lane on either side. Giving one of them +90 would run it the opposite way from its origin.
    // At -1.2 and 1.2 they leave a lane 2.4 units wide.
    AddSprite(scene, "imgWallLeft", bg, sprites, "range/wall", kRangeSceneryLayer, 3, 100.0f, {-1.2f, kGround, -0.15f},
              {0, -90, 0});
    AddSprite(scene, "imgWallRight", bg, sprites, "range/wall", kRangeSceneryLayer, 3, 100.0f, {1.2f, kGround, -0.15f},
              {0, -90, 0});
    // Distances down the lane from tfBG's origin, nearest first. Each baffle hangs at 1.3 - 0.12 =
    // 1.18, just under the roof line, and order 4 draws it over the walls' 3. The loop below
    // counts to five by hand, so a change in the number of entries has to be made there too.
    const float baffles[] = {0.9f, 2.2f, 3.6f, 4.9f, 5.9f};
    for (int i = 0; i < 5; ++i) {
        AddSprite(scene, "imgBaffle_" + std::to_string(i), bg, sprites, "range/baffle", kRangeSceneryLayer, 4, 100.0f,
                  {0, kWallTop - 0.12f, baffles[i]});
    }
}

// `scale` multiplies the lengths: speed, emitter radius, particle size and gravity. Times, angles
// and drag stay as they are, so a burst has the same shape and lasts as long at any size. The
// range passes 0.12 for a launch speed of about 0.26 to 0.53, the tutorial 2.4 for 5.28 to 10.56.
engine::ParticleSystem& AddConfetti(engine::Scene& scene, Transform* parent, const std::string& name, Vector3 position,
                                    float scale, int layer) {
    engine::SceneObject& object = scene.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    engine::ParticleSystem& confetti = object.AddComponent<engine::ParticleSystem>();
    confetti.duration = 0.4f;
    confetti.loop = false;
    // Both bursts fall inside the 0.4 s duration. The shortest life is 1.6 s, so the first 70
    // pieces are still in the air when the next 50 come at 0.25 s. That makes 120 at once, which
    // fits under the cap of 140; larger bursts need a larger cap.
    confetti.bursts = {{0.0f, 70}, {0.25f, 50}};
    confetti.maxParticles = 140;
    confetti.lifetimeMin = 1.6f;
    confetti.lifetimeMax = 2.6f;
    confetti.speedMin = 2.2f * scale;
    confetti.speedMax = 4.4f * scale;
    confetti.direction = Vector3::Up();
    confetti.spreadAngle = 55.0f;
    confetti.emitRadius = 0.4f * scale;
    confetti.sizeMin = 0.05f * scale;
    confetti.sizeMax = 0.09f * scale;
    confetti.rotationMin = 0.0f;
    confetti.rotationMax = 360.0f;
    confetti.spinMin = -540.0f;
    confetti.spinMax = 540.0f;
    confetti.shape = engine::ParticleSystem::Shape::Quad;
    confetti.startColors = {Color::FromHex(0xf0a020), Color::FromHex(0xe0402a), Color::FromHex(0x58d06a),
                            Color::FromHex(0x4aa8ff), Color::FromHex(0xf6f2e8), Color::FromHex(0xc060e0)};
    // White at both ends leaves the hue to the colour picked from startColors, so over a piece's
    // life just the alpha changes, down to nothing.
    confetti.colorStart = Color::White();
    confetti.colorEnd = Color::White().WithAlpha(0.0f);
    confetti.gravity = {0.0f, -3.2f * scale, 0.0f};
    confetti.drag = 0.9f;
    confetti.sortingLayer = layer;
    // A fixed seed makes the random choices repeatable from one run to the next.
    confetti.SetSeed(97);
    return confetti;
}

// A see-through panel whose widgets sit over the world.
engine::SceneObject& AddScreenPanel(engine::Scene& scene, const std::string& name) {
    // AddPanel has to supply the CanvasGroup, since the result of GetComponent is dereferenced
    // straight away here and again in the builders that call this. The panel starts hidden, so
    // building a screen doesn't put it on show.
    engine::SceneObject& panel = UiBuild::AddPanel(scene, name, engine::UiLayer::Screens);
    UiBuild::Hide(*panel.GetComponent<engine::CanvasGroup>());
    return panel;
}

engine::Text& AddLabel(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                       Vector2 position, Vector2 size, const std::string& text, float fontSize, Color color,
                       engine::TextAlign align = engine::TextAlign::Center) {
    return UiBuild::AddText(scene, name, parent, UiBuild::At(anchor, position, size), text, fontSize, color, align);
}

// A padlock badge on a red disc.
void AddPadlock(engine::Scene& scene, Transform* parent, Vector2 anchor, Vector2 position, float size) {
    // The parts are stacked by order of creation, later ones over earlier ones: disc, shackle,
    // hole, body. Reordering them would break the drawing.
    engine::SceneObject& badge =
        UiBuild::Widget(scene, "imgLockBadge", parent, UiBuild::At(anchor, position, {size, size}));
    // The badge lets presses through to whatever lies under it, so the locked cell's own button
    // still gets a press that lands on the disc.
    UiBuild::AddImage(badge, UiBuild::kRed, size * 0.5f).raycastTarget = false;
    Transform* lock = &badge.transform();
    // The parts' sizes are written for a badge of 64, so k is 1 there and 2 for a badge of 128,
    // and the padlock keeps its proportions.
    const float k = size / 64.0f;
    UiBuild::AddDecor(scene, "imgShackle", lock, UiBuild::At(kCentre, {0, 8 * k}, {26 * k, 30 * k}), UiBuild::kInk,
                      13 * k);
    // The hole is a patch in the disc's red over the light shackle, not a real opening, so it must
    // keep the disc's colour. At k = 1 it leaves sides of (26 - 14) / 2 = 6, and the body, which
    // reaches up to y = 3, covers the hole's lower end at y = -4.
    UiBuild::AddDecor(scene, "imgShackleHole", lock, UiBuild::At(kCentre, {0, 6 * k}, {14 * k, 20 * k}), UiBuild::kRed,
                      7 * k);
    UiBuild::AddDecor(scene, "imgLockBody", lock, UiBuild::At(kCentre, {0, -9 * k}, {36 * k, 24 * k}), UiBuild::kInk,
                      5 * k);
}

// The round fire button of the range, a ButtonCustom for holding.
ButtonCustom& AddFireButton(engine::Scene& scene, Transform* root, Vector2 anchor, Vector2 position, float size) {
    // The outer disc is the amber rim and takes the full size. The face is 28 smaller, which
    // leaves a rim of 14 all round: a button of 280 gets a face of 252 with a radius of 126.
    engine::SceneObject& fire = UiBuild::Widget(scene, "btnFire", root, UiBuild::At(anchor, position, {size, size}));
    UiBuild::AddImage(fire, UiBuild::kAmber, size * 0.5f);
    UiBuild::AddDecor(scene, "imgFace", &fire.transform(), UiBuild::At(kCentre, {0, 0}, {size - 28, size - 28}), kFire,
                      (size - 28) * 0.5f);
    UiBuild::AddText(scene, "tmpLabel", &fire.transform(), RectLayout::Stretch(), "FIRE", 60.0f, UiBuild::kInk);
    return fire.AddComponent<ButtonCustom>();
}

}  // namespace

// The picture is looked up once, here, and the lambda that furnishes each new hole captures the
// bare pointer. The sprite library therefore has to live as long as the prefab, while the
// `sprites` reference itself isn't kept.
engine::Prefab RangeHoleTemplate(const engine::SpriteLibrary& sprites) {
    const engine::VectorSprite* hole = sprites.Find("range/hole");
    return engine::Prefab("hole", [hole](engine::SceneObject& root) {
        engine::SpriteRenderer& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = hole;
        renderer.sortingLayer = kRangeBoardLayer;
        // Holes share the board's layer, so this order decides who covers whom: posts at -1, the
        // card at its default, holes at 5. A value below the card's would hide the holes behind
        // it.
        renderer.orderInLayer = 5;
        renderer.pixelsPerUnit = 75.0f;  // 0.2 board units across: a few pixels at 150 m
    });
}

// Pictures and clips are fetched once, and the lambda keeps them by value for the boards built
// later. `hole` is captured as a pointer, so the caller has to keep that prefab at the same
// address for as long as boards are made or hit.
engine::Prefab RangeBoardTemplate(const engine::SpriteLibrary& sprites, const engine::ClipLibrary& clips,
                                  const engine::Prefab* hole) {
    const engine::VectorSprite* face = sprites.Find("range/board");
    const engine::VectorSprite* posts = sprites.Find("range/board_posts");
    const std::vector<engine::AudioClip> celebrations{clips.Get("range_bullseye"), clips.Get("range_fanfare"),
                                                      clips.Get("range_cheer")};
    return engine::Prefab("MeteBoard", [face, posts, hole, celebrations](engine::SceneObject& root) {
        engine::Scene& scene = root.scene();
        // From here down sizes and positions are in board units, including the collider's box and
        // the ring markers, because the children and components take on this scale.
        root.transform().SetLocalScale(Vector3::One() * kBoardScale);
        // Square to the camera, which looks down the board's line: a target faces the firing line
        // (and, seen square-on, the renderer shows it from a picture).
        root.transform().SetLocalEulerAngles({0, std::atan2(0.02f, 1.0f) * engine::kRadToDeg, 0});
        MeteBoard& board = root.AddComponent<MeteBoard>();
        // The shot's only target: a thin box over the outermost ring.
        root.AddComponent<engine::BoxCollider>(Vector3{0, 0, 0}, Vector3{2 * kOuterRadius, 2 * kOuterRadius, 0.02f});
        engine::SceneObject& card = scene.CreateObject("imgBoard", &root.transform());
        engine::SpriteRenderer& drawn = card.AddComponent<engine::SpriteRenderer>();
        drawn.sprite = face;
        drawn.sortingLayer = kRangeBoardLayer;
        drawn.pixelsPerUnit = 100.0f;
        engine::SceneObject& stand = scene.CreateObject("imgPosts", &root.transform());
        // The posts' origin lies at -1.94 + 0.04 = -1.90, a little inside the card's lower edge,
        // so no gap shows between the two. They stand 0.01 behind the card, and the order of -1
        // below draws them under it as well.
        stand.transform().SetLocalPosition({0, -kBoardCardHalf + 0.04f, 0.01f});
        engine::SpriteRenderer& legs = stand.AddComponent<engine::SpriteRenderer>();
        legs.sprite = posts;
        legs.sortingLayer = kRangeBoardLayer;
        legs.orderInLayer = -1;
        legs.pixelsPerUnit = 100.0f;

        // The three markers are children of this one object, so they share a space. The distance
        // from centerPos to minPos is the red ring's radius and the distance to maxPos the outer
        // ring's, and both keep following the board when it is moved, turned or scaled.
        engine::SceneObject& surface = scene.CreateObject("container", &root.transform());
        board.container = surface.transform();
        engine::SceneObject& centre = scene.CreateObject("centerPos", &surface.transform());
        engine::SceneObject& red = scene.CreateObject("minPos", &surface.transform());
        // The markers go out along x alone, so the offset itself is the radius. Anything in y or z
        // would lengthen it.
        red.transform().SetLocalPosition({kRedRadius, 0, 0});
        engine::SceneObject& outer = scene.CreateObject("maxPos", &surface.transform());
        outer.transform().SetLocalPosition({kOuterRadius, 0, 0});
        board.centerPos = centre.transform();
        board.minPos = red.transform();
        board.maxPos = outer.transform();
        board.hole = hole;
        board.ListAudioClips = celebrations;
    });
}

// The mode keeps the addresses of templates held in `content`, not copies, so `content` must stay
// alive and in place as long as the mode does. The three containers are handed over switched off,
// and it is left to the mode to turn them on.
ShootingRangeMode& BuildShootingRangeMode(engine::Scene& scene, const GameContent& content,
                                          engine::Camera& mainCamera) {
    engine::SceneObject& object = scene.CreateObject("ShootingRangeMode");
    object.transform().SetPosition(kRangeOrigin);
    ShootingRangeMode& mode = object.AddComponent<ShootingRangeMode>();
    mode.mainCamera = mainCamera;
    mode.tfboard = &content.rangeBoardTemplate;
    mode.tfBoardContainer = scene.CreateObject("tfBoardContainer", &object.transform()).transform();
    // tfBG is turned by atan2(0.02, 1), about 1.15 degrees, the same angle RangeBoardTemplate
    // gives the board. The two have to change together, or the targets would stand askew to the
    // lane.
    engine::SceneObject& bg = scene.CreateObject("tfBG", &object.transform());
    // The lane runs along the board's line, square to the camera's view, so the far wall and the
    // baffles face it flat.
    bg.transform().SetLocalEulerAngles({0, std::atan2(0.02f, 1.0f) * engine::kRadToDeg, 0});
    mode.tfBG = bg.transform();
    // Without a sprite library the lane stays empty, but the mode's references below are still
    // filled in, so it can be built with no pictures at all.
    if (content.sprites != nullptr) {
        AddScenery(scene, &bg.transform(), *content.sprites);
    }
    // Around the board's home, where it comes to rest in front of the camera.
    mode.fxConfetti = AddConfetti(scene, &bg.transform(), "fxConfetti", {0, -0.35f, 0.05f}, 0.12f, kRangeConfettiLayer);
    mode.tfFppGun = scene.CreateObject("tfFppGun", &object.transform()).transform();
    // Switching tfBG off takes the scenery and the confetti with it, since both hang under it. The
    // references set above stay valid while their objects are inactive.
    bg.SetActive(false);
    mode.tfBoardContainer->object().SetActive(false);
    mode.tfFppGun->object().SetActive(false);
    return mode;
}

ScreenShootingRangeGameplay& BuildScreenShootingRangeGameplay(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = AddScreenPanel(scene, "ScreenShootingRangeGameplay");
    ScreenShootingRangeGameplay& screen = panel.AddComponent<ScreenShootingRangeGameplay>();
    screen.cvGroup = *panel.GetComponent<engine::CanvasGroup>();
    screen.raycaster = *panel.GetComponent<engine::UiRaycaster>();
    Transform* root = &panel.transform();
    const engine::SpriteLibrary* sprites = content.sprites;

    // Left: back and menu, the gun and the level under them.
    screen.btnBack = UiBuild::AddButton(scene, "btnBack", root, UiBuild::At(kTopLeft, {110, -90}, kCornerButton),
                                        "BACK", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    screen.btnMenu = UiBuild::AddButton(scene, "btnMenu", root, UiBuild::At(kTopLeft, {280, -90}, kCornerButton),
                                        "MENU", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    engine::Image& info =
        UiBuild::AddDecor(scene, "imgInfo", root, UiBuild::At(kTopLeft, {195, -250}, {320, 170}), kPlate, 24.0f);
    // An image without a sprite shows as a plain rectangle in its colour. A clear colour keeps the
    // icon invisible until a gun's picture is put in, and whoever does that has to set a visible
    // colour too.
    engine::Image& icon = UiBuild::AddDecor(scene, "imgGunicon", &info.transform(),
                                            UiBuild::At(kCentre, {0, 22}, GunPictures::kIconSize), Color::Clear());
    icon.preserveAspect = true;
    // The icon keeps its standard layout size and is shrunk by scale to fit the plate of 320 by
    // 170, so its rectangle still matches what GunPictures uses.
    icon.transform().SetLocalScale({0.68f, 0.68f, 1.0f});
    screen.imgGunicon = icon;
    screen.tmpLevel = AddLabel(scene, "tmpLevel", &info.transform(), {0.5f, 0.0f}, {0, 34}, {300, 48}, "Level 1", 36.0f,
                               UiBuild::kInk);

    // Right: settings, and the points, bullets and time in a column.
    screen.btnSetting =
        UiBuild::AddButton(scene, "btnSetting", root, UiBuild::At(kTopRight, {-110, -90}, kCornerButton), "\u2699",
                           UiBuild::kSteelFace, UiBuild::kInk, 72.0f);
    // Makes one plate with its caption on the left and returns the plate's transform, under which
    // the caller puts the value on the right. The lambda captures locals by reference, so it must
    // not be kept past this function. Plates are 120 high and 135 apart (-90, -225, -360), a gap
    // of 15.
    const auto stat = [&](const char* name, float y, const char* caption) -> Transform* {
        engine::Image& plate =
            UiBuild::AddDecor(scene, name, root, UiBuild::At(kTopRight, {-450, y}, {440, 120}), kPlate, 24.0f);
        AddLabel(scene, "tmpCaption", &plate.transform(), {0.0f, 0.5f}, {80, 0}, {140, 44}, caption, 28.0f,
                 UiBuild::kSteel);
        return &plate.transform();
    };
    Transform* points = stat("imgPoints", -90, "POINTS");
    screen.tmpTotalPointCount = AddLabel(scene, "tmpTotalPointCount", points, {1.0f, 0.5f}, {-150, 0}, {290, 90}, "0/0",
                                         52.0f, UiBuild::kAmber);
    Transform* bullets = stat("imgBullets", -225, "BULLETS");
    if (sprites != nullptr) {
        engine::Image& round = UiBuild::AddDecor(scene, "imgBullet", bullets,
                                                 UiBuild::At({1.0f, 0.5f}, {-220, 0}, {32, 80}), Color::White());
        round.sprite = sprites->Find("simulator/bullet");
    }
    screen.tmpBulletCount =
        AddLabel(scene, "tmpBulletCount", bullets, {1.0f, 0.5f}, {-100, 0}, {150, 90}, "0", 60.0f, UiBuild::kInk);
    Transform* timer = stat("tfTimer", -360, "TIME");
    // This is the whole plate, not just the number, so hiding or moving it takes the caption and
    // the value along.
    screen.tfTimer = *timer;
    screen.tmpTimer = AddLabel(scene, "tmpTimer", timer, {1.0f, 0.5f}, {-100, 0}, {150, 90}, "", 60.0f, UiBuild::kInk);

    // The flash of each shot below the banner, and the emoji beside it.
    engine::Image& flash =
        UiBuild::AddDecor(scene, "popupHit", root, UiBuild::At(kTop, {0, -170}, {460, 110}), kPlate, 28.0f);
    // The text is a child of the plate, so hiding, moving or scaling popupHit acts on both.
    screen.popupHit = flash.transform();
    screen.tmpPointShoot =
        AddLabel(scene, "tmpPointShoot", &flash.transform(), kCentre, {0, 0}, {440, 100}, "", 64.0f, UiBuild::kInk);
    engine::Image& emoji =
        UiBuild::AddDecor(scene, "imgEmoji", root, UiBuild::At(kTop, {-330, -170}, {150, 150}), Color::White());
    emoji.preserveAspect = true;
    screen.imgEmoji = emoji;
    if (sprites != nullptr) {
        for (const char* name : {"range/emoji_grin", "range/emoji_starstruck", "range/emoji_fire",
                                 "range/emoji_bullseye", "range/emoji_cool"}) {
            // A picture that isn't found is skipped, so the list holds no null pointers. The later
            // ones then move up a place: without the starstruck face, the fire sits at index 1
            // instead of 2.
            if (const engine::VectorSprite* sprite = sprites->Find(name)) {
                screen.ListSpriteEmoji.push_back(sprite);
            }
        }
        // Calling front() on an empty vector is undefined, so an empty list gives a null sprite
        // instead.
        emoji.sprite = screen.ListSpriteEmoji.empty() ? nullptr : screen.ListSpriteEmoji.front();
    }

    // The tutorial's fire button has the same corner, offset and size, so a player finds it where
    // the training showed it. Move both together.
    screen.btnFire = AddFireButton(scene, root, kBottomRight, {-210, 210}, 280.0f);
    engine::Text& shortcuts = AddLabel(scene, "tmpShortcuts", root, {0.5f, 0.0f}, {-100, 34}, {1400, 44},
                                       "ARROWS / STICK aim    SPACE / RT fire    BACKSPACE / B back    F11 full screen",
                                       28.0f, UiBuild::kSteel);
    // The hint starts off, and the screen gets a reference to switch it on with.
    shortcuts.object().SetActive(false);
    screen.tmpShortcuts = shortcuts;
    return screen;
}

// Builds two separate trees: the panel with its widgets, and a stage in the world that isn't a
// child of the panel. Hiding the panel's CanvasGroup therefore doesn't hide the stage, which has
// to be switched on and off by itself through tfEmbers.
ScreenShootingRangeSelectGun& BuildScreenShootingRangeSelectGun(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = AddScreenPanel(scene, "ScreenShootingRangeSelectGun");
    ScreenShootingRangeSelectGun& screen = panel.AddComponent<ScreenShootingRangeSelectGun>();
    screen.cvGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* root = &panel.transform();

    screen.btnBack = UiBuild::AddButton(scene, "btnBack", root, UiBuild::At(kTopLeft, {110, -90}, kCornerButton),
                                        "BACK", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    screen.btnSetting =
        UiBuild::AddButton(scene, "btnSetting", root, UiBuild::At(kTopRight, {-110, -90}, kCornerButton), "\u2699",
                           UiBuild::kSteelFace, UiBuild::kInk, 72.0f);
    AddLabel(scene, "tmpTitle", root, kTop, {0, -110}, {900, 70}, "SHOOTING RANGE", 48.0f, UiBuild::kSteel);
    UiBuild::AddDecor(scene, "imgTitleRule", root, UiBuild::At(kTop, {0, -152}, {300, 6}), UiBuild::kAmber, 3.0f);

    // The gun on a dark plate in the middle, the arrows either side.
    UiBuild::AddDecor(scene, "imgPlate", root, UiBuild::At(kCentre, {0, 10}, {1240, 700}), kPlate, 36.0f);
    screen.tmpGunName = AddLabel(scene, "tmpGunName", root, kCentre, {0, 290}, {1000, 110}, "", 88.0f, UiBuild::kInk);
    engine::SceneObject& holder =
        UiBuild::Widget(scene, "tfReview", root, UiBuild::At(kCentre, {0, -10}, GunPictures::kReviewSize));
    // The shrink to 0.85 sits on the holder, so the picture inside keeps its own scale of 1 and
    // can be scaled or moved without losing the fit to the plate.
    holder.transform().SetLocalScale({0.85f, 0.85f, 1.0f});
    engine::Image& review = UiBuild::AddDecor(scene, "imgReviewGun", &holder.transform(),
                                              UiBuild::At(kCentre, {0, 0}, GunPictures::kReviewSize), Color::Clear());
    review.preserveAspect = true;
    screen.imgReviewGun = review;
    screen.btnPrev = UiBuild::AddButton(scene, "btnPrev", root, UiBuild::At(kCentre, {-760, 10}, {170, 240}), "\u2039",
                                        UiBuild::kSteelFace, UiBuild::kAmber, 120.0f);
    screen.btnNext = UiBuild::AddButton(scene, "btnNext", root, UiBuild::At(kCentre, {760, 10}, {170, 240}), "\u203A",
                                        UiBuild::kSteelFace, UiBuild::kAmber, 120.0f);
    screen.btnFire = UiBuild::AddButton(scene, "btnFire", root, UiBuild::At({0.5f, 0.0f}, {0, 110}, {520, 140}), "FIRE",
                                        UiBuild::kAmber, UiBuild::kDarkInk, 64.0f);

    // The stage: the range's picture in the world behind, with embers rising over it.
    engine::SceneObject& stage = scene.CreateObject("SelectRangeGunStage");
    stage.transform().SetPosition({0, 0, 4});
    engine::SpriteRenderer& backdrop = stage.AddComponent<engine::SpriteRenderer>();
    // The renderer is made even with no library and then just has no picture, so the stage and its
    // embers work the same either way.
    backdrop.sprite = content.sprites != nullptr ? content.sprites->Find("range/backdrop") : nullptr;
    backdrop.sortingLayer = 1;
    backdrop.pixelsPerUnit = 100.0f;
    // The seed does two jobs. Each emitter gets its own value, 21 to 24, so the four don't flicker
    // in step, and seed - 21 gives the names fxEmbers_0 to fxEmbers_3. The name has to be made
    // before the seed++ further down, or the numbering would shift by one.
    std::uint32_t seed = 21;
    for (const float x : {-6.0f, -1.5f, 3.0f, 7.0f}) {
        engine::SceneObject& object = scene.CreateObject("fxEmbers_" + std::to_string(seed - 21), &stage.transform());
        object.transform().SetLocalPosition({x, -5.6f, 0.0f});
        engine::ParticleSystem& embers = object.AddComponent<engine::ParticleSystem>();
        embers.duration = 4.0f;
        embers.loop = true;
        embers.rateOverTime = 5.0f;
        // At 5 a second and a life of at most 6 s, about 30 embers are alive at once, so the cap
        // of 40 isn't reached. A higher rate or a longer life needs a higher cap.
        embers.maxParticles = 40;
        embers.lifetimeMin = 3.0f;
        embers.lifetimeMax = 6.0f;
        embers.speedMin = 0.5f;
        embers.speedMax = 1.3f;
        embers.direction = Vector3::Up();
        embers.spreadAngle = 18.0f;
        embers.emitRadius = 1.6f;
        embers.sizeMin = 0.04f;
        embers.sizeMax = 0.11f;
        embers.startColors = {Color::FromHex(0xf0a020), Color::FromHex(0xff7a1a), Color::FromHex(0xffd060)};
        embers.sizeEnd = 0.3f;
        embers.colorEnd = Color::White().WithAlpha(0.0f);
        // The pull is upwards and slightly to the right, so embers drift on after the drag has
        // slowed their launch speed.
        embers.gravity = {0.05f, 0.02f, 0.0f};
        embers.drag = 0.1f;
        embers.sortingLayer = 1;
        // The embers share the backdrop's sorting layer, and this order of 1 puts them in front of
        // it.
        embers.orderInLayer = 1;
        embers.SetSeed(seed++);
        screen.listEmbers.emplace_back(embers);
    }
    // Switched off last, with the emitters already under it, so one SetActive on the stage starts
    // or stops the whole picture.
    stage.SetActive(false);
    screen.tfEmbers = stage;
    return screen;
}

engine::Prefab ItemLevelTemplate() {
    return engine::Prefab("ItemLevel", [](engine::SceneObject& root) {
        engine::Scene& scene = root.scene();
        constexpr Vector2 kCell{280.0f, 300.0f};
        // Anchors and pivot are all at the top left, so a cell's position is that of its own top
        // left corner measured from the content's. The select-level screen's rowStart and rowStep
        // are written for this.
        root.AddComponent<engine::RectTransform>(RectLayout{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {}, kCell});
        ItemLevel& item = root.AddComponent<ItemLevel>();
        Transform* cell = &root.transform();
        // The focus frame is a larger rectangle behind the face, made first so the face covers its
        // middle. The extra 16 in each direction leaves a rim of 8 on each side.
        engine::Image& focus = UiBuild::AddDecor(
            scene, "tfFocus", cell, UiBuild::At(kCentre, {0, 0}, kCell + Vector2{16, 16}), UiBuild::kAmber, 30.0f);
        focus.object().SetActive(false);
        item.tfFocus = focus.transform();
        engine::Image& face = UiBuild::AddDecor(scene, "imgFace", cell, RectLayout::Stretch(), UiBuild::kRaised, 24.0f);
        item.tmpLevel = AddLabel(scene, "tmpLevel", cell, kTop, {0, -70}, {260, 110}, "1", 96.0f, UiBuild::kInk);
        UiBuild::AddDecor(scene, "imgRule", cell, UiBuild::At(kTop, {0, -136}, {120, 5}), UiBuild::kAmber, 2.5f);
        item.tmpDistance = AddLabel(scene, "tmpDistance", cell, kTop, {0, -176}, {270, 44}, "", 32.0f, UiBuild::kInk);
        item.tmpPoint = AddLabel(scene, "tmpPoint", cell, kTop, {0, -220}, {270, 44}, "", 32.0f, UiBuild::kAmber);
        item.tmpRules = AddLabel(scene, "tmpRules", cell, kTop, {0, -264}, {270, 40}, "", 28.0f, UiBuild::kSteel);

        engine::SceneObject& play = UiBuild::Widget(scene, "btnLevel", cell, RectLayout::Stretch());
        // The clear image has nothing to show; it gives the button an area that catches presses
        // over the whole cell. The press tint would be invisible on it, so the button is pointed
        // at the face instead.
        UiBuild::AddImage(play, Color::Clear());
        engine::Button& playButton = play.AddComponent<engine::Button>();
        playButton.SetTargetGraphic(&face);
        item.btnLevel = playButton;

        // Made last, so when active it lies over btnLevel and takes the presses in its place; the
        // cell can't be started while the lock is up. The shade is partly transparent, so the
        // level's number and distance can still be read through it.
        engine::SceneObject& lock = UiBuild::Widget(scene, "btnLock", cell, RectLayout::Stretch());
        engine::Image& shade = UiBuild::AddImage(lock, Color{0.06f, 0.06f, 0.07f, 0.62f}, 24.0f);
        lock.AddComponent<engine::Button>().SetTargetGraphic(&shade);
        AddPadlock(scene, &lock.transform(), kTopRight, {-44, -44}, 64.0f);
        item.btnLock = lock.GetComponent<engine::Button>();
        lock.SetActive(false);
    });
}

// Lays out the frame of the list and the numbers for its grid, but makes no cells: the screen gets
// the cell prefab and the content to put them under. The prefab is kept by address, so `content`
// has to outlive the screen.
ScreenShootingRangeSelectLevel& BuildScreenShootingRangeSelectLevel(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = AddScreenPanel(scene, "ScreenShootingRangeSelectLevel");
    ScreenShootingRangeSelectLevel& screen = panel.AddComponent<ScreenShootingRangeSelectLevel>();
    screen.cvGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* root = &panel.transform();
    UiBuild::AddImage(UiBuild::Widget(scene, "imgBackground", root, RectLayout::Stretch()), UiBuild::kCharcoal);
    screen.btnBack = UiBuild::AddButton(scene, "btnBack", root, UiBuild::At(kTopLeft, {110, -90}, kCornerButton),
                                        "BACK", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    screen.btnSetting =
        UiBuild::AddButton(scene, "btnSetting", root, UiBuild::At(kTopRight, {-110, -90}, kCornerButton), "\u2699",
                           UiBuild::kSteelFace, UiBuild::kInk, 72.0f);
    screen.tmpGunName = AddLabel(scene, "tmpGunName", root, kTop, {0, -130}, {1000, 100}, "", 76.0f, UiBuild::kInk);
    AddLabel(scene, "tmpTitle", root, kTop, {0, -205}, {1000, 50}, "CHOOSE A LEVEL", 36.0f, UiBuild::kSteel);

    // Two rows of five in a list that scrolls when a gun has more.
    engine::SceneObject& list =
        UiBuild::Widget(scene, "scrollLevels", root, UiBuild::At(kCentre, {0, -70}, {1640, 700}));
    // A faint backing that takes a drag between the rows too.
    UiBuild::AddImage(list, UiBuild::kPanel.WithAlpha(0.35f), 28.0f);
    auto& viewport = *list.GetComponent<engine::RectTransform>();
    // Cells scrolled past the list's edge are cut off here; without this they would show over the
    // title and the rest of the screen.
    viewport.SetClipsChildren(true);
    engine::ScrollList& scroll = list.AddComponent<engine::ScrollList>();
    // The content spans the list's full width and hangs from its top edge. With the pivot at the
    // top, added height grows downwards and the first row stays put. The height of 20 is just a
    // start and has to grow with the rows to give the list something to scroll.
    RectLayout contentLayout;
    contentLayout.anchorMin = {0.0f, 1.0f};
    contentLayout.anchorMax = {1.0f, 1.0f};
    contentLayout.pivot = {0.5f, 1.0f};
    contentLayout.sizeDelta = {0.0f, 20.0f};
    engine::SceneObject& rows = UiBuild::Widget(scene, "content", &list.transform(), contentLayout);
    scroll.viewport = viewport;
    scroll.content = *rows.GetComponent<engine::RectTransform>();
    // The same object as scroll.content, so the cells the screen adds are the ones the list moves.
    screen.tfContent = *rows.GetComponent<engine::RectTransform>();
    screen.tfItemPrefab = &content.itemLevelTemplate;
    // With cells of 280 by 300 the steps leave gaps of 40 both ways. The fifth column starts at 40
    // + 4 * 320 = 1320 and ends at 1600, 40 short of the list's width of 1640. The second row
    // starts at -360 and ends at -660, inside the height of 700.
    screen.rowStart = {40.0f, -20.0f};
    screen.rowStep = {320.0f, -340.0f};
    screen.columns = 5;
    return screen;
}

engine::Prefab ItemResultTemplate() {
    return engine::Prefab("ItemResult", [](engine::SceneObject& root) {
        engine::Scene& scene = root.scene();
        constexpr Vector2 kRow{620.0f, 50.0f};
        // Rows hang from the top centre of their parent, so a row's position is that of its top
        // edge. The popup's step of -52 for a height of 50 leaves 2 between rows.
        root.AddComponent<engine::RectTransform>(RectLayout{kTop, kTop, kTop, {}, kRow});
        ItemResult& item = root.AddComponent<ItemResult>();
        Transform* row = &root.transform();
        UiBuild::AddDecor(scene, "imgStripe", row, RectLayout::Stretch(), UiBuild::kRaised.WithAlpha(0.55f), 10.0f);
        // The three columns use the same anchors and offsets as the heads in BuildPopupResult: 70
        // from the left, the centre, and 90 in from the right. Both are 620 wide, so the columns
        // line up as long as the two are changed together.
        item.tmpStt = AddLabel(scene, "tmpStt", row, {0.0f, 0.5f}, {70, 0}, {120, 48}, "", 32.0f, UiBuild::kSteel);
        item.tmpPoint = AddLabel(scene, "tmpPoint", row, kCentre, {0, 0}, {220, 48}, "", 34.0f, UiBuild::kInk);
        item.tmpHitStatus =
            AddLabel(scene, "tmpHitStatus", row, {1.0f, 0.5f}, {-90, 0}, {160, 48}, "", 32.0f, UiBuild::kInk);
        item.colorBest = kBest;
        item.colorHight = UiBuild::kAmber;
        item.colorDefault = UiBuild::kSteel;
    });
}

// A mark is anchored at the centre of its parent, so its position is an offset from the middle of
// the miniature board. The sprite pointer is captured once, so the library has to outlive the
// prefab.
engine::Prefab ResultMarkTemplate(const engine::SpriteLibrary& sprites) {
    const engine::VectorSprite* mark = sprites.Find("range/mark");
    return engine::Prefab("Mark", [mark](engine::SceneObject& root) {
        root.AddComponent<engine::RectTransform>(RectLayout{kCentre, kCentre, kCentre, {}, {24, 24}});
        engine::Image& image = root.AddComponent<engine::Image>();
        image.sprite = mark;
        image.raycastTarget = false;
    });
}

PopupResult& BuildPopupResult(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "PopupResult");
    PopupResult& popup = panel.AddComponent<PopupResult>();
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();
    // The card hangs under this full-size object and not directly under the panel, so it can slide
    // while the panel itself stays in place.
    engine::SceneObject& slide = UiBuild::Widget(scene, "tfContent", &panel.transform(), RectLayout::Stretch());
    popup.tfContent = *slide.GetComponent<engine::RectTransform>();
    // Right of the rectangle ad at the left middle, below the banner.
    Transform* card =
        UiBuild::AddCard(scene, &slide.transform(), "imgCard", UiBuild::At(kCentre, {170, -10}, {1500, 880}));

    // The two title panels fill the same place on the card and both start active. Their titles
    // would overlap, so one has to be off whenever the popup shows.
    engine::SceneObject& complete = UiBuild::Widget(scene, "tfPanelComplete", card, RectLayout::Stretch());
    AddLabel(scene, "tmpTitle", &complete.transform(), kTop, {0, -80}, {1200, 90}, "LEVEL COMPLETE", 72.0f,
             UiBuild::kAmber);
    popup.tfPanelComplete = complete.transform();
    engine::SceneObject& fail = UiBuild::Widget(scene, "tfPanelFail", card, RectLayout::Stretch());
    AddLabel(scene, "tmpTitle", &fail.transform(), kTop, {0, -80}, {1200, 90}, "LEVEL FAILED", 72.0f, UiBuild::kRed);
    popup.tfPanelFail = fail.transform();

    // The points under the title.
    AddLabel(scene, "tmpPointsCaption", card, kTop, {-250, -160}, {260, 50}, "POINTS", 34.0f, UiBuild::kSteel,
             engine::TextAlign::Right);
    popup.tmpUrPoint = AddLabel(scene, "tmpUrPoint", card, kTop, {10, -160}, {220, 70}, "0.00", 56.0f, UiBuild::kInk,
                                engine::TextAlign::Right);
    AddLabel(scene, "tmpSlash", card, kTop, {150, -160}, {60, 70}, "/", 56.0f, UiBuild::kSteel);
    popup.tmpMaxPoint = AddLabel(scene, "tmpMaxPoint", card, kTop, {260, -160}, {160, 70}, "0", 56.0f, UiBuild::kAmber,
                                 engine::TextAlign::Left);

    // The miniature board on the left: its centre marker at its origin, a marker on its outer ring,
    // and beside them the empty object the marks go under.
    constexpr float kMiniSize = 520.0f;
    engine::SceneObject& board =
        UiBuild::Widget(scene, "imgMiniBoard", card, UiBuild::At(kCentre, {-390, -40}, {kMiniSize, kMiniSize}));
    engine::Image& face = UiBuild::AddImage(board, Color::White());
    // The face is tinted white, which leaves the picture's own colours unchanged. Without a
    // library it stays a plain white square, and the markers below are still placed.
    face.sprite = content.sprites != nullptr ? content.sprites->Find("range/board") : nullptr;
    face.raycastTarget = false;
    // Turns the outer ring's radius from board units into pixels of the miniature: 520 * 1.767 / 4
    // is about 230. It has to follow the picture's full width of 4, not the card's 3.88, or marks
    // would land off their rings.
    const float outer = kMiniSize * kOuterRadius / 4.0f;  // the board sprite is 4 board units across
    engine::SceneObject& centre =
        UiBuild::Widget(scene, "tfCenter", &board.transform(), UiBuild::At(kCentre, {}, {0, 0}));
    engine::SceneObject& max = UiBuild::Widget(scene, "tfMax", &board.transform(), UiBuild::At(kCentre, {}, {0, 0}));
    // The marker is anchored at the centre and then pushed out along x, so the distance from
    // tfCenter to tfMax is the ring's radius on the miniature. Set against the same distance on
    // the real board, it gives the scale for carrying a hit over.
    max.transform().SetLocalPosition({outer, 0, 0});
    popup.tfCenter = centre.transform();
    popup.tfMax = max.transform();
    engine::SceneObject& marks =
        UiBuild::Widget(scene, "tfboardContainer", &board.transform(), UiBuild::At(kCentre, {}, {0, 0}));
    // The marks' parent sits exactly on the board's centre and is a sibling of the two markers, so
    // offsets taken between those can be used for marks without converting.
    popup.tfboardContainer = marks.transform();
    popup.tfHole = &content.resultMarkTemplate;

    // The rows on the right under their heads.
    engine::SceneObject& heads = UiBuild::Widget(scene, "tfHeads", card, UiBuild::At(kCentre, {330, 200}, {620, 40}));
    AddLabel(scene, "tmpShot", &heads.transform(), {0.0f, 0.5f}, {70, 0}, {140, 40}, "SHOT", 28.0f, UiBuild::kSteel);
    AddLabel(scene, "tmpPoints", &heads.transform(), kCentre, {0, 0}, {220, 40}, "POINTS", 28.0f, UiBuild::kSteel);
    AddLabel(scene, "tmpResult", &heads.transform(), {1.0f, 0.5f}, {-90, 0}, {160, 40}, "RESULT", 28.0f,
             UiBuild::kSteel);
    // The container has no height, so its top is at y = 170 and the rows grow down from there. The
    // heads, centred at 200 and 40 high, end at 180, which leaves 10 above the first row.
    engine::SceneObject& rows =
        UiBuild::Widget(scene, "tfHitPointContainer", card, UiBuild::At(kCentre, {330, 170}, {620, 0}));
    popup.tfHitPointContainer = rows.transform();
    popup.tfHitPoint = &content.itemResultTemplate;
    popup.rowStart = {0.0f, 0.0f};
    popup.rowStep = {0.0f, -52.0f};

    popup.btnReplay = UiBuild::AddButton(scene, "btnReplay", card, UiBuild::At({0.5f, 0.0f}, {90, 80}, {380, 120}),
                                         "REPLAY", UiBuild::kSteelFace, UiBuild::kInk, 52.0f);
    popup.btnNext = UiBuild::AddButton(scene, "btnNext", card, UiBuild::At({0.5f, 0.0f}, {510, 80}, {380, 120}), "NEXT",
                                       UiBuild::kAmber, UiBuild::kDarkInk, 52.0f);
    // With no clip library both lists stay empty, so code that picks a sound from them has to cope
    // with that.
    if (content.clips != nullptr) {
        popup.ListAudioComplete = {content.clips->Get("win"), content.clips->Get("range_pass")};
        popup.ListAudioFail = {content.clips->Get("lose"), content.clips->Get("range_fail")};
    }
    return popup;
}

// Both steps of the training are laid out at once, with the later parts switched off: the hole,
// step2, the fire button, the completion popup and the stage. The screen then runs the lesson by
// turning them on and moving the gun. The stage is in the world and not under the panel, so it has
// to be shown and hidden separately.
ScreenShootingRangeTutorial& BuildScreenShootingRangeTutorial(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = AddScreenPanel(scene, "ScreenShootingRangeTutorial");
    ScreenShootingRangeTutorial& screen = panel.AddComponent<ScreenShootingRangeTutorial>();
    screen.cvGroup = *panel.GetComponent<engine::CanvasGroup>();
    Transform* root = &panel.transform();
    const engine::SpriteLibrary* sprites = content.sprites;

    AddLabel(scene, "tmpTitle", root, kTop, {0, -110}, {1000, 80}, "RANGE TRAINING", 56.0f, UiBuild::kInk);
    // The target up range, with the hole the shot will leave.
    engine::SceneObject& target =
        UiBuild::Widget(scene, "imgTarget", root, UiBuild::At(kCentre, {360, -150}, {380, 380}));
    engine::Image& face = UiBuild::AddImage(target, Color::White());
    face.sprite = sprites != nullptr ? sprites->Find("range/board") : nullptr;
    face.raycastTarget = false;
    // The hole is a child of the target, so it stays on the same spot of the face if the target
    // moves or is scaled. It is a little off centre, at {6, -4}.
    engine::Image& hole =
        UiBuild::AddDecor(scene, "hole", &target.transform(), UiBuild::At(kCentre, {6, -4}, {26, 26}), Color::White());
    hole.sprite = sprites != nullptr ? sprites->Find("range/hole") : nullptr;
    hole.object().SetActive(false);
    screen.hole = hole.transform();

    // The gun glides in from the left to point at the target; its picture faces right.
    const engine::VectorSprite* demo = content.rangeGuns != nullptr ? content.rangeGuns->TutorialPicture() : nullptr;
    // This has no image; it is just a point for the gun to head for. The gun starts 1200 to the
    // left of it and 60 lower.
    engine::SceneObject& aim = UiBuild::Widget(scene, "tfTarget", root, UiBuild::At(kCentre, {-300, -200}, {10, 10}));
    screen.tfTarget = aim.transform();
    engine::Image& gun = UiBuild::AddDecor(scene, "gun", root, UiBuild::At(kCentre, {-1500, -260}, {960, 480}),
                                           demo != nullptr ? Color::White() : Color::Clear());
    gun.sprite = demo;
    gun.preserveAspect = true;
    screen.gun = gun.transform();

    // Step one: the swipe hint; step two: the pulsing fire button.
    engine::SceneObject& swipe =
        UiBuild::Widget(scene, "tfTmpSwipe", root, UiBuild::At(kCentre, {-300, 160}, {640, 320}));
    engine::Image& hand = UiBuild::AddDecor(scene, "imgSwipe", &swipe.transform(),
                                            UiBuild::At(kCentre, {0, 40}, {320, 200}), Color::White());
    hand.sprite = sprites != nullptr ? sprites->Find("range/swipe") : nullptr;
    AddLabel(scene, "tmpSwipe", &swipe.transform(), kCentre, {0, -110}, {640, 60}, "DRAG ANYWHERE TO AIM", 40.0f,
             UiBuild::kAmber);
    screen.tfTmpSwipe = swipe.transform();
    // step2 holds the hint text but not the fire button, which hangs under the root and has its
    // own off switch. Showing the second step takes both.
    engine::SceneObject& step = UiBuild::Widget(scene, "step2", root, RectLayout::Stretch());
    AddLabel(scene, "tmpTapFire", &step.transform(), kBottomRight, {-700, 210}, {600, 60}, "TAP FIRE TO SHOOT", 44.0f,
             UiBuild::kAmber, engine::TextAlign::Right);
    step.SetActive(false);
    screen.step2 = step.transform();
    engine::Button& fire =
        UiBuild::AddButton(scene, "btnFire", root, UiBuild::At(kBottomRight, {-210, 210}, {280, 280}), "FIRE", kFire,
                           UiBuild::kInk, 60.0f);
    // AddButton sets its own corner radius, so it is replaced here by half the side of 280, which
    // makes the square a disc. The loop covers each Image on the button's object, however many
    // there are.
    for (engine::Image* image : fire.object().GetComponents<engine::Image>()) {
        image->cornerRadius = 140.0f;
    }
    fire.object().SetActive(false);
    screen.btnFire = fire;

    // The way out at any moment, and the completion panel that slides up at the end.
    engine::Button& skip = UiBuild::AddButton(scene, "btnSkip", root, UiBuild::At(kTopLeft, {110, -90}, kCornerButton),
                                              "SKIP", UiBuild::kSteelFace, UiBuild::kInk, 36.0f);
    // Made after the skip and fire buttons, so its scrim lies over them when the popup is on.
    engine::SceneObject& done = UiBuild::Widget(scene, "popupComplete", root, RectLayout::Stretch());
    UiBuild::AddImage(UiBuild::Widget(scene, "imgScrim", &done.transform(), RectLayout::Stretch()), UiBuild::kScrim);
    Transform* card =
        UiBuild::AddCard(scene, &done.transform(), "panelComplete", UiBuild::At(kCentre, {0, 90}, {1100, 560}));
    // The layout gives the card its place for the end of the slide; this then moves it far below
    // the centre, where the slide starts. With a height of 560 its top edge is at about -820.
    // Without this line the card would already be in place when the popup is switched on.
    card->SetLocalPosition({0, -1100, 0});
    AddLabel(scene, "tmpDone", card, kTop, {0, -110}, {1000, 90}, "TRAINING COMPLETE", 72.0f, UiBuild::kAmber);
    AddLabel(scene, "tmpReady", card, kCentre, {0, 20}, {1000, 110},
             "Steady your breath, lead the sway and squeeze.\nTen levels from 10 to 150 metres wait for you.", 36.0f,
             UiBuild::kSteel);
    screen.btnMenu = UiBuild::AddButton(scene, "btnMenu", card, UiBuild::At({0.5f, 0.0f}, {0, 110}, {560, 130}),
                                        "TO THE RANGE", UiBuild::kAmber, UiBuild::kDarkInk, 52.0f);
    // The scrim and the card go off with their parent, while the references to the popup, card and
    // menu button stay usable for the end of the training.
    done.SetActive(false);
    screen.popupComplete = done.transform();
    screen.panelComplete = *card;
    screen.btnSkip = skip;

    // The stage: the range's picture behind, and the confetti over it.
    engine::SceneObject& stage = scene.CreateObject("TutorialStage");
    stage.transform().SetPosition({0, 0, 4});
    engine::SpriteRenderer& backdrop = stage.AddComponent<engine::SpriteRenderer>();
    backdrop.sprite = sprites != nullptr ? sprites->Find("range/backdrop") : nullptr;
    backdrop.sortingLayer = 1;
    backdrop.pixelsPerUnit = 100.0f;
    // Twenty times the scale of the range's confetti, since this stage is not built in the range's
    // small units. Layer 2 and the z of -0.5 both put it in front of the backdrop on layer 1.
    screen.fxConfetti = AddConfetti(scene, &stage.transform(), "fxConfetti", {1.6f, -1.0f, -0.5f}, 2.4f, 2);
    stage.SetActive(false);
    screen.tfStage = stage;

    // Without a clip library the three clips keep their defaults, and the training is built
    // without its sounds.
    if (content.clips != nullptr) {
        screen.fireClip = content.clips->Get("shot_m4a1");
        screen.celebClip = content.clips->Get("range_fanfare");
        screen.clapClip = content.clips->Get("range_clap");
    }
    return screen;
}
