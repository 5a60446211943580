// The camera torch that blinks on every shot when the player has the flash setting on. It asks
// for the camera once a run, remembers the answer under "PermissionFlash", and keeps app-open ads
// off while the permission dialog may send the game to the background and back.
#pragma once

#include <string_view>

#include "game/core/MonoSingleton.h"

namespace platform {
class CameraDevice;
}

class FlashManager : public MonoSingleton<FlashManager> {
public:
    static constexpr std::string_view kPermissionKey = "PermissionFlash";

    platform::CameraDevice* cameraDevice = nullptr;  // known once permission is granted this run
    bool isCalled = false;                           // the request has been started this run

    // Starts the permission request, the first time in a run only; returns at once.
    void InitFlash();
    // The torch on, and off again after 0.1 s of real time.
    void FlashMode();
    // Lets app-open ads be offered again.
    void SetAOA();
};
