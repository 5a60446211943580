// The layout of the rating popup, laid out by the Home scene's builder.
#pragma once

#include "engine/Scene.h"
#include "game/services/RateUs.h"

struct GameContent;

// The "RateUs" panel with its five stars, the rate button and its review client, hidden.
RateUs& BuildRateUs(engine::Scene& scene, const GameContent& content);
