// What the parts that chamber a cartridge share — the pistol slide, the charging handle, the
// bolt. Dragged back (the finger moving down the screen) past its back position it chambers a
// cartridge, throwing out one that was already chambered; let go it springs home. The slide
// button runs the same pull as an automatic cycle. Casings fly out along an arc with a spin and
// go back to the pool. The chamber flag is its vote on whether the gun may fire. The models
// differ in what a shot does to the part and when letting go decides the chamber.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/framework/ItemBullet.h"
#include "game/guns/GunElementBase.h"

namespace engine {
class Prefab;
}

class ReloadPartBase : public GunElementBase {
public:
    bool isLoadBullet = false;    // a cartridge is chambered
    bool isDrag = false;          // the current press has dragged the part
    float rotateGunSpeed = 4.0f;  // rate of the gun's tilt while held fully back
    float targetPos = -1.5f;      // local X of the fully-back position
    float dragSpeed = 1.0f;       // drag gain
    float triggerSpeed = 10.0f;   // local units a second of the spring-back
    float defaultPosX = 0.0f;     // local X at rest, read when created
    float defaultChargingPosX = 0.0f;
    float targetChargingPosX = 0.0f;
    engine::Quaternion targetRotate = engine::Quaternion::Euler(0, 0, -2);  // the gun's tilt while racking
    engine::Ref<engine::Transform> tfBulletPos;     // where a chambered cartridge sits
    engine::Ref<engine::Transform> tfBulletEndPos;  // where an ejected casing lands
    engine::Ref<engine::Transform> tfCharging;      // snaps back on each ejection; may be absent
    float offsetY = 1.0f;                           // height of the ejection arc
    float offsetChargingX = 0.7f;                   // travel of tfCharging
    float reloadAutoDuration = 0.1f;                // seconds of each half of the automatic cycle
    bool isAnim = false;                            // the automatic cycle is running
    const engine::Prefab* bulletPrefab = nullptr;   // the cartridge template, spawned through the pool
    engine::Ref<ItemBullet> currentBullet;          // the cartridge now in the chamber, or none

    void OnCreate() override;
    void OnPress() override;
    void OnDrag(engine::Vector2 dragDif) override;
    void OnRelease() override;
    [[nodiscard]] bool CheckElement() override { return isLoadBullet; }
    void OnReset() override { isLoadBullet = false; }
    void OnReloadPart() override;

protected:
    ReloadPartBase() = default;
    explicit ReloadPartBase(float arcHeight) : offsetY(arcHeight) {}

    // At once when the finger lets go, whether or not it dragged.
    virtual void OnLetGo() {}
    // When the part has sprung home after a release; by default the release sound of a drag.
    virtual void OnSprungHome(bool dragged);
    // A pistol's shot: the slide runs back, throws out the casing, and runs home again.
    void CycleSlide();
    // Shows a fresh cartridge in the chamber.
    void SpawnBullet();
    // Throws out the chambered cartridge; with no bullets left it stays where it is.
    void RemoveBullet();
    [[nodiscard]] float BulletCount() const;
    // Ends a running automatic cycle where it is, so the part can be worked again.
    void StopCycle();

private:
    void CycleBack();

    engine::TweenHandle cycleReturn_;  // the automatic cycle's pending return
};
