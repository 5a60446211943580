// Starts the social SDK and reports app activation to it. While the SDK covers the game with its
// own screens the game goes to the background, so game time, real time and every timer stand
// still until it gives the game back.
//
// The SDK's "shown again" callback comes through the dispatcher, which runs only in game frames,
// and no game frame runs in the background; so while the game is hidden a ticker asks the SDK
// whether the game is shown again and brings it back itself. The callback that arrives in the
// first frame back then finds nothing left to do.
#pragma once

#include "engine/Component.h"

class FacebookMgr : public engine::Component {
public:
    // The one manager: the first one created registers itself and survives scene loads; a later
    // one destroys its own object.
    static inline FacebookMgr* instance = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // True while the social SDK holds the game in the background.
    [[nodiscard]] bool IsHidingGame() const { return hidingGame_; }

private:
    void InitCallback();
    void OnHideShow(bool isGameShown);
    void ReleaseGame();

    bool hidingGame_ = false;
    bool tickerAdded_ = false;
};
