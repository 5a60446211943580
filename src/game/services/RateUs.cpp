// The rating popup.
#include "game/services/RateUs.h"

#include "engine/Runtime.h"
#include "game/core/UiHelper.h"
#include "platform/AppInfo.h"

namespace {

constexpr double kStarStep = 0.1;    // game seconds between two stars lighting up
constexpr double kClosePause = 0.5;  // game seconds before closing, plus kStarStep a star
constexpr double kCloseFinish = 0.15;

}  // namespace

void RateUs::OnStart() {
    for (std::size_t i = 0; i < btnArray.size(); ++i) {
        UiHelper::Listen(btnArray[i], [this, i] {
            // The choice is made once rate is pressed: stars no longer change nor turn rate on.
            if (isRating_) {
                return;
            }
            rateCount = static_cast<int>(i);
            choosing_.push_back(StartRoutine(I_Choose()));
        });
    }
    UiHelper::Listen(btnRate, [this] {
        // A second press during the closing pause would ask for a second review.
        if (isRating_) {
            return;
        }
        UiHelper::PlayClick();
        RateForUs(rateCount);
    });
    androidId = std::string(platform::AppInfo::Identifier());
}

void RateUs::OnShow() {
    PopupBase::OnShow();
    for (engine::RoutineHandle& routine : choosing_) {
        routine.Stop();
    }
    choosing_.clear();
    isRating_ = false;
    rateCount = 0;
    for (std::size_t i = 0; i < imgArray.size(); ++i) {
        SetStar(i, false);
    }
    if (engine::Button* rate = btnRate.Get()) {
        rate->interactable = false;
    }
}

void RateUs::RateForUs(int count) {
    rateCount = count;
    isRating_ = true;
    if (engine::Button* rate = btnRate.Get()) {
        rate->interactable = false;
    }
    StartRoutine(I_Rate(count));
}

void RateUs::SetStar(std::size_t index, bool lit) {
    if (engine::Image* star = index < imgArray.size() ? imgArray[index].Get() : nullptr) {
        star->sprite = lit ? goldStar : silverStar;
    }
}

engine::Routine RateUs::I_Choose() {
    for (std::size_t i = 0; i < imgArray.size(); ++i) {
        SetStar(i, static_cast<int>(i) <= rateCount);
        co_await engine::WaitSeconds{kStarStep};
    }
    if (engine::Button* rate = btnRate.Get(); rate != nullptr && !isRating_) {
        rate->interactable = true;
    }
}

engine::Routine RateUs::I_Rate(int count) {
    if (count >= 4) {
        if (ReviewClient* client = reviewClient.Get()) {
            client->StartRequestReview();
        }
    }
    co_await engine::WaitSeconds{kClosePause + kStarStep * static_cast<double>(count)};
    co_await engine::WaitSeconds{kCloseFinish};
    OnHide();
    isRating_ = false;
}
