// The range tutorial.
#include "game/modes/range/ScreenShootingRangeTutorial.h"

#include <random>

#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/AudioManager.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"

namespace {

// Plays a scripted lesson of one shot. OnShow glides the gun to the target, shrinks the swipe hint
// away and then brings up a pulsing fire button. The tap on it gives the recoil, the sounds and
// the hole, followed by confetti and the completion panel on two chained delays. Menu and skip
// share one way out, which stops the script through StopScript before hiding the screen and
// opening the gun carousel.
constexpr float kRecoilKick = 25.0f;     // reference px back toward -x
constexpr float kRecoilSeconds = 0.05f;  // each half

// Draws from the generator the framework shares; low can come up, high is excluded.
float Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(FrameWorkUtility::Random());
}

void PlaySound(const engine::AudioClip& clip) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(clip);
    }
}

// Where a UI object's centre lies in the reference space.
engine::Vector2 CentreOf(const engine::Transform& t) {
    return engine::RectTransform::FrameOf(t.object()).ReferenceRect().Center();
}

}  // namespace

void ScreenShootingRangeTutorial::OnInit() {
    ScreenBase::OnInit();
    // Hidden until the glide and the swipe hint are over, so the shot cannot come before them.
    UiHelper::SetActive(btnFire, false);
    UiHelper::Listen(btnFire, [this] { OnFireClicked(); });
    UiHelper::Listen(btnMenu, [this] { OnMenu(); });
    UiHelper::Listen(btnSkip, [this] { OnMenu(); });
}

void ScreenShootingRangeTutorial::OnShow() {
    ScreenBase::OnShow();
    if (engine::SceneObject* stage = tfStage.Get()) {
        stage->SetActive(true);
    }
    engine::Transform* picture = gun.Get();
    const engine::Transform* target = tfTarget.Get();
    // Without a picture or a target the script does not start and the fire button stays hidden;
    // menu and skip still lead on.
    if (picture == nullptr || target == nullptr) {
        return;
    }
    // The glide: the picture's offset grows by the way from its centre to the target's.
    engine::TweenSet& tweens = runtime().tweens();
    // Both centres are taken in the reference space, so the two objects need not share a parent.
    // Centres at (100, 200) and (400, 260) give a way of (300, 60). Adding it to a local position
    // relies on the picture's parent being neither scaled nor rotated.
    const engine::Vector2 way = CentreOf(*target) - CentreOf(*picture);
    const engine::Vector3 to = picture->LocalPosition() + engine::Vector3(way.x, way.y, 0.0f);
    const engine::Ref<ScreenShootingRangeTutorial> self(this);
    tweens.MoveLocal(*picture, to, kGlideSeconds,
                     {.ease = engine::Ease::OutQuad, .onComplete = [self] {
                          ScreenShootingRangeTutorial* screen = self.Get();
                          engine::Transform* swipe = screen != nullptr ? screen->tfTmpSwipe.Get() : nullptr;
                          if (swipe == nullptr) {
                              return;
                          }
                          screen->runtime().tweens().ScaleLocal(*swipe, 0.0f, kSwipeSeconds, {.onComplete = [self] {
                              ScreenShootingRangeTutorial* s = self.Get();
                              if (s == nullptr) {
                                  return;
                              }
                              UiHelper::SetActive(s->tfTmpSwipe, false);
                              engine::Button* fire = s->btnFire.Get();
                              engine::Transform* group = s->step2.Get();
                              if (fire == nullptr || group == nullptr) {
                                  return;
                              }
                              // The button joins the step2 group, so both have to be active for it
                              // to show; OnFireClicked switches both off.
                              fire->transform().SetParent(group, true);
                              fire->object().SetActive(true);
                              group->object().SetActive(true);
                              // Pulses back and forth without end, so the tween has to be killed
                              // from outside, as StopScript does.
                              s->runtime().tweens().ScaleLocal(fire->transform(), kPulseScale, kPulseSeconds,
                                                               {.loops = -1, .loopType = engine::LoopType::Yoyo});
                          }});
                      }});
}

void ScreenShootingRangeTutorial::OnHide() {
    ScreenBase::OnHide();
    if (engine::SceneObject* stage = tfStage.Get()) {
        stage->SetActive(false);
    }
}

