// The real Home scene as the range's tests play it: the normal mode's rig (shipped content, fake
// ads and services) with the master mode open and its tutorial seen, and the steps a player takes
// through the range — a level started, shots fired by the button or placed on the board, the level
// run to its end.
#pragma once

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressKeys.h"
#include "game/modes/range/MeteBoard.h"
#include "game/modes/range/PlayerMovement.h"
#include "game/modes/range/PlayerScope.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/modes/range/PopupResult.h"
#include "game/modes/range/ScreenShootingRangeGameplay.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeSelectLevel.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/range/ShootingRangeMode.h"
#include "game/modes/simulator/NormalModeRig.h"

namespace testsupport {

struct RangeRig {
    NormalModeRig n;

    RangeRig() {
        if (DataUser* user = DataManager::Instance()->GetData<DataUser>()) {
            user->dataSave.isUnlockMasterMode = true;
        }
        n.rig.store.SetInt(ProgressKeys::kFirstMaster, 1);
        n.Menu().OnShow();  // its open master-mode button
        // A game some seconds old, as a player's always is by the range: every rate has passed.
        n.rig.Seconds(2);
    }

    [[nodiscard]] SimulatorRig& rig() { return n.rig; }
    [[nodiscard]] engine::Runtime& rt() { return n.rig.rt; }
    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(); }
    [[nodiscard]] ShootingRangeMode& Range() { return *GameManager::Instance()->shootingRange; }
    [[nodiscard]] ScreenShootingRangeGameplay& Gameplay() { return *Ui().GetScreen<ScreenShootingRangeGameplay>(); }
    [[nodiscard]] ScreenShootingRangeSelectGun& Carousel() { return *Ui().GetScreen<ScreenShootingRangeSelectGun>(); }
    [[nodiscard]] ScreenShootingRangeSelectLevel& Levels() { return *Ui().GetScreen<ScreenShootingRangeSelectLevel>(); }
    [[nodiscard]] ScreenShootingRangeTutorial& Tutorial() { return *Ui().GetScreen<ScreenShootingRangeTutorial>(); }
    [[nodiscard]] PopupResult& Result() { return *Ui().GetPopup<PopupResult>(); }
    [[nodiscard]] DataUser& Profile() { return *DataManager::Instance()->GetData<DataUser>(); }

    // The shipped range record of a model.
    [[nodiscard]] static const ShootingRangeContent& Content(GunType type) {
        const ShootingRangeContent* content = ShippedContent().catalogue->ShootingRange().GetData(type);
        if (content == nullptr) {
            ADD_FAILURE() << "no range record for " << GunTypeName(type);
            std::abort();
        }
        return *content;
    }
    // The model's record with one level of its own, for the edge cases the shipped levels lack.
    [[nodiscard]] static ShootingRangeContent WithLevel(GunType type, int distance, int point, int maxBullet,
                                                        int maxTime) {
        ShootingRangeContent content = Content(type);
        content.gunChallenge.listChanllenges = {{true, distance, point, maxBullet, maxTime}};
        return content;
    }

    // Starts the level as its row does (the menu the rig begins on out of the way), and lets the
    // shooter and the board start.
    void Start(const ShootingRangeContent& content, int index = 0) {
        Ui().HideScreen<ScreenMenu>();
        Range().OnShow(content, index);
        rt().RunFrames(1);
    }
    [[nodiscard]] PlayerShootingRangeController& Player() {
        PlayerShootingRangeController* player = Range().currentPlayer.Get();
        if (player == nullptr) {
            ADD_FAILURE() << "no shooter";
            std::abort();
        }
        return *player;
    }
    [[nodiscard]] MeteBoard& Board() {
        MeteBoard* board = Range().currentBoard.Get();
        if (board == nullptr) {
            ADD_FAILURE() << "no board";
            std::abort();
        }
        return *board;
    }
    // The world point of (x, y) of the board's drawing surface.
    [[nodiscard]] engine::Vector3 OnBoard(float x, float y) { return Board().container->TransformPoint({x, y, 0}); }
    // A shot that struck the board at (x, y) of its surface.
    void Hit(float x, float y) { Board().OnFire(OnBoard(x, y)); }
    // A finger on the fire button for one frame, then lifted.
    void TapFire() { n.Tap(Gameplay().btnFire->object()); }
    // Past the board's slide home and the second before the result.
    void ToResult() { rig().Seconds(2.2); }
    // The holes on the board.
    [[nodiscard]] int Holes() { return Board().container->ChildCount() - 3; }  // beside the three markers
    [[nodiscard]] int Beeps() const { return n.rig.CountLogged("Warning beep"); }
    [[nodiscard]] engine::Camera& Main() { return *rt().MainCamera(); }
    [[nodiscard]] engine::Camera& Zoom() { return *GameManager::Instance()->cameraZoom; }
    // Where the main camera sees a world point, in screen pixels.
    [[nodiscard]] engine::Vector2 OnScreen(engine::Vector3 world) {
        const engine::Vector3 p = Main().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

}  // namespace testsupport
