// The rule of the service managers (ads, app-open ads, consent, analytics start-up, social):
// the first instance registers itself in a class-wide slot and lives across scene loads; a
// later duplicate destroys its own object.
#pragma once

#include "engine/SceneObject.h"

// Returns whether `self` is (now) the registered instance; false for a duplicate, whose object
// is destroyed at the end of the frame.
template <typename T>
bool ClaimServiceInstance(T*& instance, T& self) {
    if (instance != nullptr && instance != &self) {
        self.object().Destroy();
        return false;
    }
    instance = &self;
    self.object().MarkSurvivesLoad();
    return true;
}
