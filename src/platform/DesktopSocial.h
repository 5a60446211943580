// The desktop stand-in for the social SDK: it starts 0.1 s after it is asked, reports app
// activations to the debug log, and never covers the game (the desktop has no login screens).
#pragma once

#include <memory>
#include <optional>

#include "platform/SocialService.h"

namespace engine {
class Runtime;
}

namespace platform {

class DesktopSocial final : public SocialService {
public:
    static constexpr double kInitSeconds = 0.1;

    // The runtime outlives the service.
    explicit DesktopSocial(engine::Runtime& runtime);

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) override;
    void ActivateApp() override;

    [[nodiscard]] int Activations() const { return activations_; }

private:
    void Tick();

    engine::Runtime* runtime_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<double> initDue_;  // wall-clock seconds
    InitCallback onInitComplete_;
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace platform
