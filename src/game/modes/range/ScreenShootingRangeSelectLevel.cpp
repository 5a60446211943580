// The level list.
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/core/PopupSetting.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/framework/PoolManager.h"
#include "game/framework/SceneObjectExtension.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"

// Builds a grid of level rows for one gun and keeps a selection on it. InitData copies the gun,
// clears the old rows and spawns new ones, so it comes before OnShow, which refreshes the rows and
// then shows the screen. MoveFocus chooses the selected row, and FocusedButton gives its button
// only while that row is playable. Rows are held by weak handles and checked before use.
void ScreenShootingRangeSelectLevel::OnInit() {
    ScreenBase::OnInit();
    UiHelper::Listen(btnSetting, [] {
        UiHelper::PlayClick();
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowPopup<PopupSetting>();
        }
    });
    UiHelper::Listen(btnBack, [this] {
        UiHelper::PlayClick();
        UiHelper::ThroughInterstitial("master_level_back", [self = engine::Ref<ScreenShootingRangeSelectLevel>(this)] {
            ScreenShootingRangeSelectLevel* screen = self.Get();
            if (screen == nullptr) {
                return;
            }
            screen->OnHide();
            if (UIManager* ui = UIManager::Instance()) {
                ui->ShowScreen<ScreenShootingRangeSelectGun>();
            }
        });
    });
}

// Objects, handles and selection go together: focus_ is an index into listLevels and would
// otherwise point at a row of the next gun.
void ScreenShootingRangeSelectLevel::ClearLevel() {
    if (engine::RectTransform* parent = tfContent.Get()) {
        SceneObjectExtension::DestroyAllChild(parent->object());
    }
    listLevels.clear();
    focus_ = -1;
}

ScreenShootingRangeSelectLevel& ScreenShootingRangeSelectLevel::InitData(const ShootingRangeContent& gun) {
    content = gun;
    ClearLevel();
    if (engine::Text* name = tmpGunName.Get()) {
        name->text = std::string(GunTypeName(content.gunType));
    }
    PoolManager* pools = PoolManager::Instance();
    // Without a pool or a row template the gun's name is already set and the list stays empty.
    if (pools == nullptr || tfItemPrefab == nullptr) {
        return *this;
    }
    const int count = static_cast<int>(content.gunChallenge.listChanllenges.size());
    for (int i = 0; i < count; ++i) {
        engine::Transform* spawned = pools->SpawnObject(tfItemPrefab);
        ItemLevel* item = spawned != nullptr ? spawned->object().GetComponent<ItemLevel>() : nullptr;
        // A failed spawn leaves its grid cell empty, and later rows then sit lower in listLevels
        // than their level index.
        if (item == nullptr) {
            continue;
        }
        if (engine::RectTransform* parent = tfContent.Get()) {
            SceneObjectExtension::SetParent(*spawned, &parent->transform());
        }
        if (auto* rect = spawned->object().GetComponent<engine::RectTransform>()) {
            // With 5 columns, i = 7 gives column 2, row 1, so 600 right of and 300 below rowStart.
            // Zero or fewer columns makes a single column and avoids dividing by zero.
            const int column = columns > 0 ? i % columns : 0;
            const int row = columns > 0 ? i / columns : i;
            rect->SetAnchoredPosition(rowStart + engine::Vector2{rowStep.x * static_cast<float>(column),
                                                                 rowStep.y * static_cast<float>(row)});
        }
        item->Init(content, i);
        listLevels.emplace_back(*item);
    }
    return *this;
}

void ScreenShootingRangeSelectLevel::OnShow() {
    Refesh();
    ScreenBase::OnShow();
}

ScreenShootingRangeSelectLevel& ScreenShootingRangeSelectLevel::Refesh() {
    for (const engine::Ref<ItemLevel>& row : listLevels) {
        if (ItemLevel* item = row.Get()) {
            item->OnRefesh();
        }
    }
    // A selection left on a row that is no longer playable is dropped.
    if (focus_ >= 0 && FocusedButton() == nullptr) {
        // A delta of 0 asks for a fresh choice: the first playable row, or none.
        MoveFocus(0);
    }
    return *this;
}

// Only the sign of delta counts. A move goes to the next playable row that way, passing over
// locked ones.
void ScreenShootingRangeSelectLevel::MoveFocus(int delta) {
    const int count = static_cast<int>(listLevels.size());
    const auto playable = [this](int i) {
        const ItemLevel* item = listLevels[static_cast<std::size_t>(i)].Get();
        return item != nullptr && item->IsPlayable();
    };
    int next = -1;
    if (focus_ < 0 || delta == 0) {
        // Nothing selected: the first playable row going forward, the last going back.
        for (int i = 0; i < count; ++i) {
            // With 4 rows and a negative delta this visits 3, 2, 1, 0.
            const int at = delta < 0 ? count - 1 - i : i;
            if (playable(at)) {
                next = at;
                break;
            }
        }
    } else {
        // Starting from the present row keeps the selection where it is when no playable row
        // follows; the list does not wrap.
        next = focus_;
        for (int i = focus_ + (delta > 0 ? 1 : -1); i >= 0 && i<count; i += delta> 0 ? 1 : -1) {
            if (playable(i)) {
                next = i;
                break;
            }
        }
    }
    // Each live row is told, so the old frame goes off as the new one comes on. A next of -1
    // matches no row and clears them all.
    for (int i = 0; i < count; ++i) {
        if (ItemLevel* item = listLevels[static_cast<std::size_t>(i)].Get()) {
            item->SetFocus(i == next);
        }
    }
    focus_ = next;
}

engine::Button* ScreenShootingRangeSelectLevel::FocusedButton() const {
    if (focus_ < 0 || focus_ >= static_cast<int>(listLevels.size())) {
        return nullptr;
    }
    const ItemLevel* item = listLevels[static_cast<std::size_t>(focus_)].Get();
    return item != nullptr && item->IsPlayable() ? item->btnLevel.Get() : nullptr;
}
