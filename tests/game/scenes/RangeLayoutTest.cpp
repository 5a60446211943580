// The range's panels as the look rules ask, with their rows and the scope up: every text at least
// 28 reference pixels and every button at least 96 across as drawn; no text of the gameplay screen
// under the top banner; the result popup clear of the rectangle ad at the left middle; and in the
// range's world only the board takes a shot.
#include "game/scenes/RangeLayout.h"

#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"
#include "game/modes/range/RangeRig.h"

namespace {

using testsupport::RangeRig;

// Rectangles here are x, y, width, height in reference pixels, with y growing upwards. The banner
// covers x 800 to 1120 and y 1030 to 1080, so it is centred on x 960 and touches the top edge.
constexpr engine::Rect kBanner{800, 1030, 320, 50};  // top centre, 320 x 50
// Covers y 415 to 665, whose middle is 540, half of the 1080 at which the banner ends.
constexpr engine::Rect kMrec{0, 415, 300, 250};      // left middle, 300 x 250

// The comparisons are strict, so rectangles that only share an edge do not overlap: a text whose
// top is at y 1030 is clear of the banner.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Ten differing entries fill the result: the second value falls from 10 to 1 while x grows from 0
// to 0.9 in steps of 0.1.
std::vector<HitPoint> TenShots() {
    std::vector<HitPoint> shots;
    for (int i = 0; i < 10; ++i) {
        shots.push_back({true, 10.0f - static_cast<float>(i), {0.1f * static_cast<float>(i), -0.05f, 0}, 0.05f, 0.03f});
    }
    return shots;
}

TEST(RangeLayoutTest, TextsAndButtonsAreLargeEnoughWithTheRowsAndTheScopeUp) {
    RangeRig r;
    r.Levels().InitData(RangeRig::Content(GunType::AK47)).OnShow();
    r.Result().SetData(TenShots(), 45.0f, 30).OnShow();
    r.Carousel().OnShow();
    r.Start(RangeRig::Content(GunType::AWM));
    // The wait comes before the tutorial is shown; in the other order its hint would be measured
    // after it had shrunk.
    r.rig().Seconds(3.5);
    r.Tutorial().OnShow();  // before its swipe hint shrinks away
    const engine::UiSystem& ui = r.rt().ui();
    int texts = 0;
    int buttons = 0;
    for (const std::string name : {"ScreenShootingRangeGameplay", "ScreenShootingRangeSelectGun",
                                   "ScreenShootingRangeSelectLevel", "ScreenShootingRangeTutorial", "PopupResult"}) {
        // The loop has no break, so the last panel of that name in draw order is kept, and the
        // pointer stays null when there is none.
        const engine::SceneObject* panel = nullptr;
        for (engine::Panel* p : ui.PanelsInDrawOrder()) {
            panel = p->object().Name() == name ? &p->object() : panel;
        }
        ASSERT_NE(panel, nullptr) << name;
        for (const engine::Text* text : panel->GetComponentsInChildren<engine::Text>(true)) {
            const auto* rect = text->object().GetComponent<engine::RectTransform>();
            // What counts is the font size times the vertical scale: a size of 56 at scale 0.5
            // gives exactly 28. The absolute value lets a flipped text count by its size, and a
            // text without a rectangle counts as unscaled.
            const float scale = rect != nullptr ? std::abs(rect->Frame().scale.y) : 1.0f;
            EXPECT_GE(text->fontSize * scale, 28.0f - 1e-3f) << name << "/" << text->object().Name();
            ++texts;
        }
        for (const engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true)) {
            const engine::Rect drawn = ui.ReferenceRectOf(button->object());
            // The shorter side decides, so a button of 200 by 90 fails. The small tolerance
            // absorbs float rounding in the scaled sizes.
            EXPECT_GE(std::min(drawn.width, drawn.height), 96.0f - 1e-3f) << name << "/" << button->object().Name();
            ++buttons;
        }
    }
    // These floors catch panels that came up without their widgets, which the loops above would
    // pass unchecked.
    EXPECT_GT(texts, 60);
    EXPECT_GT(buttons, 25) << "the level rows included";
}

TEST(RangeLayoutTest, NoGameplayTextUnderTheBannerAndTheResultClearOfTheRectangle) {
    RangeRig r;
    r.Start(RangeRig::Content(GunType::AK47));
    // Points and time are filled in before measuring, so these texts are checked with content in
    // them.
    r.Gameplay().UpdatePoint(9.5f, {}, 0, 0);
    r.Gameplay().UpdateTimer(25.0f);
    const engine::UiSystem& ui = r.rt().ui();
    for (const engine::Text* text : r.Gameplay().object().GetComponentsInChildren<engine::Text>()) {
        EXPECT_FALSE(Overlaps(ui.ReferenceRectOf(text->object()), kBanner)) << text->object().Name();
    }
    r.Result().SetData(TenShots(), 45.0f, 30).OnShow();
    r.rig().Seconds(1);
    // Only graphics below tfContent are held to the rule; what the popup draws outside that
    // subtree is not checked.
    for (const engine::Graphic* graphic : r.Result().tfContent->object().GetComponentsInChildren<engine::Graphic>()) {
        EXPECT_FALSE(Overlaps(ui.ReferenceRectOf(graphic->object()), kMrec)) << graphic->object().Name();
    }
}

TEST(RangeLayoutTest, OnlyTheBoardTakesAShotInTheRangesWorld) {
    RangeRig r;
    // One rig is started three times over, so a collider left under the range by an earlier gun
    // would also break the count.
    for (const GunType type : {GunType::M9, GunType::AK47, GunType::BARRETTM99}) {
        r.Start(RangeRig::Content(type));
        const engine::SceneObject& root = r.Range().object();
        const std::vector<engine::BoxCollider*> colliders = root.GetComponentsInChildren<engine::BoxCollider>();
        // An ASSERT, since the next line indexes the first collider.
        ASSERT_EQ(colliders.size(), 1u) << GunTypeName(type);
        EXPECT_EQ(&colliders[0]->object(), &r.Board().object());
    }
}

}  // namespace
