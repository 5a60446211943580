// Scroll lists: dragging the content, coasting after a fling, the hard stops at the ends,
// bringing a row into view, and a drag taking the press away from the row it began on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/ScrollList.h"
#include "engine/UiRaycaster.h"
#include "engine/UiSystem.h"

using namespace engine;

namespace {

constexpr int kRows = 10;
constexpr float kRowHeight = 100.0f;
// 10 rows of 100 less the 500 of the viewport: 500. Offset 0 shows rows 0 to 4, offset 500 rows 5
// to 9.
constexpr float kSpare = kRows * kRowHeight - 500.0f;  // how far the content can scroll

// A 400x500 viewport at (100, 300) with ten 100-high rows hanging from the content's top edge.
struct List {
    // The pointers refer to components owned by the scene. The row listeners keep a reference to
    // this struct, so it must stay where it is while frames run.
    ScrollList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<int> clicks = std::vector<int>(kRows, 0);
};

// Builds the screen, the list and its rows. With the content at offset 0, row i covers y from 700
// - 100i to 800 - 100i, which is how the press positions in the tests pick their rows.
void Build(Runtime& rt, List& l) {
    auto& panel = rt.scene().CreateObject("Screen");
    panel.AddComponent<RectTransform>(RectLayout::Stretch());
    panel.AddComponent<Panel>();
    panel.AddComponent<UiRaycaster>();
    panel.AddComponent<CanvasGroup>();

    auto& listObject = rt.scene().CreateObject("listGuns", &panel.transform());
    listObject.AddComponent<RectTransform>(RectLayout{{0, 0}, {0, 0}, {0, 0}, {100, 300}, {400, 500}});
    listObject.AddComponent<Image>();  // catches drags that start between rows
    l.list = &listObject.AddComponent<ScrollList>();

    auto& content = rt.scene().CreateObject("content", &listObject.transform());
    // Spans the list's width and hangs from its top edge. It is given no height of its own, so the
    // scroll range of 500 that the tests expect has to come from the rows.
    l.content = &content.AddComponent<RectTransform>(RectLayout{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}});
    l.list->content = l.content;
    for (int i = 0; i < kRows; ++i) {
        auto& row = rt.scene().CreateObject("ItemGun_" + std::to_string(i), &content.transform());
        l.rows.push_back(&row.AddComponent<RectTransform>(
            RectLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kRowHeight * static_cast<float>(i)}, {0, kRowHeight}}));
        row.AddComponent<Image>();
        // Takes i by value, since the loop variable is gone by the time of a click, and the list
        // by reference, so that the counts reach the caller.
        row.AddComponent<Button>().AddListener([&l, i] { ++l.clicks[static_cast<std::size_t>(i)]; });
    }
}

// 0 is the top of the list, and the value grows as the content moves up to show later rows.
float Offset(const List& l) { return l.content->AnchoredPosition().y; }

int TotalClicks(const List& l) {
    int total = 0;
    for (const int c : l.clicks) {
        total += c;
    }
    return total;
}

// The slack of a thousandth absorbs float rounding in the layout, so a row flush with the
// viewport's edge counts as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1e-3f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Presses at `from`, moves `perFrame` each frame for `frames` frames, keeps still for `still`
// frames, then releases where it is.
void Drag(Runtime& rt, Vector2 from, Vector2 perFrame, int frames, int still) {
    // The press gets a frame of its own before the first move, and each move gets one too, so the
    // list sees a steady motion and not one big jump.
    rt.input().QueuePointerDown(from);
    rt.RunFrames(1);
    Vector2 p = from;
    for (int i = 0; i < frames; ++i) {
        p += perFrame;
        rt.input().QueuePointerMove(p);
        rt.RunFrames(1);
    }
    // With `still` at 0 the release directly follows the last move and leaves a fling. A long wait
    // lets the measured speed die away first.
    rt.RunFrames(still);
    rt.input().QueuePointerUp(p);
    rt.RunFrames(1);
}

}  // namespace

TEST(ScrollListTest, DraggingMovesTheContentWithTheFingerBetweenItsEndsAndClicksNoRow) {
    struct Case {
        const char* name;
        // Also the direction of the offset: the content follows the finger, so a drag of 150 up
        // gives an offset of 150, while 700 runs into the end at 500.
        float dragUp;  // reference pixels, negative for down
        float offset;
    };
    const Case cases[] = {
        {"up a little", 150, 150},
        {"down past the top", -300, 0},
        {"up past the bottom", 700, kSpare},
    };
    for (const Case& c : cases) {
        Runtime rt;
        List l;
        Build(rt, l);
        // Row 2 is under the press; keeping still before the release leaves nothing to coast.
        Drag(rt, {300, 650 - (c.dragUp > 0 ? 300.0f : 0.0f)}, {0, c.dragUp / 10}, 10, 60);
        EXPECT_NEAR(Offset(l), c.offset, 1.0f) << c.name;
        EXPECT_EQ(TotalClicks(l), 0) << c.name << ": the drag took the press from the row";
        EXPECT_FALSE(l.list->IsDragging()) << c.name;
    }
}

TEST(ScrollListTest, APressThatStaysWithinTheThresholdStillClicksTheRow) {
    Runtime rt;
    List l;
    Build(rt, l);
    // (300, 650) lies in row 1, which covers y from 600 to 700. Four steps of 1.5 stay short of a
    // drag, so the press remains with the row and the offset must be exactly 0.
    Drag(rt, {300, 650}, {0, 1.5f}, 4, 0);  // 6 px in all
    EXPECT_EQ(l.clicks[1], 1);
    EXPECT_EQ(Offset(l), 0.0f);
}

