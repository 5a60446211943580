// The range's first lesson, shown on the first entry into the master mode: a gun glides onto the
// target, a swipe hint shows how to aim, then a pulsing fire button waits for one tap. That single
// demonstration shot leaves a hole, a celebration and confetti follow, and a completion panel
// slides in whose Menu button leads to the gun carousel.
#pragma once

#include <vector>

#include "engine/AudioClip.h"
#include "engine/Button.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/core/ScreenBase.h"

class ScreenShootingRangeTutorial : public ScreenBase {
public:
    static constexpr float kGlideSeconds = 2.0f;
    static constexpr float kSwipeSeconds = 1.0f;
    static constexpr float kPulseSeconds = 0.75f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr double kConfettiAfter = 1.0;  // real seconds after the shot
    static constexpr double kPanelAfter = 2.0;     // real seconds after the confetti
    static constexpr float kPanelY = -90.0f;       // where the completion panel comes to rest
    static constexpr float kPanelSeconds = 1.0f;

    engine::Ref<engine::Transform> gun;       // the demonstration gun's picture
    engine::Ref<engine::Transform> tfTarget;  // where the gun glides to
    engine::Ref<engine::Transform> step2;     // the second step, with the pulsing fire button
    engine::Ref<engine::Button> btnFire;
    engine::Ref<engine::Transform> tfTmpSwipe;  // the swipe hint
    engine::Ref<engine::Transform> hole;
    engine::Ref<engine::Transform> popupComplete;
    engine::Ref<engine::Transform> panelComplete;
    engine::Ref<engine::Button> btnMenu;
    engine::Ref<engine::Button> btnSkip;  // the Menu button's way out before the end
    engine::Ref<engine::ParticleSystem> fxConfetti;
    engine::AudioClip fireClip;
    engine::AudioClip celebClip;
    engine::AudioClip clapClip;
    bool isShoot = false;
    // The world stage behind the screen (the range backdrop and the confetti): up while it is.
    engine::Ref<engine::SceneObject> tfStage;

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    // The picture's recoil.
    void OnFire();

private:
    void OnFireClicked();
    void OnMenu();
    void StopScript();

    std::vector<engine::TweenHandle> pending_;  // the script's delayed calls
};
