// The range gameplay screen.
#include "game/modes/range/ScreenShootingRangeGameplay.h"

#include <string>

#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/DataUser.h"
#include "game/core/GameManager.h"
#include "game/core/PopupSetting.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/modes/range/PlayerScope.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/modes/range/PopupResult.h"
#include "game/modes/range/RangeNumbers.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/range/ShootingRangeMode.h"

namespace {

// Runs the display over a range level and keeps its score. InitData resets the tally for one
// level, UpdatePoint adds each shot to currentPoint and ListHitPoints, and OnDoneLevel compares
// the sum with maxPoint, records the unlock on a pass and hands the shots to PopupResult. OnInit
// has to run first, since it wires the buttons and stores the emoji's resting position. The fire
// button reaches the shooter through LivePlayer, so a press with no active shooter does nothing.
constexpr float kEmojiPopSeconds = 0.2f;
constexpr float kEmojiSlideSeconds = 1.0f;
constexpr float kEmojiSlide = 60.0f;  // reference px to the right while it fades
constexpr float kEmojiReturnFade = 0.1f;

// Null both when there is no game manager and when its range mode is gone, so callers have one
// pointer to check.
ShootingRangeMode* Range() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->shootingRange.Get() : nullptr;
}

}  // namespace

void ScreenShootingRangeGameplay::OnInit() {
    ScreenBase::OnInit();
    UiHelper::SetActive(popupHit, false);
    UiHelper::Listen(btnBack, [this] { OnBackClicked(); });
    UiHelper::Listen(btnMenu, [this] { OnMenuClicked(); });
    UiHelper::Listen(btnSetting, [this] { OnSettingClicked(); });
    // The shooter is looked up at each click or hold and not captured here, because SetPlayer may
    // supply it, or replace it, long after OnInit.
    if (ButtonCustom* fire = btnFire.Get()) {
        fire->onClick.emplace_back([this] {
            if (PlayerShootingRangeController* shooter = LivePlayer()) {
                shooter->OnShot();
            }
        });
        fire->onHold.emplace_back([this] {
            if (PlayerShootingRangeController* shooter = LivePlayer()) {
                shooter->OnRapidFire();
            }
        });
    }
    if (engine::Image* emoji = imgEmoji.Get()) {
        if (const auto* rect = emoji->object().GetComponent<engine::RectTransform>()) {
            // Read before any animation has moved the emoji. PlayEmoji puts it back here after its
            // slide; without that each run would start 60 px further right.
            defaultAnchorPosition = rect->AnchoredPosition();
        }
        // A height of zero keeps the emoji out of sight until PlayEmoji stretches it to full size.
        emoji->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    }
}

ScreenShootingRangeGameplay& ScreenShootingRangeGameplay::SetPlayer(PlayerShootingRangeController* shooter) {
    player = shooter;
    return *this;
}

// An expired handle and a shooter whose object is inactive both come back as null, so the fire
// callbacks need a single test.
PlayerShootingRangeController* ScreenShootingRangeGameplay::LivePlayer() const {
    PlayerShootingRangeController* shooter = player.Get();
    return shooter != nullptr && shooter->object().ActiveInHierarchy() ? shooter : nullptr;
}

ScreenShootingRangeGameplay& ScreenShootingRangeGameplay::InitData(const ShootingRangeContent& content, int index) {
    ListHitPoints.clear();
    currentPoint = 0.0f;
    const std::vector<ChallengeContent>& levels = content.gunChallenge.listChanllenges;
    // An index outside the list falls back to a default ChallengeContent instead of reading past
    // the end. The level is held by value because that fallback is a temporary.
    const ChallengeContent level = index >= 0 && index < static_cast<int>(levels.size())
                                       ? levels[static_cast<std::size_t>(index)]
                                       : ChallengeContent{};
    maxPoint = level.point;
    if (engine::Image* icon = imgGunicon.Get()) {
        icon->sprite = content.spriteIcon;
        // Without an icon the image is made transparent; white is set again for the next gun that
        // has one.
        icon->color = content.spriteIcon != nullptr ? engine::Color::White() : engine::Color::Clear();
    }
    if (engine::Text* text = tmpLevel.Get()) {
        // The index counts from 0 and the label from 1: index 0 reads "Level 1".
        text->text = "Level " + std::to_string(index + 1);
    }
    if (engine::Text* text = tmpTotalPointCount.Get()) {
        text->text = "0/" + std::to_string(maxPoint);
    }
    UpdateBullet(level.maxBullet);
    return *this;
}

