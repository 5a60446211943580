// The speed loader's run.
#include "game/guns/parts/AnacondaBulletMag.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/guns/parts/AnacondaMagazine.h"

// Plays the loader's picture as a chain of timed stages, each started by the completion of the one
// before. The cylinder calls InitMagazine and OnHide at its own init, then OnShow when its swing
// out ends. The last stage sets the cylinder to MagReady, the state in which a press closes it.
void AnacondaBulletMag::OnCreate() {
    defaultPosX = transform().LocalPosition().x;
    sr = object().GetComponent<engine::SpriteRenderer>();
}

void AnacondaBulletMag::InitMagazine(AnacondaMagazine* cylinder) { magazine = cylinder; }

// With duration 0.3 the fade in takes 0.1 s, while the slide in, the wait and the slide back take
// 0.3 s each, so the cylinder becomes ready about 0.9 s after this call.
void AnacondaBulletMag::OnShow() {
    object().SetActive(true);
    engine::SpriteRenderer* picture = sr.Get();
    if (picture == nullptr) {
        return;
    }
    picture->sprite = spriteFullbullet;
    engine::TweenSet& tweens = runtime().tweens();
    tweens.Alpha(
        picture->Life(), picture->Alpha(), 1.0f, duration / 3.0f,
        [this](float a) {
            // The picture is fetched anew on each step, as it may be gone before the tween ends.
            if (engine::SpriteRenderer* p = sr.Get()) {
                p->SetAlpha(a);
            }
        });
    tweens.MoveLocalX(
        transform(), targetPosX, duration,
        {.ease = engine::Ease::Linear, .onComplete = [this] {
             if (engine::SpriteRenderer* p = sr.Get()) {
                 p->sprite = spriteEmptybullet;
             }
             runtime().tweens().DelayedCall(
                 duration,
                 [this] {
                     engine::TweenSet& later = runtime().tweens();
                     if (engine::SpriteRenderer* p = sr.Get()) {
                         later.Alpha(p->Life(), p->Alpha(), 0.0f, duration, [this](float a) {
                             if (engine::SpriteRenderer* q = sr.Get()) {
                                 q->SetAlpha(a);
                             }
                         });
                     }
                     // Runs alongside the fade out, but only this slide reports to the cylinder,
                     // so loading ends when the loader is back at defaultPosX.
                     later.MoveLocalX(transform(), defaultPosX, duration,
                                      {.onComplete = [this] {
                                          if (AnacondaMagazine* cylinder = magazine.Get()) {
                                              cylinder->SetReloadState(AnacondaReloadState::MagReady);
                                          }
                                      }});
                 },
                 Life());
         }});
}

void AnacondaBulletMag::OnHide() {
    object().SetActive(false);
    if (engine::SpriteRenderer* picture = sr.Get()) {
        // Left clear so that the next OnShow, which fades from the current alpha, starts from
        // nothing.
        picture->SetAlpha(0.0f);
    }
}
