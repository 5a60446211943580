// The named sounds of the audio catalogue. There is no 0: an unset record names no sound.
#pragma once

enum class AudioType : int {
    BG_MUSIC = 1,
    LOSE = 2,
    WIN = 3,
    CLICK = 4,
    ADS = 5,
    Hit = 6,
    breathIn = 7,
    breathOut = 8,
    WARNING = 9,
};
