// The social SDK of the tests, driven by hand: the test ends its start-up and makes it cover
// and uncover the game; every callback goes through the dispatcher.
#pragma once

#include "platform/SocialService.h"

namespace engine {
class Runtime;
}

namespace platform {

class FakeSocial final : public SocialService {
public:
    // The runtime outlives the fake.
    explicit FakeSocial(engine::Runtime& runtime) : runtime_(&runtime) {}

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) override;
    void ActivateApp() override { ++activations_; }

    // Starts initialised, as when another part of the app brought the SDK up first.
    void SetInitialized(bool initialized) { initialized_ = initialized; }
    // Ends the start-up, which worked or not, and calls back.
    void CompleteInit(bool succeeded);
    // The SDK covers the game (HideGame) or gives it back (ShowGame).
    void HideGame();
    void ShowGame();

    [[nodiscard]] int Activations() const { return activations_; }
    [[nodiscard]] int InitializeCalls() const { return initializeCalls_; }

private:
    void PostHideShow(bool isGameShown);

    engine::Runtime* runtime_;
    InitCallback onInitComplete_;
    HideShowCallback onHideShow_;
    bool initialized_ = false;
    int activations_ = 0;
    int initializeCalls_ = 0;
};

}  // namespace platform
