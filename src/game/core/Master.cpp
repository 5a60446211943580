// Boot: the object outlives every scene load.
#include "game/core/Master.h"

#include "engine/Log.h"

void Master::Initiate() {
    MonoSingleton<Master>::Initiate();
    object().MarkSurvivesLoad();
    I_Initiate();
}

void Master::I_Initiate() {
    isMasterLoaded = false;
    isMasterReady = false;
    engine::Log::SetEnabled(true);
    isMasterReady = true;
}
