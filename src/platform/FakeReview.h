// An in-app review for tests: requests and launches wait until the test ends them.
#pragma once

#include <utility>
#include <vector>

#include "engine/Dispatcher.h"
#include "platform/ReviewService.h"

namespace platform {

class FakeReview final : public ReviewService {
public:
    explicit FakeReview(engine::Dispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    void RequestReviewFlow(RequestCallback done) override { requests_.push_back(std::move(done)); }
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) override {
        launched.push_back(info.flow);
        launches_.push_back(std::move(done));
    }

    // Answers every pending request with `errorCode` and, on success, flow `flow`.
    void AnswerRequests(int errorCode, std::uint64_t flow = 1) {
        for (RequestCallback& done : std::exchange(requests_, {})) {
            dispatcher_->Post([done = std::move(done), errorCode, flow] {
                if (done) {
                    done(errorCode, ReviewInfo{flow});
                }
            });
        }
    }
    // Ends every launched flow.
    void FinishLaunches() {
        for (LaunchCallback& done : std::exchange(launches_, {})) {
            dispatcher_->Post(std::move(done));
        }
    }
    [[nodiscard]] int PendingRequests() const { return static_cast<int>(requests_.size()); }
    [[nodiscard]] int PendingLaunches() const { return static_cast<int>(launches_.size()); }

    std::vector<std::uint64_t> launched;  // the flows launched, in order

private:
    engine::Dispatcher* dispatcher_;
    std::vector<RequestCallback> requests_;
    std::vector<LaunchCallback> launches_;
};

}  // namespace platform
