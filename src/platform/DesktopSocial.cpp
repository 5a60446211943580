// The desktop social SDK: a short start-up and nothing else.
#include "platform/DesktopSocial.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace platform {

// Plays a start-up that completes on a later tick: Initialize stores the callback and a wall-clock
// deadline, and the ticker finishes the job once that passes. The ticker watches alive_ through a
// weak pointer and goes quiet when the service is destroyed.
DesktopSocial::DesktopSocial(engine::Runtime& runtime) : runtime_(&runtime) {
    std::weak_ptr<bool> alive = alive_;
    runtime.AddTicker([this, alive](double) {
        if (!alive.expired()) {
            Tick();
        }
    });
}

void DesktopSocial::Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) {
    (void)onHideShow;  // nothing on the desktop ever covers the game
    if (initDue_ || initialized_) {
        engine::Log::Warning("Social SDK: initialised twice; the second request is ignored.");
        return;
    }
    onInitComplete_ = std::move(onInitComplete);
    initDue_ = runtime_->wallClock().Seconds() + kInitSeconds;
}

void DesktopSocial::ActivateApp() {
    ++activations_;
    engine::Log::Debug("Social SDK: app activation reported.");
}

void DesktopSocial::Tick() {
    if (!initDue_ || runtime_->wallClock().Seconds() < *initDue_) {
        return;
    }
    // Clearing the deadline makes completion happen once; the flag is set before posting, so the
    // callback already finds the service initialised.
    initDue_.reset();
    initialized_ = true;
    if (onInitComplete_) {
        runtime_->dispatcher().Post(std::move(onInitComplete_));
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        onInitComplete_ = nullptr;
    }
}

}  // namespace platform
