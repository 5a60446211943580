// The rating popup: a card with a question, five large stars in a row and the rate button.
#include "game/scenes/RateUsLayout.h"

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/SpriteLibrary.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuild.h"

namespace {

// Builds the panel, then the card under it, then the title, message, stars and rate button on the
// card, storing the parts the popup needs in the RateUs component as they are made. The two star
// sprites go into the popup before the star loop, because the loop copies the silver one from
// there into the images. The five stars start out silver.
constexpr engine::Vector2 kCentre{0.5f, 0.5f};
constexpr float kStarSize = 150.0f;
constexpr float kStarPitch = 170.0f;

}  // namespace

RateUs& BuildRateUs(engine::Scene& scene, const GameContent& content) {
    engine::SceneObject& panel = UiBuild::AddPopupPanel(scene, "RateUs");
    RateUs& popup = panel.AddComponent<RateUs>();
    popup.canvasGroup = *panel.GetComponent<engine::CanvasGroup>();
    popup.reviewClient = panel.AddComponent<ReviewClient>();
    // The gold star is null when there is no sprite library. The silver one is borrowed from
    // content through get(), so content must outlive the popup.
    popup.goldStar = content.sprites != nullptr ? content.sprites->Find("star") : nullptr;
    popup.silverStar = content.silverStar.get();

    engine::Transform* card =
        UiBuild::AddCard(scene, &panel.transform(), "imgCard", UiBuild::At(kCentre, {0, 0}, {1080, 700}));
    UiBuild::AddText(scene, "tmpTitle", card, UiBuild::At({0.5f, 1.0f}, {0, -110}, {960, 90}), "ENJOYING ARMORY?",
                     64.0f, UiBuild::kInk);
    UiBuild::AddText(scene, "tmpMessage", card, UiBuild::At({0.5f, 1.0f}, {0, -190}, {960, 60}),
                     "Tap a star to rate the range", 36.0f, UiBuild::kSteel);
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the five stars: x runs -340, -170, 0, 170, 340. A pitch of 170
        // against a size of 150 leaves 20 between neighbours. A different star count needs a
        // different offset here.
        const float x = kStarPitch * static_cast<float>(i - 2);
        engine::SceneObject& star = UiBuild::Widget(scene, "btnArray_" + std::to_string(i), card,
                                                    UiBuild::At(kCentre, {x, 10}, {kStarSize, kStarSize}));
        engine::Image& image = UiBuild::AddImage(star, engine::Color::White());
        image.sprite = popup.silverStar;
        image.preserveAspect = true;
        // Both arrays grow in the same pass, so index i is the same star in each.
        popup.btnArray.emplace_back(star.AddComponent<engine::Button>());
        popup.imgArray.emplace_back(image);
    }
    engine::Button& rate = UiBuild::AddButton(scene, "btnRate", card, UiBuild::At({0.5f, 0.0f}, {0, 120}, {460, 130}),
                                              "RATE", UiBuild::kAmber, UiBuild::kDarkInk, 56.0f);
    rate.interactable = false;
    popup.btnRate = rate;
    return popup;
}
