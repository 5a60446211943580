// Lays out the loading scene, which carries the managers that live across scene loads, and the
// Home scene.
#include "game/scenes/HomeScene.h"

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/GDPRManager.h"
#include "game/ads/GoogleMobileAdsManager.h"
#include "game/ads/PopupAdBreak.h"
#include "game/ads/PopupNointernet.h"
#include "game/core/Catalogue.h"
#include "game/core/DataCurrency.h"
#include "game/core/DataLevel.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GameManager.h"
#include "game/core/KeyboardShortcuts.h"
#include "game/core/Master.h"
#include "game/core/ScreenMenu.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolManager.h"
#include "game/guns/FlashManager.h"
#include "game/guns/InputManager.h"
#include "game/modes/range/PlayerMovement.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/scenes/AdPopupsLayout.h"
#include "game/scenes/CorePopupsLayout.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LoadingLayout.h"
#include "game/scenes/MenuLayout.h"
#include "game/scenes/RangeLayout.h"
#include "game/scenes/RateUsLayout.h"
#include "game/scenes/SelectGunLayout.h"
#include "game/scenes/SimulatorLayout.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookMgr.h"
#include "game/services/FirebaseManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/RemoteConfigControl.h"

namespace {

// The least game time between two unasked gun-unlock offers.
constexpr float kOfferInterval = 90.0f;

// Makes the main camera and the zoom camera, stores the zoom one in the GameManager and returns
// the main one, which the range mode needs. The GameManager therefore has to exist before this
// runs, and the range mode can be built only after it.
engine::Camera& BuildCameras(engine::Scene& scene, GameManager& gameManager) {
    engine::SceneObject& mainCamera = scene.CreateObject("Main Camera");
    mainCamera.transform().SetPosition({0, 0, -10});
    engine::Camera& camera = mainCamera.AddComponent<engine::Camera>();
    camera.SetOrthographic(5.4f, 0.3f, 1000.0f);
    camera.SetMain(true);

    // The range's scope looks through this one; it draws nothing until a scope is up.
    engine::SceneObject& zoomCamera = scene.CreateObject("Zoom Camera");
    // Switched off before the camera component is added, so the second camera is not active at any
    // point of the build.
    zoomCamera.SetActive(false);
    engine::Camera& zoom = zoomCamera.AddComponent<engine::Camera>();
    zoom.SetPerspective(20.0f, 0.3f, 1000.0f);
    // Over the main camera's picture, and of the range only: no gun, aim mark or overlay.
    zoom.SetDepth(1.0f);
    // Only the layers in this mask reach the zoom picture, so an object that should be seen
    // through the scope has to be on one of them.
    zoom.SetLayerMask(kRangeLayerMask);
    gameManager.cameraZoom = zoom;
    return camera;
}

// Puts the manager and the three saved-data components on one object, then lists the components in
// the manager. A new kind of game data has to be added to that list too, as adding the component
// alone does not enter it.
void BuildData(engine::Scene& scene, GameContent& content) {
    engine::SceneObject& object = scene.CreateObject("DataManager");
    DataManager& dataManager = object.AddComponent<DataManager>();
    DataUser& user = object.AddComponent<DataUser>();
    user.isCheat = false;
    dataManager.gameDatasList = {engine::Ref<GameData>(user),
                                 engine::Ref<GameData>(object.AddComponent<DataCurrency>()),
                                 engine::Ref<GameData>(object.AddComponent<DataLevel>())};
    // These point into the catalogue, which is dereferenced unchecked: it must be set and must
    // live as long as the manager uses it.
    dataManager.assetsList = {&content.catalogue->Guns(), &content.catalogue->ShootingRange()};
}

void BuildServices(engine::Scene& scene, GameContent& content) {
    scene.CreateObject("Master").AddComponent<Master>();

    engine::SceneObject& audioObject = scene.CreateObject("AudioManager");
    AudioManager& audio = audioObject.AddComponent<AudioManager>();
    // The manager gets addresses inside content, not its own assets. As it lives across scene
    // loads, content has to stay in place for as long as the manager does, not just for this
    // scene. The same holds for the pool asset below.
    audio.audioAsset = &content.audioAsset;
    audio.audioPrefab = &content.audioPrefab;
    // Music has a source of its own on the manager's object, apart from the sources made from
    // audioPrefab.
    audio.musicSource = audioObject.AddComponent<engine::AudioSource>();

    engine::SceneObject& poolObject = scene.CreateObject("PoolManager");
    PoolManager& pools = poolObject.AddComponent<PoolManager>();
    pools.poolAsset = &content.poolAsset;
    // Both pools are children of the manager's object, so they are found under it in the scene and
    // belong to its part of the tree.
    pools.poolDestroy = scene.CreateObject("poolDestroy", &poolObject.transform()).AddComponent<engine::ObjectPool>();
    pools.poolDontDestroy =
        scene.CreateObject("poolDontDestroy", &poolObject.transform()).AddComponent<engine::ObjectPool>();

    scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
    scene.CreateObject("FacebookMgr").AddComponent<FacebookMgr>();
    NotificationManager& notifications = scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();
    notifications.data = content.notificationConfig;
    notifications.contents = content.notificationBodies;
}

// The three ad managers and the consent form, and the hooks that tie the mediation manager to
// the others and to its ad-break popup.
void BuildAds(engine::Scene& scene, const GameContent& content) {
    AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.settings = content.adSettings;
    // The hooks look the other managers up at the moment of the call instead of capturing them.
    // They are set while the loading scene is built, when Home's UIManager does not exist yet, and
    // a captured pointer could also go stale after a scene change. With no UIManager the call does
    // nothing.
    ads.showAdBreak = [] {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowPopup<PopupAdBreak>();
        }
    };
    ads.hideAdBreak = [] {
        if (UIManager* ui = UIManager::Instance()) {
            ui->HidePopup<PopupAdBreak>();
        }
    };
    // The callback must not get lost, because the ad flow goes on from it. With a fallback manager
    // it is moved into the request; without one it is called at once, as if the ad were over. An
    // empty callback is left uncalled.
    ads.showFallbackInterstitial = [](AdsManager::Action done) {
        if (GoogleMobileAdsManager* fallback = GoogleMobileAdsManager::instance) {
            fallback->ShowInterstitialAd(std::move(done));
        } else if (done) {
            done();
        }
    };
    // This hook writes the flag directly with the value given, while the next one leaves the
    // change to the app-open manager's own SetCanShowAOA. Both do nothing when that manager is
    // absent.
    ads.setCanShowAOA = [](bool can) {
        if (AppOpenAdManager* appOpen = AppOpenAdManager::instance) {
            appOpen->canShowAOA = can;
        }
    };
    ads.restartAppOpenReenable = [] {
        if (AppOpenAdManager* appOpen = AppOpenAdManager::instance) {
            appOpen->SetCanShowAOA();
        }
    };