void ScreenShootingRangeGameplay::UpdateBullet(int bulletCount) {
    if (engine::Text* text = tmpBulletCount.Get()) {
        text->text = std::to_string(bulletCount);
    }
}

void ScreenShootingRangeGameplay::UpdatePoint(float point, engine::Vector3 localPosition, float percentX,
                                              float percentY) {
    // Shots are summed unrounded and only the text is rounded. Two shots of 7.484 each read
    // "7.48", while their sum of 14.968 reads "14.97".
    currentPoint += point;
    if (engine::Text* text = tmpTotalPointCount.Get()) {
        text->text = RangeNumbers::FormatPoints(currentPoint) + "/" + std::to_string(maxPoint);
    }
    if (engine::Text* text = tmpPointShoot.Get()) {
        text->text = point != 0.0f ? "Hit " + RangeNumbers::FormatPoints(point) : "Miss";
    }
    // A miss is recorded as well, with false in the first field, so the list has one entry per
    // call and not one per hit.
    ListHitPoints.push_back({point > 0.0f, point, localPosition, percentX, percentY});
    // Each shot's flash goes one second after its own shot, whatever shots follow.
    UiHelper::SetActive(popupHit, true);
    runtime().tweens().DelayedCall(
        kFlashSeconds, [this] { UiHelper::SetActive(popupHit, false); }, Life());
}

// A chain of three steps: stretch for 0.2 s, slide and fade for 1 s, then reset. isAnim stays set
// until the reset, and calls made meanwhile are dropped, not queued.
void ScreenShootingRangeGameplay::PlayEmoji() {
    engine::Image* emoji = imgEmoji.Get();
    if (isAnim || emoji == nullptr) {
        return;
    }
    isAnim = true;
    // With nothing picked the emoji keeps the sprite it already has.
    if (const std::optional<const engine::VectorSprite*> pick = FrameWorkUtility::PickRandom(ListSpriteEmoji)) {
        emoji->sprite = *pick;
    }
    engine::TweenSet& tweens = runtime().tweens();
    // The callbacks run later, when the screen may be gone, so they hold this weak handle and look
    // the screen and its image up again each time.
    const engine::Ref<ScreenShootingRangeGameplay> self(this);
    tweens.ScaleLocal(emoji->transform(), engine::Vector3::One(), kEmojiPopSeconds,
                      {.ease = engine::Ease::Linear, .onComplete = [self] {
                           ScreenShootingRangeGameplay* screen = self.Get();
                           engine::Image* image = screen != nullptr ? screen->imgEmoji.Get() : nullptr;
                           auto* rect =
                               image != nullptr ? image->object().GetComponent<engine::RectTransform>() : nullptr;
                           if (rect == nullptr) {
                               return;
                           }
                           const engine::Vector2 at = rect->AnchoredPosition();
                           rect->MoveAnchored({at.x + kEmojiSlide, at.y}, kEmojiSlideSeconds);
                           // Slide and fade last equally long, so the end of the fade stands for
                           // the end of both.
                           image->Fade(0.0f, kEmojiSlideSeconds, {.onComplete = [self] {
                                           ScreenShootingRangeGameplay* done = self.Get();
                                           engine::Image* faded = done != nullptr ? done->imgEmoji.Get() : nullptr;
                                           if (faded == nullptr) {
                                               return;
                                           }
                                           if (auto* r = faded->object().GetComponent<engine::RectTransform>()) {
                                               r->SetAnchoredPosition(done->defaultAnchorPosition);
                                           }
                                           // The alpha comes back over 0.1 s, but the scale set
                                           // next flattens the emoji at once, so its return is not
                                           // seen.
                                           faded->Fade(1.0f, kEmojiReturnFade);
                                           faded->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
                                           done->isAnim = false;
                                       }});
                       }});
}

