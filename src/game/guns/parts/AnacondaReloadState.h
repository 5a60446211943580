// The revolver cylinder's state.
#pragma once

enum class AnacondaReloadState : int {
    None = 0,      // closed: the revolver may fire
    MagOut = 1,    // the loading animation or the closing swing runs: presses are ignored
    MagReady = 2,  // out and loaded: the next press closes it
};
