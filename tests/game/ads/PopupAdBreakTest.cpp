// The ad break popup, shown and hidden through the UIManager, switches the touch router off and
// on again with it, and takes the touches itself while it is up.
#include "game/ads/PopupAdBreak.h"

#include <gtest/gtest.h>

#include "FallbackAdsRig.h"

namespace {

TEST(PopupAdBreak, SwitchesTheTouchRouterOffWhileShown) {
    FallbackAdsRig rig;
    EXPECT_FALSE(rig.AdBreakShown()) << "starts hidden";
    EXPECT_TRUE(rig.TouchRouterOn());

    rig.ui->ShowPopup<PopupAdBreak>();
    EXPECT_TRUE(rig.AdBreakShown());
    EXPECT_FALSE(rig.TouchRouterOn());
    rig.rt.RunFrames(3);
    EXPECT_FALSE(rig.TouchRouterOn());

    rig.ui->HidePopup<PopupAdBreak>();
    EXPECT_FALSE(rig.AdBreakShown());
    EXPECT_TRUE(rig.TouchRouterOn());
}

}  // namespace
