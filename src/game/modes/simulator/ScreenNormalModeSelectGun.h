// The normal mode's gun list: a scrolling row for every catalogue gun, the selected gun's large
// picture (which shrinks away and grows back with each new choice), name and description, play,
// settings and back, and embers rising behind the picture while the screen is up. Each showing
// may announce a newly opened master mode, ask once for a rating, or offer a locked gun.
#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/core/GunData.h"
#include "game/core/ScreenBase.h"
#include "game/modes/simulator/ItemGun.h"

class ScreenNormalModeSelectGun : public ScreenBase {
public:
    // The rating prompt's counter and its once-only marker.
    static constexpr const char* kRateUsKey = "rateus";
    static constexpr const char* kRateUsShowedKey = "rateusisshowed";
    static constexpr const char* kRateUsShowedMarker = "yes";

    const engine::Prefab* tfItemGun = nullptr;   // the row template; not owned
    std::vector<engine::Ref<ItemGun>> ListGuns;  // the rows, in catalogue order
    engine::Ref<ItemGun> currentItem;            // the selected row
    engine::Ref<engine::RectTransform> content;  // the scrolling container of the rows
    // Where the rows go in `content`: the first row's anchored position and the step to the next.
    engine::Vector2 rowStart;
    engine::Vector2 rowStep{0.0f, -220.0f};
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Text> tmpHeaderGunName;
    engine::Ref<engine::Text> tmpContent;
    int contentLineLength = 56;  // characters a line of the description holds before it breaks
    engine::Ref<engine::Image> imgReviewGun;
    std::vector<engine::Ref<engine::ParticleSystem>> listEmbers;
    // The world stage the embers rise on behind the see-through side of the screen: up while the
    // screen is, so that the stage never covers the simulator's bench.
    engine::Ref<engine::SceneObject> tfEmbers;
    bool isAnim = false;  // the picture is changing

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    // Reads every row's unlock state again.
    void Refesh();
    void SelectGun(ItemGun* itemGun, const GunData& gunData);

    // The nearest unlocked row `delta` rows away from the selected one in that direction, without
    // wrapping round; none at the end of the list.
    [[nodiscard]] ItemGun* NextUnlocked(int delta) const;

    // The description as the screen lays it out: words kept whole, lines no longer than
    // `lineLength` characters unless one word is.
    [[nodiscard]] static std::string BreakLines(const std::string& text, int lineLength);

private:
    void GenItemGun(std::vector<GunData>& listGuns);
    void SelectDefaultGun();
    void OnButtonPlayClicked();
    void OnButtonSettingClicked();
    void OnButtonBackClicked();
    [[nodiscard]] bool OfferRating();
    void OfferLockedGun();
};
