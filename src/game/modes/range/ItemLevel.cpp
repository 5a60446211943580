// A level row.
#include "game/modes/range/ItemLevel.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/core/DataUser.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/range/ShootingRangeMode.h"
#include "game/services/AnalyticsManager.h"

// Fills a row from one gun's record and shows one of its two buttons by the profile's unlock
// state. Init stores the record and index that later lock checks and clicks read, so it has to run
// first. A click is logged, then goes through the interstitial step, whose callback hides the
// level list and opens the chosen level.
void ItemLevel::Init(const ShootingRangeContent& gun, int index) {
    content = gun;
    indexChallenge = index;
    object().SetName(kNamePrefix + std::to_string(index + 1));
    const std::vector<ChallengeContent>& levels = content.gunChallenge.listChanllenges;
    // An index outside the list gives a default record, so the texts are still filled and nothing
    // is read past the end.
    const ChallengeContent level = index >= 0 && index < static_cast<int>(levels.size())
                                       ? levels[static_cast<std::size_t>(index)]
                                       : ChallengeContent{};
    if (engine::Text* text = tmpPoint.Get()) {
        text->text = std::to_string(level.point) + "PTS";
    }
    if (engine::Text* text = tmpDistance.Get()) {
        text->text = std::to_string(level.distance) + " METTERS";
    }
    if (engine::Text* text = tmpLevel.Get()) {
        text->text = std::to_string(index + 1);
    }
    if (engine::Text* text = tmpRules.Get()) {
        // A time of 0 or less means no limit: 60 reads "60 S", 0 reads "NO LIMIT".
        text->text = std::to_string(level.maxBullet) + " SHOTS  " +
                     (level.maxTime > 0 ? std::to_string(level.maxTime) + " S" : std::string("NO LIMIT"));
    }
    // Init can run again on the same row, and a second subscription would make one click act
    // twice. The listener reads the fields at click time, so it serves the new level too.
    if (!subscribed_) {
        subscribed_ = true;
        UiHelper::Listen(btnLock, [] {});
        UiHelper::Listen(btnLevel, [this] { OnLevelClicked(); });
    }
    SetFocus(false);
    OnRefesh();
}

bool ItemLevel::IsPlayable() const {
    const DataUser* user = UiHelper::Profile();
    // Without a profile the level counts as locked.
    return user != nullptr && user->IsUnlockThisChallenge(content.gunType, indexChallenge);
}

void ItemLevel::OnRefesh() {
    const bool playable = IsPlayable();
    UiHelper::SetActive(btnLock, !playable);
    UiHelper::SetActive(btnLevel, playable);
}

void ItemLevel::SetFocus(bool focused) { UiHelper::SetActive(tfFocus, focused); }

void ItemLevel::OnLevelClicked() {
    UiHelper::PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        analytics->LogLevelMasterModeEvent("master_" + std::string(GunTypeName(content.gunType)),
                                           std::to_string(indexChallenge + 1));
    }
    // The callback may run after the row is gone, so it holds a Ref and gives up when that no
    // longer resolves.
    UiHelper::ThroughInterstitial("master_level_click", [self = engine::Ref<ItemLevel>(this)] {
        ItemLevel* item = self.Get();
        if (item == nullptr) {
            return;
        }
        UIManager* ui = UIManager::Instance();
        if (ui != nullptr) {
            ui->HideScreen<ScreenShootingRangeSelectLevel>();
        }
        GameManager* game = GameManager::Instance();
        if (ShootingRangeMode* range = game != nullptr ? game->shootingRange.Get() : nullptr) {
            range->OnShow(item->content, item->indexChallenge);
        }
    });
}
