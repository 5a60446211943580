// The desktop stand-ins' cards: test ads and the rating card, drawn by the engine UI on the
// platform layer over every screen and popup. Full-screen cards (interstitial, app-open,
// rewarded, consent, review) cover the window and carry a `btnClose` button; the banner and the
// rectangle have none, the game shows and hides them. Cards survive scene loads.
//
// While a full-screen card is up the game is in the background and runs no frames, so neither
// input nor the UI's pointer events advance; `TakeInput` does that work for the cards, from a
// runtime ticker.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace platform {

class PlatformCards {
public:
    static constexpr const char* kInterstitial = "TestInterstitial";
    static constexpr const char* kAppOpen = "TestAppOpen";
    static constexpr const char* kRewarded = "TestRewarded";
    static constexpr const char* kConsent = "TestConsent";
    static constexpr const char* kBanner = "TestBanner";
    static constexpr const char* kMrec = "TestMrec";

    explicit PlatformCards(engine::Runtime& runtime);
    ~PlatformCards();
    PlatformCards(const PlatformCards&) = delete;
    PlatformCards& operator=(const PlatformCards&) = delete;

    // The title of the test ads' cards.
    static constexpr const char* kTestAdTitle = "Test ad";

    // A full-screen card with a title, a caption and a close button whose click runs `onClose`
    // (the caller hides the card). False when a card of that name is already up.
    bool ShowFullScreen(const std::string& name, const std::string& title, const std::string& caption,
                        std::function<void()> onClose);
    // The rewarded card's countdown line.
    void SetCountdown(const std::string& name, const std::string& text);
    // 320 x 50 at the top centre on black; 300 x 250 at the centre left.
    void ShowBanner();
    void ShowMrec();
    void Hide(const std::string& name);

    [[nodiscard]] bool IsShown(const std::string& name) const;
    [[nodiscard]] bool AnyFullScreenShown() const;
    // The names of the cards up, in the order they were shown.
    [[nodiscard]] std::vector<std::string> ShownCards() const;
    [[nodiscard]] engine::SceneObject* Find(const std::string& name) const;

    // One step of the cards' own input while the game is in the background and a full-screen
    // card is up; nothing otherwise (the game's frames dispatch it then).
    void TakeInput();

private:
    struct Card {
        std::string name;
        engine::Ref<engine::SceneObject> root;
        bool fullScreen = false;
    };

    engine::SceneObject& MakeRoot(const std::string& name, const engine::RectLayout& layout, int order);
    void DropDead();

    engine::Runtime* runtime_;
    std::vector<Card> cards_;
};

}  // namespace platform
