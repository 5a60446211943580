// The desktop review flow and its rating card.
#include "platform/DesktopReview.h"

#include <utility>

namespace platform {

// Runs a review in two steps: a request issues a numbered flow, and a launch spends that number
// and puts up the rating card. Closing the card hides it, releases the background hold taken at
// launch and then reports completion. Callbacks go through Post, which delivers them from the
// dispatcher and drops them once the service is gone.
DesktopReview::DesktopReview(engine::Runtime& runtime) : runtime_(&runtime), cards_(runtime) {
    // While the card holds the game in the background no game frame runs: the card takes its
    // own input.
    runtime.AddTicker([this, alive = std::weak_ptr<bool>(alive_)](double) {
        if (auto flag = alive.lock(); flag && *flag) {
            cards_.TakeInput();
        }
    });
}

DesktopReview::~DesktopReview() {
    *alive_ = false;
    // A card still up means the hold pushed at launch is outstanding; popping it keeps pushes and
    // pops paired.
    if (cards_.IsShown(kCardName)) {
        runtime_->PopBackground();
    }
}

void DesktopReview::Post(std::function<void()> action) {
    runtime_->dispatcher().Post([alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
        if (auto flag = alive.lock(); flag && *flag) {
            action();
        }
    });
}

void DesktopReview::RequestReviewFlow(RequestCallback done) {
    const ReviewInfo info{nextFlow_++};
    issued_.insert(info.flow);
    Post([done = std::move(done), info] {
        if (done) {
            done(0, info);
        }
    });
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) {
    auto finish = [this, done = std::move(done)] {
        Post([done] {
            if (done) {
                done();
            }
        });
    };
    // The number is spent before the card is tried. A second launch of flow 1 finds nothing to
    // erase and finishes without a card, count or background hold.
    if (issued_.erase(info.flow) == 0 ||
        !cards_.ShowFullScreen(kCardName, "Enjoying Armory?",
                               "Your rating helps other players find the range. \u2605\u2605\u2605\u2605\u2605",
                               [this, finish] {
                                   cards_.Hide(kCardName);
                                   runtime_->PopBackground();
                                   finish();
                               })) {
        finish();
        return;
    }
    ++launches_;
    runtime_->PushBackground();
}

}  // namespace platform
