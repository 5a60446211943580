// The UMP9's controller: every magazine change reaches the charging handle, which must be pulled again.
#pragma once

#include "game/guns/controllers/AutomaticController.h"

class UmpController : public AutomaticController {
public:
    UmpController() : AutomaticController({}, MagazineNotices::InAndOut, kStandardOrder) {}
};
