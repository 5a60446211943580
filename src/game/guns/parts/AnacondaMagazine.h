// The revolver's swing-out cylinder: a press swings it out (the gun emptied, the hammer let down)
// and the speed loader runs; once loaded, the next press swings it back and fills the gun. Each
// shot turns it on. The revolver fires only with it closed.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/guns/GunElementBase.h"
#include "game/guns/parts/AnacondaBackTrigger.h"
#include "game/guns/parts/AnacondaBulletMag.h"
#include "game/guns/parts/AnacondaReloadState.h"

class AnacondaMagazine : public GunElementBase {
public:
    AnacondaReloadState anacondaReloadState = AnacondaReloadState::None;
    engine::Ref<engine::Transform> tfRotate;  // the cylinder body that turns
    float rotateAngle = 180.0f;               // degrees a turn, about y
    engine::Ref<engine::Transform> tfDrop;    // marker of the swung-out position
    engine::Ref<AnacondaBulletMag> bulletMag;
    engine::Ref<AnacondaBackTrigger> backTrigger;
    engine::Vector3 defaultPos;  // the part's local position at init

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    void OnReload() override { OnPress(); }
    void OnTrigger() override;
    [[nodiscard]] bool CheckElement() override { return anacondaReloadState == AnacondaReloadState::None; }
    void SetReloadState(AnacondaReloadState state) { anacondaReloadState = state; }

private:
    void Open();
    void Close();
    void Turn(float degrees);
};
