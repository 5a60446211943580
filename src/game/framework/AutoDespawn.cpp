// Despawn after each activation.
#include "game/framework/AutoDespawn.h"

void AutoDespawn::OnEnable() { DespawnSelf(timeLife); }
