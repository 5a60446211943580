// The layouts of the normal mode's gun list, its row template, the gun unlock popup, and the
// world stage the list's embers rise on, laid out by the Home scene's builder.
#pragma once

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/modes/simulator/PopupUnlockGun.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"

struct GameContent;

// The template of one row (an ItemGun), which the list spawns once per catalogue gun.
[[nodiscard]] engine::Prefab ItemGunTemplate();

// The "ScreenNormalModeSelectGun" panel with its widgets, rows from `content.itemGunTemplate`,
// and its embers on a world stage behind the picture.
ScreenNormalModeSelectGun& BuildScreenNormalModeSelectGun(engine::Scene& scene, const GameContent& content);

PopupUnlockGun& BuildPopupUnlockGun(engine::Scene& scene);