    AppOpenAdManager& appOpen = scene.CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
    appOpen.adUnitId = content.adSettings.appOpenUnitId;
    GoogleMobileAdsManager& fallback =
        scene.CreateObject("GoogleMobileAdsManager").AddComponent<GoogleMobileAdsManager>();
    fallback.adUnitId = content.adSettings.fallbackInterstitialUnitId;
    fallback.requestKeyword = content.adSettings.requestKeyword;
    scene.CreateObject("GDPRManager").AddComponent<GDPRManager>();
}

// The panels a key works through, as the Home scene wires them.
struct ShortcutTargets {
    // BuildHomeScene fills this struct by position, so a new panel has to go to the same place
    // here and in that list. The pointers are dereferenced without a check in
    // BuildKeyboardShortcuts, so each one must be set.
    ScreenNormalModeSelectGun* list = nullptr;
    ScreenNormalModeSimulator* simulator = nullptr;
    PopupShootingComplete* shootingComplete = nullptr;
    PopupSetting* settings = nullptr;
    PopupUnlockGun* unlockGun = nullptr;
    PopupLockMasterMode* lockMasterMode = nullptr;
    PopupUnlockMasterMode* unlockMasterMode = nullptr;
    ScreenShootingRangeSelectGun* rangeGuns = nullptr;
    ScreenShootingRangeSelectLevel* rangeLevels = nullptr;
    ScreenShootingRangeGameplay* rangeGameplay = nullptr;
    PopupResult* rangeResult = nullptr;
    ScreenShootingRangeTutorial* rangeTutorial = nullptr;
};

