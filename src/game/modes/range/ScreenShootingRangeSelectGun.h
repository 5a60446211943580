// The range's gun carousel: one gun at a time, its large picture and name, previous and next
// (wrapping round both ways, the picture shrinking away and growing back with each change) and
// the fire button that takes the gun to its level list. Embers rise behind the picture while the
// screen is up, and a showing may offer a locked gun of the normal mode.
#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/core/ScreenBase.h"
#include "game/core/ShootingRangeAsset.h"

class ScreenShootingRangeSelectGun : public ScreenBase {
public:
    static constexpr float kChangeSeconds = 0.25f;  // each half of a change: shrinking, growing

    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnPrev;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnFire;
    engine::Ref<engine::Image> imgReviewGun;
    engine::Ref<engine::Text> tmpGunName;
    std::vector<engine::Ref<engine::ParticleSystem>> listEmbers;
    // The world stage behind the screen's see-through middle: up while the screen is.
    engine::Ref<engine::SceneObject> tfEmbers;

    int index = 0;
    std::vector<ShootingRangeContent> listContents;  // the range catalogue, in carousel order
    bool isAnim = false;                             // a change is animating

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    [[nodiscard]] const ShootingRangeContent* Current() const;

private:
    void OnNext();
    void OnPrev();
    void Step(int delta);
    void ChangeGun();
    void ShowCurrent();
    void OfferLockedGun();
    void OnBackClicked();
    void OnFireClicked();
};
