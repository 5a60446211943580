// The revolver's controller: its cylinder keeps its own state; a refusal says so in the log.
#pragma once

#include "game/guns/controllers/HandgunController.h"

class AnacondaController : public HandgunController {
public:
    static constexpr ShotStep kOrder[] = {ShotStep::Vibrate, ShotStep::Flash, ShotStep::Particles, ShotStep::Sound,
                                          ShotStep::Bullet,  ShotStep::Kick,  ShotStep::Parts,     ShotStep::Screen};

    AnacondaController() : HandgunController(MagazineNotices::None, kOrder, "K co dan hoac chua xong") {}
};
