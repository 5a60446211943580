// A cartridge that gun parts spawn from their bullet template and hang on a holder; everything
// it needs comes from being a pooled element.
#pragma once

#include "game/framework/PoolElement.h"

class ItemBullet : public PoolElement {};
