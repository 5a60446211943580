// Lays out the showcase scene and its small controller.
#include "app/ShowcaseScene.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/ClipLibrary.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ScrollList.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "engine/UiRaycaster.h"

namespace app {

using namespace engine;

namespace {

// The range theme.
constexpr Color kCharcoal = Color::FromHex(0x1e2024);
constexpr Color kPanel = Color::FromHex(0x2b2e33);
constexpr Color kSteel = Color::FromHex(0x8a9099);
constexpr Color kAmber = Color::FromHex(0xf0a020);
constexpr Color kRed = Color::FromHex(0xd0342c);
constexpr Color kInk = Color::FromHex(0xe8e8e8);
constexpr Color kDarkInk = Color::FromHex(0x16181b);

// Sets both the number of rows built and the height of the scrolled content, so the two stay in
// step.
constexpr int kRowCount = 12;

// Wires the showcase's buttons once everything exists.
class ShowcaseController : public Component {
public:
    // The builders below fill these references after the controller has been added to its object,
    // so OnCreate, which uses them without checking, must not run until BuildShowcaseScene has
    // filled them all.
    Ref<Button> btnSound;
    Ref<Button> btnBurst;
    Ref<Button> btnPopup;
    Ref<Button> btnClose;
    Ref<Toggle> togMusic;
    Ref<Text> tmpClicks;
    Ref<Text> tmpSelected;
    Ref<CanvasGroup> popupGroup;
    Ref<ParticleSystem> fxEmbers;
    Ref<AudioSource> soundSource;
    Ref<AudioSource> musicSource;
    Ref<Transform> tfStar;
    std::vector<Ref<Button>> rows;
    AudioClip clickClip;
    AudioClip burstClip;
    int clicks = 0;

    void OnCreate() override {
        btnSound->AddListener([this] {
            ++clicks;
            tmpClicks->text = "Clicks: " + std::to_string(clicks);
            soundSource->PlayOneShot(clickClip);
        });
        btnBurst->AddListener([this] {
            fxEmbers->Emit(40);
            soundSource->PlayOneShot(burstClip);
        });
        btnPopup->AddListener([this] {
            // Input is blocked before the fade begins, so a click during its 0.2 seconds does not
            // reach the screen underneath.
            popupGroup->blocksRaycasts = true;
            popupGroup->Fade(1.0f, 0.2f);
        });
        btnClose->AddListener([this] {
            popupGroup->blocksRaycasts = false;
            popupGroup->SetAlpha(0.0f);
        });
        togMusic->AddListener([this](bool on) {
            if (on) {
                musicSource->Play();
            } else {
                musicSource->Stop();
            }
        });
        // The index is captured by value, so each row keeps its own number: the listener of
        // rows[0] writes "Selected row 1".
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i]->AddListener([this, i] { tmpSelected->text = "Selected row " + std::to_string(i + 1); });
        }
    }

    // The star turns -360 degrees in 6 seconds, 60 a second. A full turn ends in the orientation
    // it started from, which is why the tween needs Beyond360 to move at all, and the linear ease
    // keeps the speed even where one loop meets the next.
    void OnStart() override {
        // A slow endless spin shows that world sprites turn smoothly through the camera.
        runtime().tweens().RotateLocalEuler(*tfStar, {0, 0, -360}, 6.0f, RotateMode::Beyond360,
                                            {.ease = Ease::Linear, .loops = -1});
        // Matches the toggle, which BuildScreen sets to on without notifying listeners; the music
        // therefore has to be started here.
        musicSource->Play();
    }
};

// The base of every UI object in the scene: it gets its RectTransform first, and the callers add
// graphics and controls to the object returned.
SceneObject& Widget(Scene& scene, const std::string& name, Transform* parent, const RectLayout& layout) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.AddComponent<RectTransform>(layout);
    return o;
}

// A point-anchored rectangle: anchor (fractions of the parent), centre offset and size.
RectLayout At(Vector2 anchor, Vector2 position, Vector2 size) {
    RectLayout l;
    // Equal anchors collapse to a point, so sizeDelta is the full size rather than an amount added
    // to the parent's. With y pointing up, anchor {0.5, 1} and position {0, -70} put the centre 70
    // below the middle of the parent's top edge.
    l.anchorMin = anchor;
    l.anchorMax = anchor;
    l.anchoredPosition = position;
    l.sizeDelta = size;
    return l;
}

