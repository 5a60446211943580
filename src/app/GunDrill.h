// Works any gun by its four controls alone — magazine, slide, lock and fire — as a player would
// press them, waiting for each motion to finish: the gallery poses guns with it and the tests
// drive every model with it. What to press comes from the parts the gun carries: a box magazine,
// a revolver cylinder or a belt under its cover; a slide, handle or bolt; a selector, a safety
// lever or a revolver hammer.
#pragma once

#include <functional>

#include "engine/Runtime.h"
#include "game/guns/GunBase.h"

namespace app {

class GunDrill {
public:
    struct Controls {
        std::function<void()> magazine;
        std::function<void()> slide;
        std::function<void()> lock;
        std::function<void()> fire;
    };

    // The gun's own operations, as the simulator screen's buttons call them.
    GunDrill(GunBase& gun, engine::Runtime& runtime);
    GunDrill(GunBase& gun, engine::Runtime& runtime, Controls controls);

    // Magazine, cylinder or belt in and the gun full.
    void Load();
    // Loaded, chambered, and the safety off or the selector at Auto where there is one.
    void Ready();
    // One press of fire, then the bolt worked again where the gun needs it; true when a bullet went.
    bool Fire();
    // Fires until the gun is empty (at most `limit` presses); the shots fired.
    int Empty(int limit = 500);

private:
    void Wait(double seconds) { runtime_.RunFor(seconds); }

    GunBase& gun_;
    engine::Runtime& runtime_;
    Controls controls_;
};

}  // namespace app