// Keyboard and gamepad: Space or the right trigger fire (held), R the magazine, F the slide, L
// the lock; Backspace or B the shown back or close button of the panel on top; in the gun list
// the arrows or the D-pad step through the unlocked rows and Enter or A plays. Escape stays the
// back key every panel is asked about. In the range the arrows or the left stick aim (held) and
// Space or the right trigger fire; the arrows or the D-pad step through the gun carousel and the
// playable levels, and Enter or A fires the carousel's gun, plays the selected level and takes
// the result's Next (else Replay).
void BuildKeyboardShortcuts(engine::Scene& scene, const ShortcutTargets& on) {
    // Space, Enter, the arrows and their gamepad partners are bound several times, once for each
    // panel that uses them. What ties a binding to its panel is the button, list or object passed
    // with it, so a new binding for a shared key needs one as well.
    KeyboardShortcuts& keys = scene.CreateObject("KeyboardShortcuts").AddComponent<KeyboardShortcuts>();
    ScreenNormalModeSimulator& simulator = *on.simulator;
    keys.BindHold({"space", "gamepad_rt"}, simulator.btnShoot);
    keys.BindClick({"r"}, simulator.btnReload);
    keys.BindClick({"f"}, simulator.btnReloadPart);
    keys.BindClick({"l"}, simulator.btnLock);
    // Close buttons before back buttons: a popup's close lies over the screen's back.
    keys.BindFirstReachable(
        {"backspace", "gamepad_b"},
        {on.settings->btnClose, on.unlockGun->btnClose, on.unlockGun->btnCompleteOk, on.lockMasterMode->btnClose,
         on.unlockMasterMode->btnClose, on.shootingComplete->btnOk, simulator.btnCloseTutorial, simulator.btnBack,
         on.list->btnBack, on.rangeGameplay->btnBack, on.rangeLevels->btnBack, on.rangeGuns->btnBack});
    // Lambdas kept by the bindings capture the panel, not the targets struct: that struct is a
    // temporary of the caller and is gone once this function returns.
    ScreenNormalModeSelectGun* list = on.list;
    // Asked at each key press, since the next unlocked row depends on the selection and the locks
    // at that time. It gives null when there is no such row or the row has no button.
    const auto rowButton = [list](int delta) -> engine::Button* {
        ItemGun* row = list->NextUnlocked(delta);
        return row != nullptr ? row->btnSelect.Get() : nullptr;
    };
    // The rows' list is their content's parent, the viewport that clips them.
    engine::RectTransform* viewport = nullptr;
    // If the list has no content or the content has no parent, viewport stays null and the
    // bindings below are made without one.
    if (engine::RectTransform* rows = list->content.Get()) {
        if (engine::Transform* parent = rows->transform().Parent()) {
            viewport = parent->object().GetComponent<engine::RectTransform>();
        }
    }
    // Both axes step through the one list: up and left go back by one, down and right go forward
    // by one.
    keys.BindStep({"up", "left", "gamepad_up", "gamepad_left"}, -1, rowButton, viewport);
    keys.BindStep({"down", "right", "gamepad_down", "gamepad_right"}, 1, rowButton, viewport);
    keys.BindClick({"enter", "gamepad_a"}, list->btnPlay);

    ScreenShootingRangeGameplay& gameplay = *on.rangeGameplay;
    keys.BindHold({"space", "gamepad_rt"}, gameplay.btnFire);
    // The range's player is fetched anew for each call because it may not exist when the keys are
    // bound. The screen itself is captured by reference, so it has to live as long as the binding.
    const auto aim = [&gameplay](engine::Vector2 way) {
        if (PlayerShootingRangeController* shooter = gameplay.Player()) {
            // Both tests are needed: the movement reference can be empty, and a shooter that
            // exists may be switched off, itself or through a parent. In either case the keys do
            // not move the aim.
            if (PlayerMovement* movement = shooter->playerMovement.Get();
                movement != nullptr && shooter->object().ActiveInHierarchy()) {
                movement->Drag(way);
            }
        }
    };
    // Each key gives a unit direction with y pointing up, so "up" is {0, 1}. The gameplay screen's
    // object goes along to tie these keys to that screen, as the arrows also serve the lists and
    // the carousel.
    keys.BindDrag({{"left", {-1, 0}},
                   {"right", {1, 0}},
                   {"up", {0, 1}},
                   {"down", {0, -1}},
                   {"gamepad_stick_left", {-1, 0}},
                   {"gamepad_stick_right", {1, 0}},
                   {"gamepad_stick_up", {0, 1}},
                   {"gamepad_stick_down", {0, -1}}},
                  aim, engine::Ref<engine::SceneObject>(gameplay.object()));
    // The carousel takes only left and right. Up and down, which step through the two lists as
    // well, have no meaning here.
    ScreenShootingRangeSelectGun& carousel = *on.rangeGuns;
    keys.BindClick({"left", "gamepad_left"}, carousel.btnPrev);
    keys.BindClick({"right", "gamepad_right"}, carousel.btnNext);
    keys.BindClick({"enter", "gamepad_a"}, carousel.btnFire);
    ScreenShootingRangeSelectLevel* levels = on.rangeLevels;
    engine::RectTransform* levelList = nullptr;
    // The level list's viewport is found as the gun list's is, from the parent of its content, and
    // can stay null in the same way.
    if (engine::RectTransform* rows = levels->tfContent.Get()) {
        if (engine::Transform* parent = rows->transform().Parent()) {
            levelList = parent->object().GetComponent<engine::RectTransform>();
        }
    }
    // Moving in the level list only shifts the focus and presses nothing, unlike the gun list,
    // where a step yields the row's button. Playing the level is left to Enter or A below.
    keys.BindMove(
        {"up", "left", "gamepad_up", "gamepad_left"}, [levels] { levels->MoveFocus(-1); }, levelList);
    keys.BindMove(
        {"down", "right", "gamepad_down", "gamepad_right"}, [levels] { levels->MoveFocus(1); }, levelList);
    // A step of 0 is used for its callback: the button to press is looked up when the key goes
    // down, as the focused level changes. The lambda ignores the number.
    keys.BindStep(
        {"enter", "gamepad_a"}, 0, [levels](int) { return levels->FocusedButton(); }, levelList);
    // Order matters: Next comes first, so Replay gets the key only when Next cannot be reached.
    keys.BindFirstReachable({"enter", "gamepad_a"}, {on.rangeResult->btnNext, on.rangeResult->btnReplay});
    // A click, not a hold as in the gameplay screen: the tutorial's fire button takes one press at
    // a time. Enter and A are shared with the tutorial's menu button, Space and the right trigger
    // are not.
    keys.BindClick({"space", "enter", "gamepad_rt", "gamepad_a"}, on.rangeTutorial->btnFire);
    keys.BindClick({"enter", "gamepad_a"}, on.rangeTutorial->btnMenu);
    // The text lines that name the shortcuts are handed over as objects. A screen built without
    // such a line has an empty reference and is skipped.
    for (engine::Text* line : {simulator.tmpShortcuts.Get(), gameplay.tmpShortcuts.Get()}) {
        if (line != nullptr) {
            keys.hintLines.emplace_back(line->object());
        }
    }
}

}  // namespace

