// A planned weekend reminder.
#include "game/services/NotiDataConfig.h"

NotiDataConfig::NotiDataConfig(NotiType notiType, int hour) : time(hour), type(notiType) {}
