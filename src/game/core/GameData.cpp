// Default behaviour of a data section.
#include "game/core/GameData.h"

#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"

// Supplies section defaults: a presence check that suits sections stored under their class name,
// and a one-frame routine.
bool GameData::HasData() {
    const engine::PreferenceStore* prefs = engine::Runtime::Current().prefs();
    return prefs != nullptr && prefs->HasKey(GetName());
}

engine::Routine GameData::ProcessData() { co_await engine::WaitFrame{}; }