// Home does not call this itself. Whoever builds Home without the loading scene before it has to
// call this, or the audio, pool, service and ad managers are absent.
void BuildSurvivingManagers(engine::Scene& scene, GameContent& content) {
    BuildServices(scene, content);
    BuildAds(scene, content);
}

// The managers are made before the loading screen, so they are already in the scene when the
// screen that leads on to Home is added.
void BuildLoadingScene(engine::Scene& scene, GameContent& content) {
    BuildSurvivingManagers(scene, content);
    BuildLoadingScreen(scene);
}

// The order follows what each part needs: the GameManager before the cameras, as it receives the
// zoom camera; the main camera before the range mode; all panels before the UI manager's lists and
// the key bindings, which take references to them.
void BuildHomeScene(engine::Scene& scene, GameContent& content) {
    BuildData(scene, content);

    GameManager& gameManager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    engine::Camera& mainCamera = BuildCameras(scene, gameManager);
    scene.CreateObject("InputManager").AddComponent<InputManager>();
    scene.CreateObject("FlashManager").AddComponent<FlashManager>();
    gameManager.simulator = BuildSimulatorMode(scene, content);
    gameManager.shootingRange = BuildShootingRangeMode(scene, content, mainCamera);

    UIManager& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
    // Despite its name, this field is given a fixed interval of 90 seconds, not the time of a
    // frame.
    ui.deltaTime = kOfferInterval;
    ScreenMenu& menu = BuildScreenMenu(scene);
    ScreenNormalModeSelectGun& list = BuildScreenNormalModeSelectGun(scene, content);
    ScreenNormalModeSimulator& simulatorScreen = BuildScreenNormalModeSimulator(scene, content);
    ScreenShootingRangeSelectGun& rangeGuns = BuildScreenShootingRangeSelectGun(scene, content);
    ScreenShootingRangeSelectLevel& rangeLevels = BuildScreenShootingRangeSelectLevel(scene, content);
    ScreenShootingRangeGameplay& rangeGameplay = BuildScreenShootingRangeGameplay(scene, content);
    ScreenShootingRangeTutorial& rangeTutorial = BuildScreenShootingRangeTutorial(scene, content);
    // Building a screen does not enter it here, so a new one must be added to this list as well.
    // The casts turn each panel into its base type, which the references are made of.
    ui.arrScreens = {engine::Ref<ScreenBase>(static_cast<ScreenBase&>(menu)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(list)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(simulatorScreen)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(rangeGuns)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(rangeLevels)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(rangeGameplay)),
                     engine::Ref<ScreenBase>(static_cast<ScreenBase&>(rangeTutorial))};
    // Popups draw in the order they are made, the last on top (the ad break and the no-internet
    // cover have their own higher places).
    PopupAdBreak& adBreak = BuildPopupAdBreak(scene);
    // From here the order of the calls sets the stacking: settings, made last, lies over the
    // result and the unlock popups. Moving a call changes what covers what.
    PopupShootingComplete& shootingComplete = BuildPopupShootingComplete(scene);
    PopupResult& rangeResult = BuildPopupResult(scene, content);
    PopupUnlockGun& unlockGun = BuildPopupUnlockGun(scene);
    PopupUnlockMasterMode& unlockMasterMode = BuildPopupUnlockMasterMode(scene);
    PopupLockMasterMode& lockMasterMode = BuildPopupLockMasterMode(scene);
    RateUs& rateUs = BuildRateUs(scene, content);
    PopupSetting& settings = BuildPopupSetting(scene);
    // Holds the same popups in the order they were made. The order in this list is not what stacks
    // them; the order of the build calls is.
    ui.arrPopups = {engine::Ref<PopupBase>(static_cast<PopupBase&>(adBreak)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(shootingComplete)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(rangeResult)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(unlockGun)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(unlockMasterMode)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(lockMasterMode)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(rateUs)),
                    engine::Ref<PopupBase>(static_cast<PopupBase&>(settings))};
    // The no-internet cover watches the network itself; it is no popup of the UI manager's.
    BuildPopupNointernet(scene);
    // Comes last because the bindings read buttons and contents of finished panels. The menu, the
    // ad break and the rating popup are not passed, so no key is bound to their buttons here.
    BuildKeyboardShortcuts(
        scene, {&list, &simulatorScreen, &shootingComplete, &settings, &unlockGun, &lockMasterMode, &unlockMasterMode,
                &rangeGuns, &rangeLevels, &rangeGameplay, &rangeResult, &rangeTutorial});
}
