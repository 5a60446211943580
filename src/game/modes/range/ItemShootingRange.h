// A holder of one range gun's record, for a list of range guns; no screen uses it at present.
#pragma once

#include "game/core/ShootingRangeAsset.h"
#include "game/framework/PoolElement.h"

class ItemShootingRange : public PoolElement {
public:
    void Init(const ShootingRangeContent& item) { content = item; }
    [[nodiscard]] const ShootingRangeContent& GetContent() const { return content; }

private:
    ShootingRangeContent content;
};
