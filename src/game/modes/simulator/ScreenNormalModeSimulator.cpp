// The simulator screen's buttons, tutorial and hint.
#include "game/modes/simulator/ScreenNormalModeSimulator.h"

#include <array>
#include <charconv>

#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/core/UIManager.h"
#include "game/framework/AudioManager.h"
#include "game/guns/FlashManager.h"
#include "game/guns/InputManager.h"
#include "game/services/AnalyticsManager.h"

#include "game/core/GameManager.h"
#include "game/modes/simulator/SimulatorMode.h"

#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/core/PopupSetting.h"

namespace {

// Connects the simulator's buttons to the gun on screen and runs the tutorial and the idle hint.
// SimulatorMode calls SetGunbase and then OnShow, which fills in the gun's name, bullets and
// tutorial picture and either starts the hint countdown or, on a first visit, opens the tutorial
// with input paused. Listeners are attached once in OnInit and find the gun through gunBase at
// each press. Tutorial, back and hide actions go through an interstitial request, so their work
// sits in callbacks. Panels that cover the gun deactivate it and turn it on again when they close.
constexpr float kHintSeconds = 7.0f;
constexpr double kTutorialTouchPause = 2.0;  // real seconds the first tutorial keeps touches off

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(AudioType::CLICK);
    }
}

// The tutorial funnel's checkpoint, when the player is at that step.
void CheckPoint(int atStep, const char* eventName, int nextStep) {
    // The step must match exactly, so an action logs only when its turn has come. The handling
    // steps run 5 magazine, 6 lock, 7 reload part, 8 shoot; firing while the player is still at
    // step 5 logs nothing.
    if (AnalyticsManager* analytics = AnalyticsManager::instance;
        analytics != nullptr && analytics->CurrentStep() == atStep) {
        analytics->LogEventCheckPoint(eventName, nextStep);
    }
}

// Through an interstitial request for the placement; at once when there is no ad manager.
void ThroughInterstitial(const char* placement, std::function<void()> done) {
    // The callback is moved into the ad manager, which then decides when it runs. Without a
    // manager it runs here, and the check for an empty one matters because calling an empty
    // std::function throws.
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowAdUnit(std::move(done), placement);
    } else if (done) {
        done();
    }
}

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (engine::Button* b = button.Get()) {
        b->AddListener(std::move(listener));
    }
}

// Works for any component that has an object(), and switches that whole scene object, not just the
// component. Widgets that are not assigned are passed over.
template <typename T>
void SetActive(const engine::Ref<T>& widget, bool active) {
    if (T* w = widget.Get()) {
        w->object().SetActive(active);
    }
}

}  // namespace

void ScreenNormalModeSimulator::OnInit() {
    ScreenBase::OnInit();
    isHideUI = true;
    Subscribe();
    SetActive(panelTutorial, false);
}

