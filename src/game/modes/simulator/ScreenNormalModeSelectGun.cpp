// The gun list.
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/GunAsset.h"
#include "game/core/PopupSetting.h"
#include "game/core/PopupUnlockMasterMode.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ScreenMenu.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/modes/simulator/PopupUnlockGun.h"
#include "game/modes/simulator/SimulatorMode.h"
#include "game/services/RateUs.h"

namespace {

// Builds one row per catalogue gun, keeps one of them selected and passes the chosen gun to the
// simulator mode. OnInit must create the rows before it selects, because the default choice is
// searched for in ListGuns. Every selection goes through SelectGun, which moves the highlight,
// rewrites the texts, sets the play button and starts the picture swap, with currentItem as the
// shared state. Each OnShow selects again, starts the embers and makes at most one offer. Play
// hides this screen before the mode spawns the gun, and back returns to the menu through an
// interstitial request.
constexpr float kPictureSwapSeconds = 0.25f;  // each half: shrinking away, growing back

// A gun without a simulator prefab has nothing to spawn. The same test sets the play button in
// SelectGun and guards the press in OnButtonPlayClicked, so the two cannot disagree.
[[nodiscard]] bool CanPlay(const GunData& data) { return data.gunPrefab.simulator != nullptr; }

}  // namespace

void ScreenNormalModeSelectGun::OnInit() {
    ScreenBase::OnInit();
    if (GunAsset* guns = UiHelper::Guns()) {
        GenItemGun(guns->GetListData());
    }
    SelectDefaultGun();
    UiHelper::Listen(btnBack, [this] { OnButtonBackClicked(); });
    UiHelper::Listen(btnSetting, [this] { OnButtonSettingClicked(); });
    UiHelper::Listen(btnPlay, [this] { OnButtonPlayClicked(); });
}

// Row positions come from the count of rows made, not from the catalogue index, so an entry whose
// row fails to spawn leaves no gap. With the default step of -220 the rows sit 0, -220 and -440
// below rowStart.
void ScreenNormalModeSelectGun::GenItemGun(std::vector<GunData>& listGuns) {
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr || tfItemGun == nullptr) {
        engine::Log::Error("The gun list has no row template");
        return;
    }
    int index = 0;
    for (const GunData& data : listGuns) {
        engine::Transform* spawned = pools->SpawnObject(tfItemGun);
        ItemGun* item = spawned != nullptr ? spawned->object().GetComponent<ItemGun>() : nullptr;
        if (item == nullptr) {
            continue;
        }
        item->Init(data, this);
        if (engine::RectTransform* parent = content.Get()) {
            SceneObjectExtension::SetParent(*spawned, &parent->transform());
        }
        // Placed only after the row has its parent, because an anchored position is relative to
        // the parent's rectangle.
        if (auto* rect = spawned->object().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(rowStart + rowStep * static_cast<float>(index));
        }
        ListGuns.emplace_back(*item);
        ++index;
    }
}

void ScreenNormalModeSelectGun::OnShow() {
    ScreenBase::OnShow();
    // Brings back the earlier choice when there is one, so returning from the simulator shows the
    // gun that was last selected.
    SelectDefaultGun();
    if (engine::SceneObject* stage = tfEmbers.Get()) {
        stage->SetActive(true);
    }
    for (const engine::Ref<engine::ParticleSystem>& embers : listEmbers) {
        if (engine::ParticleSystem* effect = embers.Get()) {
            effect->Play();
        }
    }

    UIManager* ui = UIManager::Instance();
    // The offers are tried in order and each one made ends the method, so two never appear in the
    // same showing. The value 1 marks a master mode not yet announced; writing 2 makes the next
    // showing fall through to the rating.
    if (UiHelper::GetInt(ProgressKeys::kMasterMode) == 1) {
        UiHelper::SetInt(ProgressKeys::kMasterMode, 2);
        if (ui != nullptr) {
            ui->ShowPopup<PopupUnlockMasterMode>();
        }
        return;
    }
    if (OfferRating()) {
        return;
    }
    OfferLockedGun();
}

