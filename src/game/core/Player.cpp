// The player's level steps.
#include "game/core/Player.h"

void Player::OnInit() {}

void Player::OnLoadLevel() {}

void Player::StartLevel() {}