// Must run only once per screen, since each call would add another set of listeners. None of them
// captures a gun: SpawnGun replaces the gun while these listeners stay, so each one asks gunBase
// for the current gun when it fires.
void ScreenNormalModeSimulator::Subscribe() {
    if (ButtonCustom* shoot = btnShoot.Get()) {
        shoot->onClick.emplace_back([this] {
            if (::GunBase* gun = gunBase.Get()) {
                gun->OnShoot();
            }
            CheckPoint(8, "step8_ac_shoot", 9);
        });
        // Holding fires through RapidFire and leaves the tutorial funnel alone; only the click
        // handler reports step 8.
        shoot->onHold.emplace_back([this] {
            if (::GunBase* gun = gunBase.Get()) {
                gun->RapidFire();
            }
        });
    }
    Listen(btnLock, [this] {
        if (::GunBase* gun = gunBase.Get()) {
            gun->OnLock();
        }
        CheckPoint(6, "step6_ac_pull_lock", 7);
    });
    Listen(btnReloadPart, [this] {
        if (::GunBase* gun = gunBase.Get()) {
            gun->OnReloadPart();
        }
        CheckPoint(7, "step7_ac_pull_reload_part", 8);
    });
    Listen(btnReload, [this] {
        if (::GunBase* gun = gunBase.Get()) {
            gun->OnReload();
        }
        CheckPoint(5, "step5_ac_pull_magazine", 6);
    });
    Listen(btnTutorial, [this] {
        Click();
        ThroughInterstitial("tutorial_click", [self = engine::Ref<ScreenNormalModeSimulator>(this)] {
            ScreenNormalModeSimulator* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            // Read again at each opening, so the panel shows the sheet of the gun now in hand.
            if (engine::Image* picture = screen->imgTutorial.Get()) {
                if (const ::GunBase* gun = screen->gunBase.Get()) {
                    picture->sprite = gun->gunData.spriteTutorial;
                }
            }
            SetActive(screen->panelTutorial, true);
            // The gun is switched off while the panel covers it and back on in closeTutorial. It
            // is deactivated, not destroyed, so it is still the same gun afterwards.
            screen->SetGunActive(false);
        });
    });
    // One handler serves both close buttons, so either of them restores the same state.
    const auto closeTutorial = [this] {
        Click();
        ThroughInterstitial("close_tutorial", [self = engine::Ref<ScreenNormalModeSimulator>(this)] {
            ScreenNormalModeSimulator* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            // On a first visit OnShow returns before its own InitFlash call, so closing the
            // tutorial is where it happens.
            if (FlashManager* flash = FlashManager::Instance()) {
                flash->InitFlash();
            }
            if (AdsManager* ads = AdsManager::instance) {
                ads->SetDone();
            }
            SetActive(screen->panelTutorial, false);
            screen->SetGunActive(true);
        });
    };
    Listen(btnCloseTutorial, closeTutorial);
    Listen(btnCloseTutorialFull, closeTutorial);
    Listen(btnSetting, [this] {
        Click();
        SetGunActive(false);
        if (UIManager* ui = UIManager::Instance()) {
            if (PopupSetting* settings = ui->GetPopup<PopupSetting>()) {
                // The callback that turns the gun back on is handed over before the popup is
                // shown, so it is already in place however soon the popup is closed.
                settings->SubscribeCallback([self = engine::Ref<ScreenNormalModeSimulator>(this)] {
                    if (ScreenNormalModeSimulator* screen = self.Get()) {
                        screen->SetGunActive(true);
                    }
                });
                settings->OnShow();
            }
        }
    });
    Listen(btnBack, [this] {
        Click();
        ThroughInterstitial("simulator_back", [self = engine::Ref<ScreenNormalModeSimulator>(this)] {
            ScreenNormalModeSimulator* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            // This screen goes first, then the mode destroys the gun, and only then does the gun
            // list come up, so the list never shares the view with the old gun.
            screen->OnHide();
            if (UIManager* ui = UIManager::Instance()) {
                if (GameManager* game = GameManager::Instance()) {
                    if (SimulatorMode* mode = game->simulator.Get()) {
                        mode->OnHide();
                    }
                }
                ui->ShowScreen<ScreenNormalModeSelectGun>();
            }
            CheckPoint(9, "step9_back_list", 10);
        });
    });
    Listen(btnHideUI, [this] {
        Click();
        ThroughInterstitial("zoom_click", [self = engine::Ref<ScreenNormalModeSimulator>(this)] {
            ScreenNormalModeSimulator* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            // True means the controls are shown. The first press turns true into false: the
            // controls go, the icon takes colorInactive and the gun zooms in. The next press
            // reverses all three. btnHideUI is not among the widgets switched below, because it is
            // the way to bring them back.
            screen->isHideUI = !screen->isHideUI;
            const bool shown = screen->isHideUI;
            SetActive(screen->btnBack, shown);
            SetActive(screen->btnSetting, shown);
            SetActive(screen->tmpGunName, shown);
            SetActive(screen->tfBulletContent, shown);
            SetActive(screen->btnShoot, shown);
            SetActive(screen->btnLock, shown);
            SetActive(screen->btnReloadPart, shown);
            SetActive(screen->btnReload, shown);
            SetActive(screen->btnTutorial, shown);
            if (engine::Image* image = screen->imgHideUI.Get()) {
                image->color = shown ? engine::Color::White() : screen->colorInactive;
            }
            if (::GunBase* gun = screen->gunBase.Get()) {
                if (shown) {
                    gun->ZoomOut();
                } else {
                    gun->ZoomIn();
                }
            }
        });
    });
}

