// A range gun's level list: one row per level, built afresh each time a gun is chosen, each row
// locked or playable as the profile says (read again every time the list is shown). The
// keyboard's arrows move a selection frame over the playable rows and Enter plays the selected one.
#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "game/core/ScreenBase.h"
#include "game/core/ShootingRangeAsset.h"
#include "game/modes/range/ItemLevel.h"

class ScreenShootingRangeSelectLevel : public ScreenBase {
public:
    ShootingRangeContent content;
    engine::Ref<engine::RectTransform> tfContent;  // the rows' parent, inside a scrolling list
    const engine::Prefab* tfItemPrefab = nullptr;  // the row template; not owned
    std::vector<engine::Ref<ItemLevel>> listLevels;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Text> tmpGunName;  // the chosen gun's name over the list
    // Where the rows go in tfContent: a grid of `columns` from the first cell, a cell's step apart.
    engine::Vector2 rowStart;
    engine::Vector2 rowStep{300.0f, -300.0f};
    int columns = 5;

    void OnInit() override;
    ScreenShootingRangeSelectLevel& InitData(const ShootingRangeContent& gun);
    void OnShow() override;
    ScreenShootingRangeSelectLevel& Refesh();
    void ClearLevel();

    // The selection frame moves to the nearest playable row `delta` rows away (the first or the
    // last playable one when nothing is selected); the selected row's level button, or none.
    void MoveFocus(int delta);
    [[nodiscard]] engine::Button* FocusedButton() const;

private:
    int focus_ = -1;  // index of the selected row in listLevels, -1 for none
};
