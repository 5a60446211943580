// Default showing and hiding of a screen through its canvas group.
#include "game/core/ScreenBase.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"

void ScreenBase::SetGroupShown(engine::CanvasGroup* group, bool shown) {
    if (group == nullptr) {
        return;
    }
    // A zero-length fade rather than a plain alpha write: the fade still running from an earlier
    // call is stopped first and cannot overwrite the new state a frame later.
    engine::Runtime::Current().tweens().Kill(group);
    group->Fade(shown ? 1.0f : 0.0f, 0.0f);
    group->blocksRaycasts = shown;
}

void ScreenBase::OnInit() { OnHide(); }

void ScreenBase::OnShow() {
    SetGroupShown(cvGroup.Get(), true);
    isShowing = true;
}

void ScreenBase::OnHide() {
    SetGroupShown(cvGroup.Get(), false);
    isShowing = false;
}