bool ScreenNormalModeSelectGun::OfferRating() {
    engine::PreferenceStore* prefs = runtime().prefs();
    if (prefs == nullptr) {
        return false;
    }
    const int shown = prefs->GetInt(kRateUsKey, 0);
    // The first two calls only count: 0 becomes 1, then 1 becomes 2, and both return false so that
    // a locked gun may be offered instead. The third call finds 2 and goes on to the prompt. A
    // showing spent on the master mode news never gets here and is not counted.
    if (shown < 2) {
        engine::Log::Debug("+ 1");
        prefs->SetInt(kRateUsKey, shown + 1);
        prefs->Save();
        return false;
    }
    // The marker's presence is what matters, not its text. Once it is stored, this method returns
    // false for good and the locked gun offer gets its turn.
    if (prefs->HasKey(kRateUsShowedKey)) {
        return false;
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (RateUs* rate = ui->GetPopup<RateUs>()) {
            rate->OnShow();
        }
    }
    prefs->SetString(kRateUsShowedKey, kRateUsShowedMarker);
    prefs->Save();
    return true;
}

void ScreenNormalModeSelectGun::OfferLockedGun() { PopupUnlockGun::OfferLockedGun(); }

void ScreenNormalModeSelectGun::OnHide() {
    ScreenBase::OnHide();
    for (const engine::Ref<engine::ParticleSystem>& embers : listEmbers) {
        if (engine::ParticleSystem* effect = embers.Get()) {
            effect->Stop();
        }
    }
    if (engine::SceneObject* stage = tfEmbers.Get()) {
        stage->SetActive(false);
    }
}

void ScreenNormalModeSelectGun::Refesh() {
    for (const engine::Ref<ItemGun>& row : ListGuns) {
        if (ItemGun* item = row.Get()) {
            item->Refesh();
        }
    }
}

// Keeps the current row if it is still alive, otherwise takes the first unlocked row in list
// order. With no unlocked row nothing is selected, and a press on play then ends at its null
// check.
void ScreenNormalModeSelectGun::SelectDefaultGun() {
    if (ItemGun* selected = currentItem.Get()) {
        selected->SelectGun();
        SelectGun(selected, selected->GetGunData());
        return;
    }
    for (const engine::Ref<ItemGun>& row : ListGuns) {
        if (ItemGun* item = row.Get(); item != nullptr && item->IsUnlocked()) {
            item->SelectGun();
            SelectGun(item, item->GetGunData());
            return;
        }
    }
}

// Also runs when the same row is chosen again: the row is not deselected, but the texts are set
// and the picture swap plays once more.
void ScreenNormalModeSelectGun::SelectGun(ItemGun* itemGun, const GunData& gunData) {
    if (ItemGun* previous = currentItem.Get(); previous != nullptr && previous != itemGun) {
        previous->DeselectGun();
    }
    currentItem = itemGun;
    if (itemGun != nullptr) {
        itemGun->SelectGun();
    }
    if (engine::Text* description = tmpContent.Get()) {
        description->text = BreakLines(gunData.gunInfo.gunContent, contentLineLength);
    }
    if (engine::Text* header = tmpHeaderGunName.Get()) {
        header->text = gunData.gunInfo.gunName;
    }
    // A gun whose model is not drawn yet can be chosen and read about, but not handled.
    if (engine::Button* play = btnPlay.Get()) {
        play->interactable = CanPlay(gunData);
    }

    engine::Image* picture = imgReviewGun.Get();
    if (picture == nullptr) {
        return;
    }
    // Every large picture shares one frame size, so the size taken from the picture on show now
    // fits the next one too.
    picture->SetNativeSize();
    // Stays true through both halves of the swap, 0.25 s shrinking and 0.25 s growing, and is
    // cleared only when the growth completes.
    isAnim = true;
    // The callback below runs after this method has returned, so it captures the sprite pointer
    // and not the gunData reference, which may no longer be valid by then.
    const engine::VectorSprite* next = gunData.spriteReview;
    engine::TweenSet& tweens = runtime().tweens();
    // A quick second choice would otherwise leave two tweens pulling the same scale, and the older
    // one could still put its own sprite up.
    tweens.Kill(&picture->transform());
    tweens.ScaleLocal(
        picture->transform(), 0.0f, kPictureSwapSeconds,
        {.ease = engine::Ease::InExpo, .onComplete = [self = engine::Ref<ScreenNormalModeSelectGun>(this), next] {
             ScreenNormalModeSelectGun* screen = self.Get();
             engine::Image* image = screen != nullptr ? screen->imgReviewGun.Get() : nullptr;
             if (image == nullptr) {
                 return;
             }
             // The sprite changes at scale zero, where the switch cannot be seen. A gun with no
             // picture gets a fully transparent image instead of a blank white rectangle.
             image->sprite = next;
             image->color = next != nullptr ? engine::Color::White() : engine::Color::White().WithAlpha(0.0f);
             screen->runtime().tweens().ScaleLocal(image->transform(), 1.0f, kPictureSwapSeconds,
                                                   {.ease = engine::Ease::OutExpo, .onComplete = [self] {
                                                        if (ScreenNormalModeSelectGun* done = self.Get()) {
                                                            done->isAnim = false;
                                                        }
                                                    }});
         }});
}