void ScreenShootingRangeTutorial::OnFireClicked() {
    if (isShoot) {
        return;
    }
    // Set before anything else, so a second tap cannot repeat the sounds or queue the confetti
    // twice.
    isShoot = true;
    PlaySound(fireClip);
    UiHelper::SetActive(hole, true);
    OnFire();
    PlaySound(celebClip);
    UiHelper::SetActive(step2, false);
    UiHelper::SetActive(btnFire, false);
    UiHelper::CheckPoint(11, "step11_tap_shoot_master", 12);

    engine::TweenSet& tweens = runtime().tweens();
    const engine::Ref<ScreenShootingRangeTutorial> self(this);
    // The handle is kept so that StopScript can cancel the wait. The panel's delay is added when
    // the confetti starts, so the panel comes kConfettiAfter plus kPanelAfter after the shot.
    pending_.push_back(tweens.DelayedCall(
        kConfettiAfter,
        [self] {
            ScreenShootingRangeTutorial* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            UiHelper::SetActive(screen->tfTmpSwipe, false);
            UiHelper::SetActive(screen->gun, false);
            if (engine::ParticleSystem* confetti = screen->fxConfetti.Get()) {
                confetti->Play();
            }
            screen->pending_.push_back(screen->runtime().tweens().DelayedCall(
                kPanelAfter,
                [self] {
                    ScreenShootingRangeTutorial* s = self.Get();
                    if (s == nullptr) {
                        return;
                    }
                    PlaySound(s->clapClip);
                    UiHelper::SetActive(s->popupComplete, true);
                    if (engine::Transform* panel = s->panelComplete.Get()) {
                        s->runtime().tweens().MoveLocalY(*panel, kPanelY, kPanelSeconds);
                    }
                },
                screen->Life()));
        },
        Life()));
}

void ScreenShootingRangeTutorial::OnFire() {
    engine::Transform* picture = gun.Get();
    if (picture == nullptr) {
        return;
    }
    // The kick is turned by the picture's own rotation, so it runs back along the gun. Unrotated,
    // x goes from 300 to 275; turned 90 degrees anticlockwise, y drops by 25 instead.
    const engine::Vector3 kicked =
        picture->LocalPosition() - picture->LocalRotation() * engine::Vector3(kRecoilKick, 0.0f, 0.0f);
    // The picture may be gone when the first half ends, so the callback looks it up through this
    // handle.
    const engine::Ref<engine::Transform> handle(*picture);
    runtime().tweens().MoveLocal(*picture, kicked, kRecoilSeconds, {.onComplete = [this, handle] {
        engine::Transform* p = handle.Get();
        if (p == nullptr) {
            return;
        }
        const engine::Vector3 at = p->LocalPosition();
        // The second half does not aim at the exact start. From 275 it ends between 285 and 300 in
        // x and up to 15 off in y, so the gun settles slightly out of place.
        runtime().tweens().MoveLocal(*p, {at.x + Uniform(10.0f, 25.0f), at.y + Uniform(-15.0f, 15.0f), 0.0f},
                                     kRecoilSeconds);
    }});
}

void ScreenShootingRangeTutorial::StopScript() {
    // Delays go first: one left alive could still start the confetti, the clap or the panel's
    // slide after the tweens were cleared.
    for (engine::TweenHandle& handle : pending_) {
        handle.Kill();
    }
    pending_.clear();
    engine::TweenSet& tweens = runtime().tweens();
    for (const engine::Ref<engine::Transform>& target : {gun, tfTmpSwipe, panelComplete}) {
        if (engine::Transform* t = target.Get()) {
            tweens.Kill(t);
        }
    }
    // Killed apart from the others because the button is held as a Button, not a Transform; this
    // ends its endless pulse.
    if (engine::Button* fire = btnFire.Get()) {
        tweens.Kill(&fire->transform());
    }
}

void ScreenShootingRangeTutorial::OnMenu() {
    // Stopped before hiding, so that no sound or panel from the script turns up over the carousel.
    StopScript();
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenShootingRangeSelectGun>();
    }
}
