// A camera for tests: permission requests wait until the test answers them, and the torch
// remembers every switch.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Dispatcher.h"
#include "platform/CameraService.h"

namespace platform {

class FakeCamera final : public CameraService, public CameraDevice {
public:
    explicit FakeCamera(engine::Dispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    void RequestPermission(PermissionCallback done) override { pending_.push_back(std::move(done)); }
    [[nodiscard]] CameraDevice* CurrentDevice() override { return deviceAvailable ? this : nullptr; }

    [[nodiscard]] bool HasTorch() const override { return hasTorch; }
    [[nodiscard]] bool IsTorchOn() const override { return torchOn_; }
    void SetTorchOn(bool on) override {
        torchOn_ = on;
        torchSwitches.push_back(on);
    }

    // Answers every request asked so far, through the dispatcher; Authorized makes the device
    // available.
    void Answer(CameraPermission answer) {
        if (answer == CameraPermission::Authorized) {
            deviceAvailable = true;
        }
        for (PermissionCallback& done : std::exchange(pending_, {})) {
            dispatcher_->Post([done = std::move(done), answer] {
                if (done) {
                    done(answer);
                }
            });
        }
    }
    [[nodiscard]] int PendingRequests() const { return static_cast<int>(pending_.size()); }

    bool hasTorch = true;
    bool deviceAvailable = false;
    std::vector<bool> torchSwitches;

private:
    engine::Dispatcher* dispatcher_;
    std::vector<PermissionCallback> pending_;
    bool torchOn_ = false;
};

}  // namespace platform
