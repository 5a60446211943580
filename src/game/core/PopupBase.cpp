// Default showing and hiding of a popup through its canvas group.
#include "game/core/PopupBase.h"

#include "game/core/ScreenBase.h"

void PopupBase::OnInit() { OnHide(); }

void PopupBase::OnShow() { ScreenBase::SetGroupShown(canvasGroup.Get(), true); }

void PopupBase::OnHide() { ScreenBase::SetGroupShown(canvasGroup.Get(), false); }
