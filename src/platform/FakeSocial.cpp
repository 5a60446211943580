// The hand-driven social SDK of the tests.
#include "platform/FakeSocial.h"

#include <utility>

#include "engine/Runtime.h"

namespace platform {

// Stores the game's two callbacks and posts them when the test ends the start-up or covers and
// uncovers the game.
void FakeSocial::Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) {
    ++initializeCalls_;
    onInitComplete_ = std::move(onInitComplete);
    onHideShow_ = std::move(onHideShow);
}

void FakeSocial::CompleteInit(bool succeeded) {
    // Set before posting, so the callback finds the result in IsInitialized; it is posted after a
    // failure too.
    initialized_ = succeeded;
    if (onInitComplete_) {
        runtime_->dispatcher().Post(onInitComplete_);
    }
}

void FakeSocial::HideGame() { PostHideShow(false); }

void FakeSocial::ShowGame() { PostHideShow(true); }

void FakeSocial::PostHideShow(bool isGameShown) {
    if (onHideShow_) {
        // Captures a copy, leaving the stored callback in place for the next hide or show.
        runtime_->dispatcher().Post([callback = onHideShow_, isGameShown] { callback(isGameShown); });
    }
}

}  // namespace platform
