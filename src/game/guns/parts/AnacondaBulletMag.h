// The revolver's speed loader, a picture: once the cylinder is out it fades in full, slides to the
// cylinder, turns empty, waits, then fades and slides back, and the cylinder is ready to close.
#pragma once

#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/VectorSprite.h"
#include "game/guns/parts/AnacondaReloadState.h"

class AnacondaMagazine;

class AnacondaBulletMag : public engine::Component {
public:
    float defaultPosX = 0.0f;  // local X, read when created
    float targetPosX = 0.0f;   // local X at the cylinder
    float duration = 0.3f;     // seconds of the slide; the fade in takes a third of it
    engine::Ref<engine::SpriteRenderer> sr;  // its picture, looked up when created
    engine::Ref<AnacondaMagazine> magazine;
    const engine::VectorSprite* spriteFullbullet = nullptr;   // the loader with cartridges
    const engine::VectorSprite* spriteEmptybullet = nullptr;  // and without

    void OnCreate() override;
    void InitMagazine(AnacondaMagazine* cylinder);
    void OnShow();
    void OnHide();
};
