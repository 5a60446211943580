// The menu's show-time refresh of the master-mode buttons.
#include "game/core/ScreenMenu.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"

void ScreenMenu::OnInit() {
    ScreenBase::OnInit();
    // The three buttons' click handlers (mode entry, the locked-mode explanation) are wired here
    // together with the screens they lead to.
}

void ScreenMenu::OnShow() {
    ScreenBase::OnShow();
    Refesh();
}

void ScreenMenu::Refesh() {
    const DataManager* data = DataManager::Instance();
    const DataUser* user = data != nullptr ? data->GetData<DataUser>() : nullptr;
    // A scene without a profile is a set-up mistake; the mode then reads as locked rather than
    // taking the game down.
    const bool open = user != nullptr && user->IsUnlockMasterMode();
    if (engine::Button* button = btnMasterMode.Get()) {
        button->object().SetActive(open);
    }
    if (engine::Button* button = btnMasterModeClocked.Get()) {
        button->object().SetActive(!open);
    }
    if (open) {
        if (engine::Transform* pulse = btnMasterTrans.Get()) {
            engine::TweenSet& tweens = engine::Runtime::Current().tweens();
            tweens.Kill(pulse);
            tweens.ScaleLocal(*pulse, 1.1f, 0.75f, {.loops = -1, .loopType = engine::LoopType::Yoyo});
        }
    }
}