TEST(ScrollListTest, AFlingCoastsSlowerAndSlowerAndSettles) {
    Runtime rt;
    List l;
    Build(rt, l);
    // Starts near the viewport's bottom edge and moves 100 in five frames, with no pause before
    // the release.
    Drag(rt, {300, 320}, {0, 20}, 5, 0);
    const float released = Offset(l);
    float lastSpeed = l.list->Velocity().Length();
    // Without a speed to begin with, the loop below would not run and its checks would prove
    // nothing.
    ASSERT_GT(lastSpeed, 0.0f) << "a release in motion keeps moving";
    int frames = 0;
    // The frame limit keeps a list that does not settle from hanging the test; the stricter bound
    // after the loop reports it.
    while (l.list->Velocity().Length() > 0.0f && frames < 600) {
        rt.RunFrames(1);
        ++frames;
        const float speed = l.list->Velocity().Length();
        EXPECT_LE(speed, lastSpeed);
        lastSpeed = speed;
    }
    EXPECT_LT(frames, 300) << "settles within five seconds";
    EXPECT_GT(Offset(l), released + 50.0f);
    EXPECT_LT(Offset(l), kSpare) << "a gentle fling stops before the end";
    const float settled = Offset(l);
    rt.RunFrames(30);
    // Compared exactly: once the velocity is zero the content must not creep, not even by a
    // rounding error.
    EXPECT_EQ(Offset(l), settled);
}

TEST(ScrollListTest, AHardFlingStopsDeadAtTheEnd) {
    Runtime rt;
    List l;
    Build(rt, l);
    // The drag covers at most 450 of the 500, so the rest of the way has to come from coasting,
    // which then meets the end.
    Drag(rt, {300, 320}, {0, 90}, 5, 0);
    rt.RunFrames(120);
    EXPECT_FLOAT_EQ(Offset(l), kSpare);
    // The speed has to be dropped at the end as well, not just the position clamped.
    EXPECT_EQ(l.list->Velocity(), (Vector2{0, 0}));
}

TEST(ScrollListTest, CoastingRunsOnRealTimeWhileTheGameIsPaused) {
    Runtime rt;
    List l;
    Build(rt, l);
    // Set before the drag, so both the measuring of the speed and the coasting run with game time
    // standing still.
    rt.SetTimeScale(0.0f);
    Drag(rt, {300, 320}, {0, 20}, 5, 0);
    const float released = Offset(l);
    rt.RunFrames(10);
    EXPECT_GT(Offset(l), released);
}

// At offset 0 the viewport shows 0 to 500 of the content. Row 7 covers 700 to 800, so its lower
// edge needs an offset of 300. Coming from 500, row 1 covers 100 to 200 and its upper edge needs
// 100.
TEST(ScrollListTest, ScrollIntoViewBringsTheRowWhollyIntoTheViewportByTheLeastDistance) {
    struct Case {
        const char* name;
        float startOffset;
        int row;
        float offset;
    };
    const Case cases[] = {
        {"below, comes up to the bottom edge", 0, 7, 300},
        {"above, comes down to the top edge", kSpare, 1, 100},
        {"already in view, stays", 0, 3, 0},
        {"half cut off, moves by the hidden part", 0, 5, 100},
        {"the last row", 0, 9, kSpare},
    };
    for (const Case& c : cases) {
        Runtime rt;
        List l;
        Build(rt, l);
        // Places the content directly, without a drag, so no leftover speed interferes with the
        // result.
        l.content->SetAnchoredPosition({0, c.startOffset});
        l.list->ScrollIntoView(*l.rows[static_cast<std::size_t>(c.row)]);
        EXPECT_NEAR(Offset(l), c.offset, 1e-3f) << c.name;
        EXPECT_TRUE(Inside(l.rows[static_cast<std::size_t>(c.row)]->ReferenceRect(), l.list->ViewportRect())) << c.name;
    }
}

TEST(ScrollListTest, ARowBroughtIntoViewCanBeTappedAndAClippedOneCannot) {
    Runtime rt;
    List l;
    Build(rt, l);
    const Vector2 row8 = l.rows[8]->ReferenceRect().Center();
    // The first condition guards the second: TopmostHit's result is dereferenced just when
    // something is under the pointer.
    EXPECT_FALSE(rt.ui().IsPointerOverUi(row8) && rt.ui().TopmostHit(row8)->object().Name() == "ItemGun_8")
        << "row 8 starts below the viewport";
    l.list->ScrollIntoView(*l.rows[8]);
    // Read again because the row has moved. Row 8 ends at 900 in the content, so the offset is now
    // 400 and its centre lies at y 350.
    const Vector2 centre = l.rows[8]->ReferenceRect().Center();
    rt.input().QueuePointerDown(centre);
    rt.RunFrames(1);
    rt.input().QueuePointerUp(centre);
    rt.RunFrames(1);
    EXPECT_EQ(l.clicks[8], 1);
    // The list is found from a row two levels below it, with the content in between.
    EXPECT_EQ(ScrollList::Enclosing(l.rows[8]->object()), l.list);
}

// The vertical value runs against the offset: offset = (1 - y) * 500, so 1 is the top, 0.5 gives
// 250 and 0 gives the full 500.
TEST(ScrollListTest, NormalizedPositionRunsFromTopToBottom) {
    Runtime rt;
    List l;
    Build(rt, l);
    EXPECT_FLOAT_EQ(l.list->NormalizedPosition().y, 1.0f);
    l.list->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(Offset(l), kSpare, 1e-3f);
    EXPECT_NEAR(l.list->NormalizedPosition().y, 0.0f, 1e-5f);
    l.list->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(Offset(l), kSpare / 2, 1e-3f);
    EXPECT_NEAR(l.list->NormalizedPosition().y, 0.5f, 1e-5f);
}
