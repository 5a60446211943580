// One planned weekend reminder: its kind and the hour of the day it fires at.
#pragma once

#include "game/services/NotiType.h"

class NotiDataConfig {
public:
    NotiDataConfig(NotiType notiType, int hour);

    int time = 0;  // hour of the day, 0-23
    NotiType type = NotiType::NONE;
};
