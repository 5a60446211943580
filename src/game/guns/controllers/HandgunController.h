// The pistols and the revolver: no fire mode and no sustained fire; each press of the fire button
// or the trigger tries one shot, with no rate limit, and the whole shot is done there.
#pragma once

#include <span>
#include <string_view>

#include "game/guns/controllers/PartsController.h"

class HandgunController : public PartsController {
public:
    void OnShoot() override;

protected:
    HandgunController(MagazineNotices notices, std::span<const ShotStep> order, std::string_view refusalLog = {},
                      bool fixedKick = false)
        : PartsController(notices, order, fixedKick), refusalLog_(refusalLog) {}

private:
    std::string_view refusalLog_;  // written before the empty click, if any
};
