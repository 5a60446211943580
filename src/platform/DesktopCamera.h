// The desktop's camera: the permission is granted unless the settings say otherwise, and the
// torch is a white glow around the window's edge, on the platform UI layer over everything and
// letting touches through, for as long as it is on.
#pragma once

#include <memory>

#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/CameraService.h"

namespace platform {

class DesktopCamera final : public CameraService, public CameraDevice {
public:
    static constexpr const char* kFlashName = "TorchFlash";
    static constexpr float kEdgeWidth = 28.0f;  // reference px

    // The runtime outlives the camera.
    DesktopCamera(engine::Runtime& runtime, bool permissionGranted);
    ~DesktopCamera() override;
    DesktopCamera(const DesktopCamera&) = delete;
    DesktopCamera& operator=(const DesktopCamera&) = delete;

    void RequestPermission(PermissionCallback done) override;
    [[nodiscard]] CameraDevice* CurrentDevice() override { return authorized_ ? this : nullptr; }

    [[nodiscard]] bool HasTorch() const override { return true; }
    [[nodiscard]] bool IsTorchOn() const override { return torchOn_; }
    void SetTorchOn(bool on) override;

    // Times the torch was switched on.
    [[nodiscard]] int Flashes() const { return flashes_; }

private:
    engine::SceneObject& Flash();

    engine::Runtime* runtime_;
    bool permissionGranted_;
    bool authorized_ = false;
    bool torchOn_ = false;
    int flashes_ = 0;
    engine::Ref<engine::SceneObject> flash_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
