// Lays out the shooting range: the range's world (the scenery down the lane, the board's home, the
// first-person gun's plane and the confetti), the board and its holes, and the range's screens
// and popups — the gun carousel, the level list and its rows, the gameplay screen, the result
// popup with its rows and marks, and the tutorial.
#pragma once

#include <cstdint>

#include "engine/Camera.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/modes/range/PopupResult.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/range/ShootingRangeMode.h"

namespace engine {
class ClipLibrary;
class SpriteLibrary;
}  // namespace engine
struct GameContent;

// The range's sorting layers: scenery, then the board and its holes, then the confetti, all under
// the first-person gun's. The zoom camera draws these and nothing above them.
inline constexpr int kRangeSceneryLayer = 2;
inline constexpr int kRangeBoardLayer = 3;
inline constexpr int kRangeConfettiLayer = 6;
inline constexpr std::uint32_t kRangeLayerMask = (1u << 9) - 1u;  // layers 0 to 8

engine::Prefab RangeHoleTemplate(const engine::SpriteLibrary& sprites);
engine::Prefab RangeBoardTemplate(const engine::SpriteLibrary& sprites, const engine::ClipLibrary& clips,
                                  const engine::Prefab* hole);
engine::Prefab ItemLevelTemplate();
engine::Prefab ItemResultTemplate();
engine::Prefab ResultMarkTemplate(const engine::SpriteLibrary& sprites);

ShootingRangeMode& BuildShootingRangeMode(engine::Scene& scene, const GameContent& content, engine::Camera& mainCamera);
ScreenShootingRangeGameplay& BuildScreenShootingRangeGameplay(engine::Scene& scene, const GameContent& content);
ScreenShootingRangeSelectGun& BuildScreenShootingRangeSelectGun(engine::Scene& scene, const GameContent& content);
ScreenShootingRangeSelectLevel& BuildScreenShootingRangeSelectLevel(engine::Scene& scene, const GameContent& content);
PopupResult& BuildPopupResult(engine::Scene& scene, const GameContent& content);
ScreenShootingRangeTutorial& BuildScreenShootingRangeTutorial(engine::Scene& scene, const GameContent& content);
