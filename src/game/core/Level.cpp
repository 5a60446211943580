// A level's own set-up and clean-up.
#include "game/core/Level.h"

void Level::OnInit() {}

void Level::Clear() {}
