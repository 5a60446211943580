// The layouts of the settings popup and the two master-mode popups, laid out by the Home scene's
// builder. Each builder returns the wired popup, hidden; the caller adds it to the UI manager.
#pragma once

#include "engine/Scene.h"
#include "game/core/PopupLockMasterMode.h"
#include "game/core/PopupSetting.h"
#include "game/core/PopupUnlockMasterMode.h"

PopupSetting& BuildPopupSetting(engine::Scene& scene);
PopupLockMasterMode& BuildPopupLockMasterMode(engine::Scene& scene);
PopupUnlockMasterMode& BuildPopupUnlockMasterMode(engine::Scene& scene);
