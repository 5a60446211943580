// The desktop's in-app review: a request always gets a flow, and launching it shows the
// "TestReview" rating card, which holds the game in the background until its close button is
// pressed. A flow launches once; launching it again, or one never given out, ends at once.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/Runtime.h"
#include "platform/PlatformCards.h"
#include "platform/ReviewService.h"

namespace platform {

class DesktopReview final : public ReviewService {
public:
    static constexpr const char* kCardName = "TestReview";

    // Registers a ticker on `runtime`, which outlives the service.
    explicit DesktopReview(engine::Runtime& runtime);
    ~DesktopReview() override;
    DesktopReview(const DesktopReview&) = delete;
    DesktopReview& operator=(const DesktopReview&) = delete;

    void RequestReviewFlow(RequestCallback done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) override;

    [[nodiscard]] PlatformCards& Cards() { return cards_; }
    [[nodiscard]] int Launches() const { return launches_; }

private:
    void Post(std::function<void()> action);

    engine::Runtime* runtime_;
    PlatformCards cards_;
    std::set<std::uint64_t> issued_;  // flows given out and not launched yet
    std::uint64_t nextFlow_ = 1;
    int launches_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