Image& AddImage(SceneObject& o, Color color, const VectorSprite* sprite = nullptr, float radius = 0.0f) {
    Image& image = o.AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    image.cornerRadius = radius;
    return image;
}

Text& AddText(Scene& scene, const std::string& name, Transform* parent, const RectLayout& layout,
              const std::string& value, float size, Color color, TextAlign align = TextAlign::Center) {
    SceneObject& o = Widget(scene, name, parent, layout);
    Text& text = o.AddComponent<Text>();
    text.text = value;
    text.fontSize = size;
    text.color = color;
    text.alignment = align;
    return text;
}

// The image is made before the button because the button takes it as its target graphic. The label
// is a child stretched over the whole button, so it follows whatever layout is passed in.
Button& AddButton(Scene& scene, const std::string& name, Transform* parent, const RectLayout& layout,
                  const std::string& label, Color fill, Color ink) {
    SceneObject& o = Widget(scene, name, parent, layout);
    Image& image = AddImage(o, fill, nullptr, 18.0f);
    Button& button = o.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    AddText(scene, "tmpLabel", &o.transform(), RectLayout::Stretch(), label, 36.0f, ink);
    return button;
}

SceneObject& AddPanel(Scene& scene, const std::string& name, UiLayer layer) {
    SceneObject& o = Widget(scene, name, nullptr, RectLayout::Stretch());
    o.AddComponent<Panel>(layer);
    o.AddComponent<UiRaycaster>();
    o.AddComponent<CanvasGroup>();
    return o;
}