// Needs SetGunbase to have been called first, since the name, picture and bullet count are read
// from gunBase. After that it splits on whether the tutorial has been seen before.
void ScreenNormalModeSimulator::OnShow() {
    ScreenBase::OnShow();
    const ::GunBase* gun = gunBase.Get();
    if (gun != nullptr) {
        if (engine::Image* picture = imgTutorial.Get()) {
            picture->sprite = gun->gunData.spriteTutorial;
        }
        if (engine::Text* name = tmpGunName.Get()) {
            name->text = gun->gunData.gunInfo.gunName;
        }
        UpdateBullet(gun->bulletCount);
    }

    SetActive(tfTutorialLight, false);
    engine::PreferenceStore* prefs = runtime().prefs();
    // Only the presence of the key is tested; the stored value is not read.
    if (prefs != nullptr && prefs->HasKey(keyTutorialSimulator)) {
        SetActive(panelTutorial, false);
        SetActive(btnCloseTutorial, true);
        t = kHintSeconds;
        // Cleared before the routine starts, because a shot remembered from the last visit would
        // end the new countdown at once.
        isShooted = false;
        // A countdown left running by an earlier visit would light the hint on its own clock.
        hint_.Stop();
        hint_ = StartRoutine(HintCountdown());
        if (FlashManager* flash = FlashManager::Instance()) {
            flash->InitFlash();
        }
        return;
    }

    // SimulatorMode::OnShow turns input on just before calling this method, so the pause has to be
    // set here, afterwards, to take effect.
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(false);
    }
    SetActive(panelTutorial, true);
    SetGunActive(false);
    CheckPoint(4, "step4_show_tutorial", 5);
    // The tutorial is recorded as seen only when the 2 second pause ends, together with input
    // coming back. A run that ends sooner leaves the key unset, and the tutorial opens again next
    // time.
    runtime().tweens().DelayedCall(
        kTutorialTouchPause,
        [this] {
            if (InputManager* input = InputManager::Instance()) {
                input->SetActive(true);
            }
            if (engine::PreferenceStore* store = runtime().prefs()) {
                store->SetInt(keyTutorialSimulator, 1);
            }
        },
        Life());
}

ScreenNormalModeSimulator& ScreenNormalModeSimulator::SetGunbase(::GunBase* gun) {
    gunBase = gun;
    if (gun != nullptr) {
        // The gun keeps this function, so it holds a Ref to the screen and does nothing if the
        // screen is gone when a bullet count arrives.
        gun->actionUpdateBullet = [self = engine::Ref<ScreenNormalModeSimulator>(this)](float bullet) {
            if (ScreenNormalModeSimulator* screen = self.Get()) {
                screen->UpdateBullet(bullet);
            }
        };
    }
    return *this;
}

// The flag ends the countdown at its next check, while the light is switched off here directly for
// the case where the countdown has already finished.
void ScreenNormalModeSimulator::OnGunShoot() {
    isShooted = true;
    SetActive(tfTutorialLight, false);
}

// std::to_chars writes the shortest form and ignores the locale, so 7.0 shows as "7" and 2.5 as
// "2.5". It adds no terminating zero, so the string is built up to end. If the conversion fails,
// the old text stays.
void ScreenNormalModeSimulator::UpdateBullet(float bullet) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), bullet);
    if (engine::Text* counter = tmpBulletCount.Get(); counter != nullptr && error == std::errc{}) {
        counter->text = std::string(text.data(), end);
    }
}

engine::Routine ScreenNormalModeSimulator::HintCountdown() {
    t = kHintSeconds;
    while (t >= 0 && !isShooted) {
        t -= engine::Time().deltaTime;
        co_await engine::WaitFrame{};
    }
    SetActive(tfTutorialLight, !isShooted);
}

void ScreenNormalModeSimulator::SetGunActive(bool active) {
    if (::GunBase* gun = gunBase.Get()) {
        gun->object().SetActive(active);
    }
}
