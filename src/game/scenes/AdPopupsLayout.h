// The layouts of the two popups of the ad flow, in the range theme: the ad break notice and the
// no-internet cover. Each is a full-screen panel named after its class, built hidden.
#pragma once

#include "engine/Scene.h"
#include "game/ads/PopupAdBreak.h"
#include "game/ads/PopupNointernet.h"

// The "PopupAdBreak" panel; the caller adds it to the UIManager's popups.
PopupAdBreak& BuildPopupAdBreak(engine::Scene& scene);
// The "PopupNointernet" cover, drawn over every other popup; it runs on its own.
PopupNointernet& BuildPopupNointernet(engine::Scene& scene);
