// The MP5's controller: every magazine change reaches the charging handle, which must be pulled again.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class Mp5Controller : public AutomaticController {
public:
    Mp5Controller() : AutomaticController({}, MagazineNotices::InAndOut, kStandardOrder) {}
};
