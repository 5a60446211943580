// The gun controller base; its operations arrive with the gun controllers.
#include "game/guns/GunBase.h"
