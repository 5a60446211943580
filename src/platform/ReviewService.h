// The platform's in-app review: ask for a review flow, then launch it. Whether the platform
// really shows its rating dialog is up to the platform; the game never learns what the player
// did there.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class ReviewService {
public:
    // The platform's handle on one review flow.
    struct ReviewInfo {
        std::uint64_t flow = 0;
    };
    // errorCode 0 is success; then info is the flow to launch.
    using RequestCallback = std::function<void(int errorCode, ReviewInfo info)>;
    using LaunchCallback = std::function<void()>;

    virtual ~ReviewService() = default;

    // Both answer on the main thread, through the dispatcher, never from inside the call.
    virtual void RequestReviewFlow(RequestCallback done) = 0;
    // `done` runs when the flow is over, whether or not a dialog was shown.
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) = 0;
};

}  // namespace platform
