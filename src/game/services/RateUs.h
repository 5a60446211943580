// The rating popup: five stars and a rate button. A tapped star lights the stars up to it one
// after another and then lets the rate button be pressed; rating closes the popup after a short
// pause, and five stars first ask the platform for its in-app review dialog. Nothing is sent
// anywhere for a lower rating. The gun list offers it once per installation.
#pragma once

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/VectorSprite.h"
#include "game/core/PopupBase.h"
#include "game/services/ReviewClient.h"

class RateUs : public PopupBase {
public:
    std::vector<engine::Ref<engine::Button>> btnArray;  // the five stars, in order
    std::vector<engine::Ref<engine::Image>> imgArray;   // their pictures, in the same order
    engine::Ref<ReviewClient> reviewClient;
    const engine::VectorSprite* goldStar = nullptr;    // lit; content, not owned
    const engine::VectorSprite* silverStar = nullptr;  // unlit
    engine::Ref<engine::Button> btnRate;
    int rateCount = 0;  // the chosen star: 0 for the first ... 4 for the fifth
    std::string androidId;

    void OnStart() override;
    // Every star unlit and the rate button off until a star is chosen.
    void OnShow() override;
    // Rates with that star and closes.
    void RateForUs(int rateCount);

    // True from a rate press until the popup has closed: the press is taken once.
    [[nodiscard]] bool IsRating() const { return isRating_; }

private:
    engine::Routine I_Choose();
    engine::Routine I_Rate(int rateCount);
    void SetStar(std::size_t index, bool lit);

    bool isRating_ = false;
    std::vector<engine::RoutineHandle> choosing_;
};
