// Default showing and hiding of a tab page.
#include "game/core/TabBase.h"

#include "game/core/ScreenBase.h"

void TabBase::OnShowTab() { ScreenBase::SetGroupShown(groupTab.Get(), true); }

void TabBase::OnHideTab() { ScreenBase::SetGroupShown(groupTab.Get(), false); }
