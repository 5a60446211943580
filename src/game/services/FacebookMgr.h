// Starts the social SDK and reports app activation to it. While the SDK covers the game with its
// own screens the game's clock stands still (time scale 0), so game-time timers and motion wait
// until the SDK gives the game back; real-time waits go on.
#pragma once

#include "engine/Component.h"

class FacebookMgr : public engine::Component {
public:
    // The one manager: the first one created registers itself and survives scene loads; a later
    // one destroys its own object.
    static inline FacebookMgr* instance = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitCallback();
    void OnHideShow(bool isGameShown);
};
