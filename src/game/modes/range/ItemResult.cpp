// A result row.
#include "game/modes/range/ItemResult.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/modes/range/RangeNumbers.h"

// Turns one shot record into a numbered row, with the points' text and colour both worked out
// through RangeNumbers.
void ItemResult::InitData(const HitPoint& item, int index) {
    object().SetName(kNamePrefix + std::to_string(index + 1));
    if (engine::Text* text = tmpStt.Get()) {
        text->text = std::to_string(index + 1);
    }
    if (engine::Text* text = tmpPoint.Get()) {
        text->text = RangeNumbers::FormatPoints(item.point);
        text->color = ColorFor(item.point);
    }
    if (engine::Text* text = tmpHitStatus.Get()) {
        text->text = item.isHit ? "Hit" : "Miss";
    }
}

engine::Color ItemResult::ColorFor(float point) const {
    // Judging the raw value could put a lower band's colour on points that read 8.00.
    const float shown = RangeNumbers::RoundedPoints(point);
    // The higher band is tested first, because 8.5 would pass both tests.
    if (shown >= kBest) {
        return colorBest;
    }
    if (shown >= kHigh) {
        return colorHight;
    }
    return colorDefault;
}