bool ScreenShootingRangeGameplay::IsCompleteChallenge() const { return RangeNumbers::Reached(currentPoint, maxPoint); }

// The unlock is recorded before the result opens. A failed level skips the unlock and still gets
// its result popup.
void ScreenShootingRangeGameplay::OnDoneLevel(int indexLevel, GunType gunType) {
    if (IsCompleteChallenge()) {
        if (DataUser* user = UiHelper::Profile()) {
            user->UnlockNextChallenge(gunType, indexLevel + 1);
        }
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (PopupResult* result = ui->GetPopup<PopupResult>()) {
            result->SetData(ListHitPoints, currentPoint, maxPoint).OnShow();
        }
    }
}

void ScreenShootingRangeGameplay::UpdateTimer(float timeRemaining) {
    UiHelper::SetActive(tfTimer, true);
    if (engine::Text* text = tmpTimer.Get()) {
        text->text = RangeNumbers::FormatTimer(timeRemaining);
    }
}

// The overload without a time ends the countdown: it hides the panel and empties the text, so no
// old number is left for the next showing.
void ScreenShootingRangeGameplay::UpdateTimer() {
    UiHelper::SetActive(tfTimer, false);
    if (engine::Text* text = tmpTimer.Get()) {
        text->text.clear();
    }
}

void ScreenShootingRangeGameplay::ActiveRaycaster() {
    if (engine::UiRaycaster* hits = raycaster.Get()) {
        hits->enabled = true;
    }
}

void ScreenShootingRangeGameplay::OnBackClicked() {
    UiHelper::PlayClick();
    // The ad is asked for on the way out, but leaving does not wait for it.
    UiHelper::ThroughInterstitial("master_shooting_back", [] {});
    OnHide();
    if (ShootingRangeMode* range = Range()) {
        range->OnHide();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenShootingRangeSelectLevel>();
    }
}

// The same way out as OnBackClicked, without the request for an ad.
void ScreenShootingRangeGameplay::OnMenuClicked() {
    OnHide();
    UiHelper::PlayClick();
    if (ShootingRangeMode* range = Range()) {
        range->OnHide();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenShootingRangeSelectLevel>();
    }
}

void ScreenShootingRangeGameplay::OnSettingClicked() {
    UiHelper::PlayClick();
    UIManager* ui = UIManager::Instance();
    PopupSetting* settings = ui != nullptr ? ui->GetPopup<PopupSetting>() : nullptr;
    // Checked before anything is switched off: with no popup there would be nobody to hold the
    // callbacks that undo it, and the raycaster would stay disabled.
    if (settings == nullptr) {
        return;
    }
    // Weak handles: the time can run out while the popup is open, and the level's gun with it.
    if (PlayerShootingRangeController* shooter = player.Get()) {
        if (PlayerScope* scope = shooter->object().GetComponent<PlayerScope>()) {
            scope->ActiveScope(false);
            settings->SubscribeCallback([handle = engine::Ref<PlayerScope>(scope)] {
                if (PlayerScope* alive = handle.Get()) {
                    alive->ActiveScope();
                }
            });
        }
    }
    // ActiveRaycaster is the one place in this class that enables it again, so the callback below
    // has to be registered whenever this runs.
    if (engine::UiRaycaster* hits = raycaster.Get()) {
        hits->enabled = false;
    }
    settings->SubscribeCallback([self = engine::Ref<ScreenShootingRangeGameplay>(this)] {
        if (ScreenShootingRangeGameplay* screen = self.Get()) {
            screen->ActiveRaycaster();
        }
    });
    // Shown last, once the callbacks are in place.
    settings->OnShow();
}