void BuildWorld(Scene& scene, const ShowcaseAssets& assets, ShowcaseController& controller) {
    SceneObject& cameraObject = scene.CreateObject("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    // A half height of 5.4 shows 10.8 world units, the 1080 of the backdrop at 100 a unit. The
    // camera stands at z -10 and the star and crosshair at z 0, a distance of 10 that falls
    // between the planes at 0.3 and 100.
    camera.SetOrthographic(5.4f, 0.3f, 100.0f);
    camera.SetMain(true);

    // The backdrop fills the camera's view exactly: 1920x1080 sprite units at 100 a world unit.
    SceneObject& backdrop = scene.CreateObject("Backdrop");
    SpriteRenderer& backdropRenderer = backdrop.AddComponent<SpriteRenderer>();
    backdropRenderer.sprite = assets.sprites->Find("backdrop");
    backdropRenderer.sortingLayer = -1;

    SceneObject& star = scene.CreateObject("Star");
    star.transform().SetPosition({1.7f, -2.3f, 0});
    star.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
    SpriteRenderer& starRenderer = star.AddComponent<SpriteRenderer>();
    starRenderer.sprite = assets.sprites->Find("star");
    starRenderer.color = Color::White();
    controller.tfStar = star.transform();

    SceneObject& crosshair = scene.CreateObject("Crosshair");
    crosshair.transform().SetPosition({3.0f, 1.6f, 0});
    crosshair.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    SpriteRenderer& crosshairRenderer = crosshair.AddComponent<SpriteRenderer>();
    crosshairRenderer.sprite = assets.sprites->Find("crosshair");
    // The crosshair and the star share z 0, so depth cannot order them. The sorting layers do: -1
    // for the backdrop, 1 here and 2 for the embers.
    crosshairRenderer.sortingLayer = 1;

    SceneObject& embers = scene.CreateObject("fxEmbers", &crosshair.transform());
    ParticleSystem& fx = embers.AddComponent<ParticleSystem>();
    // At 18 a second and at most 1.6 seconds each, the steady stream keeps about 29 particles
    // alive. The limit of 160 leaves room for three overlapping bursts of 40 from btnBurst: 29 +
    // 120 = 149.
    fx.maxParticles = 160;
    fx.rateOverTime = 18.0f;
    fx.loop = true;
    fx.playOnStart = true;
    fx.lifetimeMin = 0.8f;
    fx.lifetimeMax = 1.6f;
    fx.speedMin = 0.8f;
    fx.speedMax = 2.2f;
    fx.spreadAngle = 40.0f;
    fx.sizeMin = 0.08f;
    fx.sizeMax = 0.18f;
    fx.startColors = {kAmber, kRed, Color::FromHex(0xffd27a)};
    fx.sizeEnd = 0.3f;
    fx.gravity = {0, -1.5f, 0};
    fx.sortingLayer = 2;
    controller.fxEmbers = fx;
}

void BuildScreen(Scene& scene, const ShowcaseAssets& assets, ShowcaseController& controller) {
    SceneObject& screen = AddPanel(scene, "ShowcaseScreen", UiLayer::Screens);
    Transform* root = &screen.transform();

    AddText(scene, "tmpTitle", root, At({0.5f, 1.0f}, {0, -70}, {1600, 90}), "Armory engine showcase", 64.0f, kInk);

    // Left column: buttons, a toggle and a counter.
    // A steel rim under a charcoal card: an outlined rounded panel from two plain rectangles.
    SceneObject& column = Widget(scene, "imgColumn", root, At({0.0f, 0.5f}, {330, -40}, {560, 820}));
    AddImage(column, kSteel.WithAlpha(0.6f), nullptr, 34.0f);
    // The fill is 12 smaller each way, which leaves a rim of 6 on every side. Its radius is 6
    // smaller too, so the rim keeps its width round the corners.
    AddImage(Widget(scene, "imgColumnFill", &column.transform(), At({0.5f, 0.5f}, {0, 0}, {548, 808})), kCharcoal,
             nullptr, 28.0f);
    Transform* col = &column.transform();
    controller.btnSound =
        AddButton(scene, "btnSound", col, At({0.5f, 1.0f}, {0, -110}, {440, 110}), "Play sound", kAmber, kDarkInk);
    controller.btnBurst =
        AddButton(scene, "btnBurst", col, At({0.5f, 1.0f}, {0, -250}, {440, 110}), "Burst", kSteel, kDarkInk);
    controller.btnPopup =
        AddButton(scene, "btnPopup", col, At({0.5f, 1.0f}, {0, -390}, {440, 110}), "Open popup", kSteel, kDarkInk);
    controller.tmpClicks =
        AddText(scene, "tmpClicks", col, At({0.5f, 1.0f}, {0, -500}, {440, 60}), "Clicks: 0", 40.0f, kInk);

    SceneObject& toggleObject = Widget(scene, "togMusic", col, At({0.5f, 1.0f}, {0, -620}, {440, 110}));
    Image& toggleBox = AddImage(toggleObject, kPanel, nullptr, 18.0f);
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    toggle.SetTargetGraphic(&toggleBox);
    SceneObject& check = Widget(scene, "imgCheck", &toggleObject.transform(), At({0.0f, 0.5f}, {60, 0}, {56, 56}));
    Image& checkmark = AddImage(check, kAmber, nullptr, 12.0f);
    // Leaves the toggle's own box to receive the pointer where the mark covers it.
    checkmark.raycastTarget = false;
    toggle.checkmark = checkmark;
    // Shows the mark to match the music that OnStart begins, without calling listeners.
    toggle.SetIsOnWithoutNotify(true);
    AddText(scene, "tmpLabel", &toggleObject.transform(), At({0.0f, 0.5f}, {260, 0}, {300, 80}), "Music", 40.0f, kInk,
            TextAlign::Left);
    controller.togMusic = toggle;

    // Middle: pictures of every kind of shape, text alignments and an alpha overlay.
    SceneObject& badge = Widget(scene, "imgBadge", root, At({0.5f, 0.5f}, {-120, 170}, {300, 300}));
    AddImage(badge, Color::White(), assets.sprites->Find("badge")).preserveAspect = true;
    AddText(scene, "tmpLeft", root, At({0.5f, 0.5f}, {-120, -40}, {420, 56}), "Left aligned", 32.0f, kInk,
            TextAlign::Left);
    AddText(scene, "tmpCenter", root, At({0.5f, 0.5f}, {-120, -100}, {420, 56}), "Centred", 32.0f, kAmber);
    AddText(scene, "tmpRight", root, At({0.5f, 0.5f}, {-120, -160}, {420, 56}), "Right aligned", 32.0f, kInk,
            TextAlign::Right);
    // Placed to overlap the upper right of the badge: this spans x -150 to 110 and y 180 to 340,
    // the badge x -270 to 30 and y 20 to 320, so the blend shows both on the picture and beside
    // it.
    SceneObject& overlay = Widget(scene, "imgOverlay", root, At({0.5f, 0.5f}, {-20, 260}, {260, 160}));
    AddImage(overlay, kRed.WithAlpha(0.5f), nullptr, 24.0f).raycastTarget = false;

    // Right: a scrolling list of rows.
    SceneObject& list = Widget(scene, "scrollRows", root, At({1.0f, 0.5f}, {-300, -60}, {460, 700}));
    AddImage(list, kPanel, nullptr, 20.0f);
    // The content is taller than the list, so rows outside the list's rectangle would otherwise be
    // drawn over the rest of the screen.
    list.GetComponent<RectTransform>()->SetClipsChildren(true);
    ScrollList& scroll = list.AddComponent<ScrollList>();
    RectLayout contentLayout;
    // Anchored along the list's top edge with the pivot there too, so the content hangs down from
    // the top and takes the list's width. Its height is 20 + 120 * 12 = 1460 against 700 visible,
    // which leaves 760 to scroll.
    contentLayout.anchorMin = {0.0f, 1.0f};
    contentLayout.anchorMax = {1.0f, 1.0f};
    contentLayout.pivot = {0.5f, 1.0f};
    contentLayout.sizeDelta = {0.0f, 20.0f + 120.0f * kRowCount};
    SceneObject& content = Widget(scene, "content", &list.transform(), contentLayout);
    scroll.viewport = *list.GetComponent<RectTransform>();
    scroll.content = *content.GetComponent<RectTransform>();
    for (int i = 0; i < kRowCount; ++i) {
        // Rows are 104 tall at a step of 120, so 16 apart. Row 1 is centred 80 below the top; row
        // 12, centred at 1400, ends at 1452, inside the 1460.
        Button& row = AddButton(scene, "ItemRow_" + std::to_string(i + 1), &content.transform(),
                                At({0.5f, 1.0f}, {0, -80.0f - 120.0f * static_cast<float>(i)}, {420, 104}),
                                "Row " + std::to_string(i + 1), i % 2 == 0 ? kSteel : kSteel.WithAlpha(0.8f), kDarkInk);
        controller.rows.push_back(row);
    }
    controller.tmpSelected =
        AddText(scene, "tmpSelected", root, At({1.0f, 0.0f}, {-300, 70}, {520, 60}), "Nothing selected", 36.0f, kInk);
}

void BuildPopup(Scene& scene, ShowcaseController& controller) {
    SceneObject& popup = AddPanel(scene, "ShowcasePopup", UiLayer::Popups);
    CanvasGroup& group = *popup.GetComponent<CanvasGroup>();
    // Starts hidden, in the state btnClose sets. Both settings are needed: at alpha 0 alone the
    // unseen popup could still take the clicks meant for the screen.
    group.SetAlpha(0.0f);
    group.blocksRaycasts = false;
    controller.popupGroup = group;
    Transform* root = &popup.transform();
    AddImage(Widget(scene, "imgDim", root, RectLayout::Stretch()), Color::Black().WithAlpha(0.6f));
    SceneObject& card = Widget(scene, "imgCard", root, At({0.5f, 0.5f}, {0, 0}, {820, 480}));
    AddImage(card, kPanel, nullptr, 28.0f);
    AddText(scene, "tmpMessage", &card.transform(), At({0.5f, 1.0f}, {0, -120}, {720, 120}), "A popup over the screen",
            44.0f, kInk);
    controller.btnClose = AddButton(scene, "btnClose", &card.transform(), At({0.5f, 0.0f}, {0, 110}, {360, 110}),
                                    "Close", kAmber, kDarkInk);
}

}  // namespace

// Expects both pointers in assets to be set, since they are used unchecked. The controller is made
// first because each builder stores its objects in it.
void BuildShowcaseScene(Scene& scene, const ShowcaseAssets& assets) {
    SceneObject& root = scene.CreateObject("Showcase");
    ShowcaseController& controller = root.AddComponent<ShowcaseController>();
    AudioSource& sound = root.AddComponent<AudioSource>();
    // A second source for the music, so that togMusic can stop it without cutting off the effects.
    AudioSource& music = root.AddComponent<AudioSource>();
    music.SetClip(assets.clips->Get("music_loop"));
    music.SetLoop(true);
    music.SetVolume(0.5f);
    controller.soundSource = sound;
    controller.musicSource = music;
    controller.clickClip = assets.clips->Get("click");
    controller.burstClip = assets.clips->Get("shot_pistol");

    BuildWorld(scene, assets, controller);
    BuildScreen(scene, assets, controller);
    BuildPopup(scene, controller);
}

}  // namespace app
