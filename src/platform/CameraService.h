// The device's camera, as far as the game uses it: the permission to use it and its torch.
#pragma once

#include <functional>

namespace platform {

// The answer to a permission request; only Authorized lets the game use the camera.
enum class CameraPermission { Authorized, Denied, Restricted, NotDetermined };

// The camera the torch belongs to.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;

    [[nodiscard]] virtual bool HasTorch() const = 0;
    [[nodiscard]] virtual bool IsTorchOn() const = 0;
    virtual void SetTorchOn(bool on) = 0;
};

class CameraService {
public:
    using PermissionCallback = std::function<void(CameraPermission)>;

    virtual ~CameraService() = default;

    // Asks the player for the camera (the system answers at once when it was given before).
    // The answer arrives on the main thread, through the dispatcher, never from inside the call.
    virtual void RequestPermission(PermissionCallback done) = 0;
    // The current camera; null when there is none or the permission was not granted.
    [[nodiscard]] virtual CameraDevice* CurrentDevice() = 0;
};

}  // namespace platform
