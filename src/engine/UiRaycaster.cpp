// The raycaster is a plain switch; the hit test in UiSystem reads it.
#include "engine/UiRaycaster.h"
