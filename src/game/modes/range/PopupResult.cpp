// The result popup.
#include "game/modes/range/PopupResult.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/AudioManager.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/modes/range/ItemResult.h"
#include "game/modes/range/RangeNumbers.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/range/ShootingRangeMode.h"

namespace {

// Null when no game manager is registered or it holds no range mode, so callers check the result
// before using it.
ShootingRangeMode* Range() {
    GameManager* game = GameManager::Registered();
    return game != nullptr ? game->shootingRange.Get() : nullptr;
}

// Takes down the ad that OnShow put up. Both button handlers call it before they ask for an
// interstitial.
void HideMrecs() {
    if (AdsManager* ads = AdsManager::instance) {
        ads->HideMRECs();
    }
}

}  // namespace

void PopupResult::OnInit() {
    PopupBase::OnInit();
    // The radius is measured here once and MarkPosition multiplies by it, so OnInit has to run
    // before SetData. Without both markers it keeps its old value, 0 at first, which puts the
    // marks at the centre.
    if (tfCenter.Get() != nullptr && tfMax.Get() != nullptr) {
        maxDistance = engine::Vector3::Distance(tfCenter->LocalPosition(), tfMax->LocalPosition());
    }
    UiHelper::Listen(btnReplay, [this] { OnReplay(); });
    UiHelper::Listen(btnNext, [this] { OnNext(); });
}

std::optional<engine::Vector3> PopupResult::MarkPosition(const HitPoint& record) const {
    // A shot that met nothing carries a zero hole and no points: it has no place on the board.
    if (record.point == 0.0f && record.localPositionHole == engine::Vector3::Zero()) {
        // SetData still gives such a shot its row; only the mark is left out.
        return std::nullopt;
    }
    const engine::Vector3 centre = tfCenter.Get() != nullptr ? tfCenter->LocalPosition() : engine::Vector3::Zero();
    // The percentages are fractions of the outer radius, and the hole's signs pick the side. With
    // the centre at zero, a radius of 100, percentages 0.3 and 0.4 and a hole left of and above
    // the middle, the mark lands at (-30, 40).
    float x = centre.x + maxDistance * record.percentX;
    float y = centre.y + maxDistance * record.percentY;
    if (record.localPositionHole.x < 0.0f) {
        x = -x;
    }
    if (record.localPositionHole.y < 0.0f) {
        y = -y;
    }
    return engine::Vector3{x, y, 0.0f};
}

// Fills the popup and settles pass or fail. It belongs before OnShow, which picks its sound from
// `isPassedLevel`.
PopupResult& PopupResult::SetData(const std::vector<HitPoint>& listHitPoints, float currentPoint, int maxPoint) {
    // Rows and marks of an earlier result go first, or the new ones would be added on top of them.
    for (const engine::Ref<engine::Transform>& parent : {tfHitPointContainer, tfboardContainer}) {
        if (engine::Transform* t = parent.Get()) {
            SceneObjectExtension::DestroyAllChild(t->object());
        }
    }
    if (engine::Text* text = tmpUrPoint.Get()) {
        text->text = RangeNumbers::FormatPoints(currentPoint);
    }
    if (engine::Text* text = tmpMaxPoint.Get()) {
        text->text = std::to_string(maxPoint);
    }
    PoolManager* pools = PoolManager::Instance();
    for (std::size_t i = 0; i < listHitPoints.size(); ++i) {
        const HitPoint& record = listHitPoints[i];
        engine::Transform* row = pools != nullptr ? pools->SpawnObject(tfHitPoint) : nullptr;
        if (ItemResult* item = row != nullptr ? row->object().GetComponent<ItemResult>() : nullptr) {
            SceneObjectExtension::SetParent(*row, tfHitPointContainer.Get());
            if (auto* rect = row->object().GetComponent<engine::RectTransform>()) {
                // With the default step of -60 the third row (i = 2) sits 120 below `rowStart`.
                rect->SetAnchoredPosition(rowStart + rowStep * static_cast<float>(i));
            }
            item->InitData(record, static_cast<int>(i));
        }
        engine::Transform* marks = tfboardContainer.Get();
        const std::optional<engine::Vector3> at = MarkPosition(record);
        // The mark does not depend on the row above: a missing pool or row template still leaves
        // the board marked.
        if (marks != nullptr && tfHole != nullptr && at) {
            engine::SceneObject& mark = tfHole->Instantiate(object().scene(), marks);
            mark.SetName("Mark_" + std::to_string(i + 1));
            mark.transform().SetLocalPosition(*at);
            mark.SetActive(true);
        }
    }
    isPassedLevel = RangeNumbers::Reached(currentPoint, maxPoint);
    UiHelper::SetActive(btnNext, isPassedLevel);
    UiHelper::SetActive(tfPanelComplete, isPassedLevel);
    UiHelper::SetActive(tfPanelFail, !isPassedLevel);
    return *this;
}

void PopupResult::OnShow() {
    PopupBase::OnShow();
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowMRECs();
    }
    const std::vector<engine::AudioClip>& clips = isPassedLevel ? ListAudioComplete : ListAudioFail;
    if (const std::optional<engine::AudioClip> clip = FrameWorkUtility::PickRandom(clips)) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySound(*clip);
        }
    }
    if (engine::RectTransform* content = tfContent.Get()) {
        // A slide still running from an earlier showing would fight the new one over the position,
        // so it is stopped before the content is put back at its start.
        runtime().tweens().Kill(content);
        content->SetAnchoredPosition(contentStart);
        content->MoveAnchored({0.0f, 0.0f}, kSlideSeconds);
    }
}

void PopupResult::OnHide() {
    PopupBase::OnHide();
    // The popup's own closing comes first, then the mode is told, which clears the level.
    if (ShootingRangeMode* range = Range()) {
        range->OnHide();
    }
}

void PopupResult::OnReplay() {
    UiHelper::PlayClick();
    HideMrecs();
    // The callback holds a Ref instead of `this` and looks it up when it runs, so a popup that is
    // gone by then is left alone.
    UiHelper::ThroughInterstitial("master_replay_click", [self = engine::Ref<PopupResult>(this)] {
        if (PopupResult* popup = self.Get()) {
            // Closing comes before ReplayLevel because it also runs the mode's OnHide; the other
            // way round, that would hit the level just restarted.
            popup->OnHide();
            if (ShootingRangeMode* range = Range()) {
                range->ReplayLevel();
            }
        }
    });
}

void PopupResult::OnNext() {
    UiHelper::PlayClick();
    HideMrecs();
    UiHelper::ThroughInterstitial("master_next_click", [self = engine::Ref<PopupResult>(this)] {
        if (PopupResult* popup = self.Get()) {
            // The level is closed before the selection screen is asked for, and a missing UI
            // manager still leaves the popup closed.
            popup->OnHide();
            if (UIManager* ui = UIManager::Instance()) {
                ui->ShowScreen<ScreenShootingRangeSelectLevel>();
            }
        }
    });
}
