// A gun model's catalogue pictures, drawn from the very shapes of its template: every piece at
// rest with the magazine in, fitted into one frame size per kind so that a pistol is never
// stretched into a rifle's frame. The tutorial picture adds the handling marks: an arrow under
// the magazine (push it in), a downward arrow by the charging handle (pull it down), a turning
// arrow round the selector and a ring on the trigger (press it).
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/VectorSprite.h"

class GunTemplate;

struct GunPictures {
    static constexpr engine::Vector2 kReviewSize{1200.0f, 600.0f};
    static constexpr engine::Vector2 kIconSize{400.0f, 200.0f};
    static constexpr engine::Vector2 kTutorialSize{1600.0f, 800.0f};

    std::unique_ptr<engine::VectorSprite> review;    // the gun list's large picture and the unlock popup's
    std::unique_ptr<engine::VectorSprite> icon;      // the gun list's row
    std::unique_ptr<engine::VectorSprite> tutorial;  // the simulator's handling tutorial

    // The three pictures, or the sentence that says why they cannot be drawn.
    [[nodiscard]] static GunPictures Draw(const GunTemplate& gun, std::string& error);
    // The gun whole at rest, magazines in, at the template's own scale (100 sprite units to a world
    // unit) with its pivot at the gun's origin: what stands in for the gun where it is seen as one
    // picture (the range's first-person view). Null, with the reason, when it draws nothing.
    [[nodiscard]] static std::unique_ptr<engine::VectorSprite> AtRest(const GunTemplate& gun, std::string& error);
};
