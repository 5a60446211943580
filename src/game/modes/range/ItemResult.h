// One shot's row on the result popup: its number in firing order, its points coloured by how good
// they are, and "Hit" or "Miss".
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "game/framework/PoolElement.h"
#include "game/modes/range/HitPoint.h"

class ItemResult : public PoolElement {
public:
    static constexpr const char* kNamePrefix = "ItemResult_";  // "ItemResult_1" is the first shot
    static constexpr float kBest = 8.0f;                       // points from which a shot is best
    static constexpr float kHigh = 7.0f;                       // points from which it is high

    engine::Ref<engine::Text> tmpStt;  // the shot's number
    engine::Ref<engine::Text> tmpPoint;
    engine::Ref<engine::Text> tmpHitStatus;
    engine::Color colorBest;
    engine::Color colorHight;
    engine::Color colorDefault;

    void InitData(const HitPoint& item, int index);
    // The colour of a shot's points, judged on the value as it is shown (7.995 reads 8.00: best).
    [[nodiscard]] engine::Color ColorFor(float point) const;
};
