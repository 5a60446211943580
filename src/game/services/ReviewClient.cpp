// The in-app review request.
#include "game/services/ReviewClient.h"

#include <memory>

#include "platform/Services.h"

namespace {

// What one asynchronous answer leaves for the routine to read. Shared with the callback, which
// may come after the routine was stopped.
struct Answer {
    bool done = false;
    int errorCode = 0;
    platform::ReviewService::ReviewInfo info;
};

}  // namespace

void ReviewClient::StartRequestReview() { StartRoutine(RequestReview()); }

engine::Routine ReviewClient::RequestReview() {
    platform::ReviewService& review = platform::Services::Review();
    const auto request = std::make_shared<Answer>();
    review.RequestReviewFlow([request](int errorCode, platform::ReviewService::ReviewInfo info) {
        request->done = true;
        request->errorCode = errorCode;
        request->info = info;
    });
    engine::WaitUntil requested{[request] { return request->done; }};
    co_await requested;
    if (request->errorCode != 0) {
        co_return;
    }
    reviewInfo = request->info;
    const auto launch = std::make_shared<Answer>();
    review.LaunchReviewFlow(*reviewInfo, [launch] { launch->done = true; });
    engine::WaitUntil launched{[launch] { return launch->done; }};
    co_await launched;
    reviewInfo.reset();
}