// Only the sign of delta counts, so 1 and 3 give the same row. With four rows, row 1 selected and
// row 2 locked, a positive delta skips row 2 and returns row 3; from row 3 it returns null.
ItemGun* ScreenNormalModeSelectGun::NextUnlocked(int delta) const {
    if (delta == 0) {
        return currentItem.Get();
    }
    const int count = static_cast<int>(ListGuns.size());
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (ListGuns[static_cast<std::size_t>(i)].Get() == currentItem.Get()) {
            index = i;
        }
    }
    const int step = delta > 0 ? 1 : -1;
    // With nothing selected the walk starts just outside the end it moves away from.
    int i = index >= 0 ? index : (step > 0 ? -1 : count);
    for (i += step; i >= 0 && i < count; i += step) {
        if (ItemGun* item = ListGuns[static_cast<std::size_t>(i)].Get(); item != nullptr && item->IsUnlocked()) {
            return item;
        }
    }
    return nullptr;
}

// With lineLength 10, "one two three" keeps "one two" together (3 + 1 + 3 = 7), but adding "three"
// would need 7 + 1 + 5 = 13, so it starts a new line. Reading by words also folds line breaks and
// repeated spaces in the text into single separators.
std::string ScreenNormalModeSelectGun::BreakLines(const std::string& text, int lineLength) {
    std::istringstream words(text);
    std::string out;
    std::string word;
    int used = 0;
    while (words >> word) {
        const int length = static_cast<int>(word.size());
        // The test on used keeps a break from being put before the very first word, so a word
        // longer than the limit simply fills a line of its own.
        if (used > 0 && used + 1 + length > lineLength) {
            out += '\n';
            used = 0;
        } else if (used > 0) {
            out += ' ';
            ++used;
        }
        out += word;
        used += length;
    }
    return out;
}

void ScreenNormalModeSelectGun::OnButtonPlayClicked() {
    const ItemGun* selected = currentItem.Get();
    if (selected == nullptr) {
        engine::Log::Error("Null lay gi play");
        return;
    }
    const GunData& data = selected->GetGunData();
    if (!CanPlay(data)) {
        // The button is drawn off for such a gun; a press that still arrives changes nothing.
        engine::Log::Warning(std::string("No gun template for ") + std::string(GunTypeName(data.gunType)) +
                             " yet: it cannot be played");
        return;
    }
    GameManager* game = GameManager::Instance();
    SimulatorMode* mode = game != nullptr ? game->simulator.Get() : nullptr;
    // Checked before hiding, so without a mode the list stays up instead of leaving an empty
    // screen.
    if (mode == nullptr) {
        return;
    }
    // Hidden first, which also switches the ember stage off before the gun appears on the bench.
    // The rows survive hiding, so data, which refers into the selected row, is still valid for
    // SpawnGun.
    OnHide();
    mode->SpawnGun(data);
}

void ScreenNormalModeSelectGun::OnButtonSettingClicked() {
    UiHelper::PlayClick();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowPopup<PopupSetting>();
    }
}

void ScreenNormalModeSelectGun::OnButtonBackClicked() {
    UiHelper::PlayClick();
    // The action may run after an ad, so it holds a Ref and looks the screen up again instead of
    // trusting a raw pointer.
    UiHelper::ThroughInterstitial("back_home", [self = engine::Ref<ScreenNormalModeSelectGun>(this)] {
        ScreenNormalModeSelectGun* screen = self.Get();
        if (screen == nullptr) {
            return;
        }
        screen->OnHide();
        if (UIManager* ui = UIManager::Instance()) {
            if (ScreenMenu* menu = ui->GetScreen<ScreenMenu>()) {
                menu->OnShow();
            }
        }
        UiHelper::CheckPoint(3, "step3_back_menu", 4);
    });
}
