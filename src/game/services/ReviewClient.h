// Asks the platform's in-app review service for its review dialog: requests a review flow and,
// when that succeeds, launches it. What the player does there is never reported back.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/ReviewService.h"

class ReviewClient : public engine::Component {
public:
    // Starts RequestReview.
    void StartRequestReview();
    // The request and launch, one after the other; a failed request ends it silently.
    engine::Routine RequestReview();

private:
    // The flow of the last successful request, until its launch is over.
    std::optional<platform::ReviewService::ReviewInfo> reviewInfo;
};
