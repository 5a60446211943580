// The boot object: survives scene loads and switches the game's log on.
#pragma once

#include "game/core/MonoSingleton.h"

class Master : public MonoSingleton<Master> {
public:
    static constexpr const char* AUDIO_SAVE = "AUDIO_SAVE";  // kept for the stored key's name; unused

    bool isMasterLoaded = false;
    bool isMasterReady = false;

    void Initiate() override;

private:
    void I_Initiate();
};
