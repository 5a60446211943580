// Tweens, delayed calls and timers on the runtime's virtual 1/60 s clock: values over time,
// loops, rotations, paths, speeds, killing, lost targets, and no heap use once warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Tween.h"

// Counts heap allocations made on this thread while a test asks for it; otherwise it is plain
// malloc, so the rest of the suite does not notice it.
namespace {
// Runs tweens, delayed calls and timers on a Runtime frame by frame and checks which values they
// write and on which frame they finish. The fixture holds the runtime and one object; a test
// starts tweens through it, moves time on with RunFrames, then reads the transform or what its
// callbacks recorded. Behaviours with several variants are tables of cases fed to one
// parameterised test. The global new and delete are replaced so that the last test can count
// allocations: AllocationCounter switches this flag on, CountedAllocate reads it, and both share
// the per-thread count below.
thread_local bool gCoungAllocations = false;
thread_local long gAllocations = 0;

// The new forms below all end up here, so counting, rounding and the failure rule live in one
// place. Failure is reported by throwing; the nothrow forms turn that into null.
void* CountedAllocate(std::size_t size, std::size_t alignment) {
    if (gCoungAllocations) {
        ++gAllocations;
    }
    // malloc(0) may return null, which would look like running out of memory, while new has to
    // give a real pointer even for zero bytes.
    size = std::max<std::size_t>(size, 1);
    // malloc already aligns for max_align_t; stricter requests need aligned_alloc, whose size
    // should be a multiple of the alignment. The size is rounded up for that: 100 bytes at 64
    // become (100 + 63) / 64 * 64 = 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace

// Every form is replaced, arrays and nothrow included: a form left out would come from the
// library (or a sanitizer's allocator) and reach the free() below, which did not allocate it.
void* operator new(std::size_t size) { return CountedAllocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return CountedAllocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocate(size, static_cast<std::size_t>(alignment));
}
// The function is noexcept, so a bad_alloc that left it would end the program; it is caught here
// and becomes the null that callers of this form test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size, static_cast<std::size_t>(alignment));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
// These replace the global set, so free() is the right release for what the new above got
// from malloc(); g++ 12 cannot see the replacement and warns when it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// One release serves all forms, because free() takes memory from malloc and aligned_alloc alike
// and ignores null. The overloads below therefore leave size and alignment unused.
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// Heap allocations on this thread between construction and `Count()`.
class AllocationCounter {
public:
    // Zeroes the count before counting starts, so each measurement stands alone. Counters must not
    // overlap on a thread: a second one would reset the first one's count, and its end would stop
    // counting for both.
    AllocationCounter() {
        gAllocations = 0;
        gCoungAllocations = true;
    }
    // Runs however the scope is left, so allocations made by later checks and tests are not
    // counted.
    ~AllocationCounter() { gCoungAllocations = false; }
    // A copy would switch counting off when it went out of scope, while the first counter was
    // still measuring.
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    [[nodiscard]] long Count() const { return gAllocations; }
};

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (ApproxEqual(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    if (ApproxEqual(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    const Vector3 a = actual.EulerAngles();
    const Vector3 e = expected.EulerAngles();
    return ::testing::AssertionFailure() << "rotation (" << a.x << ", " << a.y << ", " << a.z << ") is not (" << e.x
                                         << ", " << e.y << ", " << e.z << ")";
}

struct TweenTest : ::testing::Test {
    // Declared first because members are initialised in order and the references below are taken
    // from it.
    Runtime rt;
    TweenSet& tweens = rt.tweens();
    SceneObject& object = rt.scene().CreateObject("slide");
    Transform& tf = object.transform();
    int completed = 0;

    [[nodiscard]] Callback CountCompletion() {
        return [this] { ++completed; };
    }
};

// --- killing ----------------------------------------------------------------------------------

struct KillCase {
    const char* name;
    void (*kill)(TweenSet& tweens, TweenHandle& handle, Transform& target);
};

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, AKilledTweenStopsWhereItWasAndNeverCompletes) {
    Transform& bystander = rt.scene().CreateObject("bystander").transform();
    // 60 frames long and linear, so after 30 frames x is halfway, far from both ends, when the
    // kill comes.
    TweenHandle handle = tweens.MoveLocalX(tf, 1.0f, 1.0f, {.ease = Ease::Linear, .onComplete = CountCompletion()});
    int bystanderDone = 0;
    tweens.MoveLocalX(bystander, 1.0f, 1.0f, {.onComplete = [&] { ++bystanderDone; }});
    rt.RunFrames(30);
    const float atKill = tf.LocalPosition().x;
    ASSERT_NEAR(atKill, 0.5f, 1e-4f);

    GetParam().kill(tweens, handle, tf);
    EXPECT_FALSE(handle.IsActive());
    // 90 frames are more than the 30 either tween had left, so a tween that survived the kill
    // would move, complete and be noticed.
    rt.RunFrames(90);
    EXPECT_EQ(tf.LocalPosition().x, atKill);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    if (std::string(GetParam().name) != "All") {
        EXPECT_EQ(bystanderDone, 1) << "only the target's tweens are killed";
    }
}

// The last lambda turns each case's name into the test's suffix, so names have to be unique and
// free of spaces. The Target case also checks what Kill returns: one tween was running on that
// transform, and the bystander's is not counted.
INSTANTIATE_TEST_SUITE_P(, TweenKillTest,
                         ::testing::Values(KillCase{"Handle", [](TweenSet&, TweenHandle& h, Transform&) { h.Kill(); }},
                                           KillCase{"Target", [](TweenSet& s, TweenHandle&,
                                                                 Transform& target) { EXPECT_EQ(s.Kill(&target), 1); }},
                                           KillCase{"All", [](TweenSet& s, TweenHandle&, Transform&) { s.KillAll(); }}),
                         [](const ::testing::TestParamInfo<KillCase>& c) { return std::string(c.param.name); });

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    Transform& other = rt.scene().CreateObject("other").transform();
    Transform& third = rt.scene().CreateObject("third").transform();
    int otherDone = 0;
    int thirdDone = 0;
    // Due in the same frame as the victim, and updated before it.
    tweens.MoveLocalX(tf, 1.0f, 0.1f, {.onComplete = [&] {
                          ++completed;
                          // Runs on frame 6 (0.1 s * 60), when the victim is due as well but has
                          // not been updated yet; it must then be skipped, or otherDone would
                          // become 1.
                          tweens.Kill(&other);
                      }});
    const TweenHandle victim = tweens.MoveLocalX(other, 1.0f, 0.1f, {.onComplete = [&] { ++otherDone; }});
    // Killing itself from its own setter, and from its own completion.
    TweenHandle fromSetter;
    int setterCalls = 0;
    // The handle is declared beforehand and captured by reference: it is filled in when Value
    // returns, and the setter first runs in a later frame, where it kills its own tween while that
    // tween is being updated.
    fromSetter = tweens.Value({}, 0.0f, 1.0f, 1.0f, [&](float) {
        ++setterCalls;
        fromSetter.Kill();
    });
    TweenHandle fromCompletion;
    fromCompletion = tweens.MoveLocalY(third, 1.0f, 0.05f, {.onComplete = [&] {
                                           ++thirdDone;
                                           fromCompletion.Kill();
                                           tweens.Kill(&third);
                                       }});
    // Clears everything while tweens after it are still to be updated this frame.
    tweens.After(0.1, [&] { tweens.KillAll(); });
    // Made after the timer, so on frame 6 the KillAll comes before its update and its last step is
    // that of frame 5. There 5/60 s of 0.5 s is 1/6 of the way, which the default ease, expected
    // to be OutQuad, turns into 1 - (5/6) * (5/6), about 0.306.
    const TweenHandle late = tweens.MoveLocalZ(tf, 1.0f, 0.5f, {.onComplete = [&] { ++completed; }});

    rt.RunFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(otherDone, 0);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(setterCalls, 1);
    EXPECT_FALSE(fromSetter.IsActive());
    EXPECT_EQ(thirdDone, 1);
    EXPECT_FALSE(late.IsActive());
    EXPECT_NEAR(tf.LocalPosition().z, EaseValue(Ease::OutQuad, 1.0f / 6.0f), 1e-4f) << "stopped where frame 5 left it";
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // The freed slots serve again.
    tweens.MoveLocalX(tf, 2.0f, 0.1f, {.onComplete = CountCompletion()});
    rt.RunFrames(6);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(tf.LocalPosition().x, 2.0f);
}

TEST_F(TweenTest, ATweenMadeByACallbackStartsWithTheNextFrameUnlessItTakesNoTime) {
    std::vector<std::int64_t> setterFrames;
    std::int64_t instantDoneFrame = -1;
    std::int64_t firstDoneFrame = -1;
    tweens.MoveLocalX(
        tf, 1.0f, 0.1f, {.onComplete = [&] {
            firstDoneFrame = rt.time().frameCount;
            // Started while frame 6 is being processed, so its first setter call comes on frame 7;
            // with 8 frames run in all, 7 and 8 are recorded.
            tweens.Value({}, 0.0f, 1.0f, 1.0f, [&](float) { setterFrames.push_back(rt.time().frameCount); });
            // Takes no time, so it writes y and runs its completion inside this call, still on
            // frame 6.
            tweens.MoveLocalY(tf, 3.0f, 0.0f, {.onComplete = [&] { instantDoneFrame = rt.time().frameCount; }});
        }});
    rt.RunFrames(8);
    EXPECT_EQ(firstDoneFrame, 6);
    EXPECT_EQ(instantDoneFrame, 6);
    EXPECT_EQ(tf.LocalPosition().y, 3.0f);
    EXPECT_EQ(setterFrames, (std::vector<std::int64_t>{7, 8}));
}

// --- loops ------------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    LoopType loopType;
    // The test reads these by index, so there have to be six. The seam at frame 60 is not sampled.
    std::vector<float> quarters;  // values a quarter, half and three quarters into each of 2 loops
    // Where x rests after both loops: back at 0 for Yoyo, at 2 for Incremental because the second
    // loop goes on from the end of the first.
    float end;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, TwoLoopsFollowTheirTypeAndCompleteOnceAtTheEnd) {
    const LoopCase& c = GetParam();
    tweens.MoveLocalX(tf, 1.0f, 1.0f,
                      {.ease = Ease::Linear, .loops = 2, .loopType = c.loopType, .onComplete = CountCompletion()});
    const int frames[] = {15, 30, 45, 75, 90, 105};
    int at = 0;
    for (int i = 0; i < 6; ++i) {
        rt.RunFrames(frames[i] - at);
        at = frames[i];
        EXPECT_NEAR(tf.LocalPosition().x, c.quarters[static_cast<std::size_t>(i)], 1e-4f) << "at frame " << at;
    }
    // Stops at frame 119, one short of two 60-frame loops, so the next frame alone has to bring
    // the completion.
    rt.RunFrames(119 - at);
    EXPECT_EQ(completed, 0);
    rt.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tf.LocalPosition().x, c.end);
    rt.RunFrames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , TweenLoopTest,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f}, 1.0f},
                      LoopCase{"Yoyo", LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 0.75f, 0.5f, 0.25f}, 0.0f},
                      LoopCase{"Incremental", LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1.25f, 1.5f, 1.75f}, 2.0f}),
    [](const ::testing::TestParamInfo<LoopCase>& c) { return std::string(c.param.name); });

TEST_F(TweenTest, TheWayBackOfAYoyoEasesIntoTheStart) {
    tweens.MoveLocalX(tf, 1.0f, 1.0f, {.ease = Ease::InQuad, .loops = 2, .loopType = LoopType::Yoyo});
    rt.RunFrames(15);
    EXPECT_NEAR(tf.LocalPosition().x, 0.0625f, 1e-4f);
    // Frame 75 is a quarter into the way back. The ease starts afresh there, 0.25 * 0.25 = 0.0625
    // of the way from 1 to 0, which leaves 0.9375; running the way out in reverse would give 0.75
    // * 0.75 = 0.5625.
    rt.RunFrames(60);
    EXPECT_NEAR(tf.LocalPosition().x, 1.0f - 0.0625f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    const TweenHandle handle = tweens.ScaleLocal(
        tf, 2.0f, 0.5f,
        {.ease = Ease::Linear, .loops = -1, .loopType = LoopType::Yoyo, .onComplete = CountCompletion()});
    // With an even number of legs done the scale is on its way out from 1 to 2, so half a leg
    // reads 1.5.
    rt.RunFrames(60 * 20 + 15);  // 40 legs and a half
    EXPECT_TRUE(handle.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Near(tf.LocalScale(), Vector3{1.5f, 1.5f, 1.5f}));
}

// --- clocks -----------------------------------------------------------------------------------

TEST_F(TweenTest, ARealTimeDelayedCallFiresUnderTimeScaleZeroOnTheRightFrame) {
    rt.SetTimeScale(0.0f);
    std::int64_t firedAt = -1;
    tweens.DelayedCall(0.1, [&] { firedAt = rt.time().frameCount; });
    rt.RunFrames(5);
    EXPECT_EQ(firedAt, -1);
    // The 0.1 s are 6 frames, counted although game time stands still, so the first of these five
    // fires the call. A second firing would overwrite firedAt with a later frame.
    rt.RunFrames(5);
    EXPECT_EQ(firedAt, 6);
}

TEST_F(TweenTest, AGameTimeTimerStandsStillUnderTimeScaleZeroAndFiresWhenTimeResumes) {
    rt.RunFrames(3);
    rt.SetTimeScale(0.0f);
    std::int64_t firedAt = -1;
    tweens.After(0.1, [&] { firedAt = rt.time().frameCount; });
    rt.RunFrames(100);
    EXPECT_EQ(firedAt, -1);
    rt.SetTimeScale(1.0f);
    rt.RunFrames(10);
    // 3 frames before, 100 standing still, then 6 of running time for the 0.1 s: 109.
    EXPECT_EQ(firedAt, 109);
}

TEST_F(TweenTest, CallsWithoutAWaitRunAtTheNextAdvance) {
    std::vector<std::int64_t> fired;
    tweens.After(0.0, [&] { fired.push_back(rt.time().frameCount); });
    // A wait below zero counts as none, so this runs on frame 1 like the call above.
    tweens.DelayedCall(-1.0, [&] {
        fired.push_back(rt.time().frameCount);
        // Scheduled while calls are being run, so it waits for frame 2; if it ran at once, a call
        // that keeps rescheduling itself without a wait would never let the frame end.
        tweens.After(0.0, [&] { fired.push_back(rt.time().frameCount); });
    });
    EXPECT_TRUE(fired.empty()) << "nothing runs while it is being scheduled";
    rt.RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{1, 1, 2}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    Transform& realTf = rt.scene().CreateObject("real").transform();
    tweens.MoveLocalX(tf, 1.0f, 1.0f, {.ease = Ease::Linear});
    tweens.MoveLocalX(realTf, 1.0f, 1.0f, {.ease = Ease::Linear, .realTime = true});
    rt.RunFrames(30);
    rt.SetTimeScale(0.0f);
    const float frozen = tf.LocalPosition().x;
    rt.RunFrames(15);
    EXPECT_EQ(tf.LocalPosition().x, frozen);
    // The real-time tween went on through the 15 frozen frames: 45 of 60 frames are 0.75.
    EXPECT_NEAR(realTf.LocalPosition().x, 0.75f, 1e-4f);
    rt.SetTimeScale(2.0f);
    rt.RunFrames(15);
    EXPECT_EQ(tf.LocalPosition().x, 1.0f) << "half a second at double speed finishes it";
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
    tweens.MoveLocalX(tf, 2.0f, 1.0f, {.ease = Ease::Linear, .delay = 0.5f, .onComplete = CountCompletion()});
    rt.RunFrames(15);
    EXPECT_EQ(tf.LocalPosition().x, 0.0f);
    // Moved during the delay, 15 frames before it ends. The tween then runs from 1 to 2, so 30
    // frames in it reads 1.5; a start read at creation would give 1.0.
    tf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    rt.RunFrames(45);
    EXPECT_NEAR(tf.LocalPosition().x, 1.5f, 1e-4f);
    rt.RunFrames(29);
    EXPECT_EQ(completed, 0);
    rt.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tf.LocalPosition().x, 2.0f);
}

// --- properties -------------------------------------------------------------------------------

struct PropertyCase {
    const char* name;
    TweenHandle (*start)(TweenSet& tweens, Transform& tf, Vector3& sink);
    bool (*ended)(const Transform& tf, const Vector3& sink);
};

class TweenPropertyTest : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(TweenPropertyTest, EndsExactlyOnItsEndValue) {
    Transform& parent = rt.scene().CreateObject("parent").transform();
    // The offset and scale keep local and world values apart, so a tween that mixed them up would
    // end elsewhere: world (12, 1, 0) is local ((12 - 10) / 2, 1 / 2, 0) = (1, 0.5, 0).
    parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    tf.SetParent(&parent, false);
    tf.SetLocalPosition({0.5f, 0.25f, -1.0f});
    Vector3 sink;
    const TweenHandle handle = GetParam().start(tweens, tf, sink);
    // Each case lasts 0.3 s, which is 18 frames: still running after 17, done after one more.
    rt.RunFrames(17);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(GetParam().ended(tf, sink));
    rt.RunFrames(1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(GetParam().ended(tf, sink));
}

// All cases but the world one compare with ==, using numbers such as 0.1 and 0.7 that floats
// cannot hold exactly. The last step has to land on the given end value itself, since start plus
// difference could round to a neighbour. The world case allows a small error because its end goes
// through the parent's placement.
INSTANTIATE_TEST_SUITE_P(
    , TweenPropertyTest,
    ::testing::Values(
        PropertyCase{"LocalPosition",
                     [](TweenSet& s, Transform& target, Vector3&) {
                         return s.MoveLocal(target, {0.1f, 0.7f, 0.3f}, 0.3f);
                     },
                     [](const Transform& target, const Vector3&) {
                         return target.LocalPosition() == Vector3{0.1f, 0.7f, 0.3f};
                     }},
        PropertyCase{"WorldPosition",
                     [](TweenSet& s, Transform& target, Vector3&) {
                         return s.Move(target, {12.0f, 1.0f, 0.0f}, 0.3f);
                     },
                     [](const Transform& target, const Vector3&) {
                         return ApproxEqual(target.LocalPosition(), {1.0f, 0.5f, 0.0f}, 1e-6f);
                     }},
        PropertyCase{"OneAxis",
                     [](TweenSet& s, Transform& target, Vector3&) { return s.MoveLocalY(target, 0.3f, 0.3f); },
                     [](const Transform& target, const Vector3&) {
                         return target.LocalPosition() == Vector3{0.5f, 0.3f, -1.0f};
                     }},
        PropertyCase{"UniformScale",
                     [](TweenSet& s, Transform& target, Vector3&) { return s.ScaleLocal(target, 0.3f, 0.3f); },
                     [](const Transform& target, const Vector3&) {
                         return target.LocalScale() == Vector3{0.3f, 0.3f, 0.3f};
                     }},
        PropertyCase{
            "Vector2Value",
            [](TweenSet& s, Transform&, Vector3& sink) {
                return s.Value({}, Vector2{0, 0}, Vector2{0.3f, 0.7f}, 0.3f, [&sink](Vector2 v) { sink = Vector3(v); });
            },
            [](const Transform&, const Vector3& sink) {
                return sink == Vector3{0.3f, 0.7f, 0.0f};
            }},
        PropertyCase{
            "Vector3Value",
            [](TweenSet& s, Transform&, Vector3& sink) {
                return s.Value({}, Vector3{1, 1, 1}, Vector3{0.1f, 0.2f, 0.3f}, 0.3f, [&sink](Vector3 v) { sink = v; });
            },
            [](const Transform&, const Vector3& sink) {
                return sink == Vector3{0.1f, 0.2f, 0.3f};
            }}),
    [](const ::testing::TestParamInfo<PropertyCase>& c) { return std::string(c.param.name); });

TEST_F(TweenTest, AlphaNeverLeavesZeroToOneWhereAPlainValueOvershoots) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // Starts outside the range, so a setter that is never called fails the test; the checks on
    // lowest and highest would pass with their starting values.
    float last = -1.0f;
    float plainHighest = 0.0f;
    tweens.Alpha(object.Life(), 0.0f, 1.0f, 0.5f,
                 [&](float a) {
                     lowest = std::min(lowest, a);
                     highest = std::max(highest, a);
                     last = a;
                 },
                 {.ease = Ease::OutBack});
    // The control: same range, time and ease, but not held to the range. OutBack swings past its
    // end before settling, and this proves that the ease given to Alpha would leave 0 to 1.
    tweens.Value(object.Life(), 0.0f, 1.0f, 0.5f, [&](float v) { plainHighest = std::max(plainHighest, v); },
                 {.ease = Ease::OutBack});
    rt.RunFrames(30);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_EQ(last, 1.0f);
    EXPECT_GT(plainHighest, 1.05f);
}

// --- rotations --------------------------------------------------------------------------------

struct RotationSample {
    int frame;  // of a one-second linear tween
    Quaternion expected;
};

struct RotationCase {
    const char* name;
    RotateMode mode;
    Vector3 start;
    // For Shortest the orientation to end at; for Additive a turn added to the start.
    Vector3 degrees;
    // Ordered by frame, since the test runs only the frames between one sample and the next.
    std::vector<RotationSample> samples;
};

class TweenRotationTest : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(TweenRotationTest, TurnsTheWayItsModeSays) {
    const RotationCase& c = GetParam();
    tf.SetLocalEulerAngles(c.start);
    tweens.RotateLocalEuler(tf, c.degrees, 1.0f, c.mode, {.ease = Ease::Linear});
    int at = 0;
    for (const RotationSample& s : c.samples) {
        rt.RunFrames(s.frame - at);
        at = s.frame;
        EXPECT_TRUE(Near(tf.LocalRotation(), s.expected)) << "at frame " << at;
    }
}

// The start of the tilted Additive case. Multiplying the turn on its right applies it about the
// object's own, already turned, z axis.
const Quaternion kTilted = Quaternion::Euler(0, 90, 0);

// Each expected angle is the turn * frame / 60: a spin of 720 gives 120 on frame 10 and 360, so no
// visible turn, on frame 30. The middle samples separate the modes: 270 ends in the same
// orientation either way, but halfway it is at -45 by the short way and at 135 by the long one.
INSTANTIATE_TEST_SUITE_P(
    , TweenRotationTest,
    ::testing::Values(
        // 270 about z is reached by turning -90.
        RotationCase{"Shortest",
                     RotateMode::Shortest,
                     {0, 0, 0},
                     {0, 0, 270},
                     {{30, Quaternion::Euler(0, 0, -45)}, {60, Quaternion::Euler(0, 0, 270)}}},
        RotationCase{"ShortestToTheSameOrientationStaysPut",
                     RotateMode::Shortest,
                     {0, 0, 0},
                     {0, 0, 720},
                     {{15, Quaternion::Identity()}, {60, Quaternion::Identity()}}},
        RotationCase{"Beyond360SpinsTwice",
                     RotateMode::Beyond360,
                     {0, 0, 0},
                     {0, 0, 720},
                     {{10, Quaternion::Euler(0, 0, 120)},
                      {15, Quaternion::Euler(0, 0, 180)},
                      {30, Quaternion::Identity()},
                      {45, Quaternion::Euler(0, 0, 180)},
                      {60, Quaternion::Identity()}}},
        RotationCase{"Beyond360TakesTheLongWay",
                     RotateMode::Beyond360,
                     {0, 0, 0},
                     {0, 0, 270},
                     {{30, Quaternion::Euler(0, 0, 135)}, {60, Quaternion::Euler(0, 0, 270)}}},
        // Relative to the start, about the object's own z even though it is turned.
        RotationCase{"AdditiveAboutALocalAxis",
                     RotateMode::Additive,
                     {0, 90, 0},
                     {0, 0, -30},
                     {{30, kTilted* Quaternion::Euler(0, 0, -15)}, {60, kTilted* Quaternion::Euler(0, 0, -30)}}},
        RotationCase{
            "AdditiveBeyondAFullTurn",
            RotateMode::Additive,
            {0, 0, 0},
            {0, 0, 540},
            {{20, Quaternion::Euler(0, 0, 180)}, {40, Quaternion::Identity()}, {60, Quaternion::Euler(0, 0, 180)}}}),
    [](const ::testing::TestParamInfo<RotationCase>& c) { return std::string(c.param.name); });

TEST_F(TweenTest, IncrementalAdditiveTurnsAddUp) {
    // Each loop begins where the last one ended: 3 * 30 = 90 degrees after 3 * 30 frames. The ease
    // does not matter, as only the end is read.
    tweens.RotateLocalEuler(tf, {0, 0, 30}, 0.5f, RotateMode::Additive,
                            {.ease = Ease::InOutSine, .loops = 3, .loopType = LoopType::Incremental});
    rt.RunFrames(90);
    EXPECT_TRUE(Near(tf.LocalRotation(), Quaternion::Euler(0, 0, 90)));
}

// --- paths ------------------------------------------------------------------------------------

TEST_F(TweenTest, APathRunsThroughEveryWaypointAtAnEvenSpeedAndEndsOnTheLast) {
    const Vector3 start{0.5f, -0.5f, 0.0f};
    const std::vector<Vector3> waypoints{{1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {-1, 2, 0}, {-1, 2, 2}};
    tf.SetLocalPosition(start);
    // Slow, so that neighbouring samples lie close: the straight lines between the points add up
    // to about 6.85, roughly 0.006 a step over 1200 frames. The straight distance between two
    // samples then stands in well for the length along the curve.
    tweens.PathLocal(tf, waypoints, 20.0f, {.ease = Ease::Linear, .onComplete = CountCompletion()});

    std::vector<Vector3> samples{start};
    for (int i = 0; i < 20 * 60; ++i) {
        rt.RunFrames(1);
        samples.push_back(tf.LocalPosition());
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(samples.back(), waypoints.back());

    float shortestStep = std::numeric_limits<float>::max();
    float longestStep = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const float step = Vector3::Distance(samples[i - 1], samples[i]);
        shortestStep = std::min(shortestStep, step);
        longestStep = std::max(longestStep, step);
    }
    EXPECT_LT(longestStep / shortestStep, 1.01f) << "constant speed along the path";
    // A curve through the point passes within half a step of it; one that only bends toward it
    // (a B-spline, say) misses by far more.
    for (const Vector3& w : waypoints) {
        float closest = std::numeric_limits<float>::max();
        for (const Vector3& s : samples) {
            closest = std::min(closest, Vector3::Distance(s, w));
        }
        // A waypoint lies between two samples about one step apart, so the nearer one is within
        // half a step; the small extra absorbs rounding.
        EXPECT_LE(closest, longestStep * 0.5f + 1e-4f) << "waypoint " << w.x << ", " << w.y << ", " << w.z;
    }
}

TEST_F(TweenTest, APathStartsWhereTheTargetIsWhenItsDelayEnds) {
    tweens.PathLocal(tf, {{2, 0, 0}}, 1.0f, {.ease = Ease::Linear, .delay = 0.5f});
    rt.RunFrames(10);
    tf.SetLocalPosition({0, 0, 4});
    // Twenty frames finish the delay and thirty cover half of the one-second path. With one
    // waypoint that is halfway from (0, 0, 4) to (2, 0, 0), so (1, 0, 2).
    rt.RunFrames(20 + 30);
    EXPECT_TRUE(Near(tf.LocalPosition(), {1, 0, 2}));
}

// --- speed and zero duration ------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    TweenHandle (*start)(TweenSet& tweens, Transform& tf, Callback done);
    // Distance / speed * 60, plus the frames of any delay.
    std::int64_t doneFrame;
};

class TweenSpeedTest : public TweenTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TweenSpeedTest, ASpeedBasedTweenTakesDistanceOverSpeed) {
    // The distances in the table count from here: x from -1 to 0.5 is 1.5.
    tf.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    std::int64_t doneFrame = -1;
    GetParam().start(tweens, tf, [&] { doneFrame = rt.time().frameCount; });
    rt.RunFrames(120);
    EXPECT_EQ(doneFrame, GetParam().doneFrame);
}

INSTANTIATE_TEST_SUITE_P(
    , TweenSpeedTest,
    ::testing::Values(
        // 1.5 m at 3 m/s
        SpeedCase{"Metres",
                  [](TweenSet& s, Transform& target, Callback done) {
                      // With speedBased set, the argument that is otherwise the duration in
                      // seconds is read as a speed in units a second.
                      return s.MoveLocalX(target, 0.5f, 3.0f, {.speedBased = true, .onComplete = std::move(done)});
                  },
                  30},
        // 5 m (a 3-4-5 triangle) at 10 m/s
        SpeedCase{"MetresInSpace",
                  [](TweenSet& s, Transform& target, Callback done) {
                      return s.MoveLocal(target, {2.0f, 4.0f, 0.0f}, 10.0f,
                                         {.speedBased = true, .onComplete = std::move(done)});
                  },
                  30},
        // 90 degrees at 360 degrees a second
        SpeedCase{"Degrees",
                  [](TweenSet& s, Transform& target, Callback done) {
                      return s.RotateLocal(target, Quaternion::Euler(90, 0, 0), 360.0f,
                                           {.speedBased = true, .onComplete = std::move(done)});
                  },
                  15},
        SpeedCase{"DegreesTurnedBeyond360",
                  [](TweenSet& s, Transform& target, Callback done) {
                      return s.RotateLocalEuler(target, {0, 0, 720}, 720.0f, RotateMode::Beyond360,
                                                {.speedBased = true, .onComplete = std::move(done)});
                  },
                  60},
        // from scale 1 to (1, 1, 3): 2 units at 4 a second
        SpeedCase{"Scale",
                  [](TweenSet& s, Transform& target, Callback done) {
                      return s.ScaleLocal(target, Vector3{1, 1, 3}, 4.0f,
                                          {.speedBased = true, .onComplete = std::move(done)});
                  },
                  30},
        SpeedCase{"FloatValue",
                  [](TweenSet& s, Transform&, Callback done) {
                      // The range runs downwards, so the distance is taken without its sign: 30 at
                      // 20 a second is 1.5 s. The setter is empty because only the time is
                      // checked.
                      return s.Value({}, 40.0f, 10.0f, 20.0f, [](float) {},
                                     {.speedBased = true, .onComplete = std::move(done)});
                  },
                  90},
        // the distance is measured when the delay ends: 1.5 m at 3 m/s after 0.5 s
        SpeedCase{"AfterADelay",
                  [](TweenSet& s, Transform& target, Callback done) {
                      return s.MoveLocalX(target, 0.5f, 3.0f,
                                          {.delay = 0.5f, .speedBased = true, .onComplete = std::move(done)});
                  },
                  60}),
    [](const ::testing::TestParamInfo<SpeedCase>& c) { return std::string(c.param.name); });

TEST_F(TweenTest, AZeroDurationTweenCompletesBeforeTheCallReturns) {
    bool sawEndValueWhenDone = false;
    const TweenHandle handle = tweens.MoveLocal(tf, {1, 2, 3}, 0.0f, {.onComplete = [&] {
                                                    ++completed;
                                                    sawEndValueWhenDone = tf.LocalPosition() == Vector3{1, 2, 3};
                                                }});
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(sawEndValueWhenDone);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // Loops of nothing end where their loops would: a yoyo there and back is back.
    float value = -1.0f;
    tweens.Value({}, 0.0f, 5.0f, 0.0f, [&](float v) { value = v; },
                 {.loops = 2, .loopType = LoopType::Yoyo, .onComplete = CountCompletion()});
    // One loop would end at 5, two of a yoyo end at 0. The value began at -1, so this also shows
    // that the setter did run.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 2);

    // Nothing to travel at some speed takes no time either.
    tweens.MoveLocalX(tf, 1.0f, 5.0f, {.speedBased = true, .onComplete = CountCompletion()});
    // x is already 1 from the first tween, so the distance is 0 and the completion comes without a
    // frame being run.
    EXPECT_EQ(completed, 3);
}

// --- lost targets -----------------------------------------------------------------------------

TEST_F(TweenTest, ATweenOnADestroyedTargetIsDroppedSilently) {
    int setterCalls = 0;
    int callsRun = 0;
    tweens.MoveLocalX(tf, 1.0f, 0.5f, {.onComplete = CountCompletion()});
    tweens.Alpha({object.Life(), &object}, 1.0f, 0.0f, 0.5f, [&](float) { ++setterCalls; },
                 {.onComplete = CountCompletion()});
    tweens.DelayedCall(
        0.5, [&] { ++callsRun; }, object.Life());
    rt.RunFrames(10);
    object.Destroy();  // gone at the end of this frame
    // The count is taken only after the frame of the Destroy, so whether the setter still runs in
    // that frame is left open.
    rt.RunFrames(1);
    const int callsBeforeDeath = setterCalls;
    rt.RunFrames(60);
    EXPECT_EQ(setterCalls, callsBeforeDeath);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(callsRun, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TweensGoOnWhileTheirObjectIsInactive) {
    object.SetActive(false);
    tweens.MoveLocalX(tf, 1.0f, 0.5f, {.onComplete = CountCompletion()});
    rt.RunFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tf.LocalPosition().x, 1.0f);
}

// --- pooling ----------------------------------------------------------------------------------

// Does per frame what a gun does per shot: a slide kick, a recoil turn, a casing flight, a flash
// fade, a delayed sound and a timer, with the slide's tweens killed on every fifth shot.
struct Shooter : Component {
    Transform* slide = nullptr;
    Transform* casing = nullptr;
    int shots = 0;
    // Counts kicks that ran to their end; killed ones do not add to it.
    int slidesBack = 0;
    int casingsLanded = 0;
    int sounds = 0;
    int timers = 0;
    float flash = 0.0f;

    void OnUpdate() override {
        TweenSet& tweens = runtime().tweens();
        ++shots;
        // Comes before this shot's own kick is started, so it stops only kicks from earlier shots.
        // A kick lasts 3 frames: on shot 10 those of shots 7, 8 and 9 are stopped, while 5 and 6
        // have finished.
        if (shots % 5 == 0) {
            tweens.Kill(slide);
        }
        tweens.MoveLocalX(*slide, 0.2f, 0.05f, {.ease = Ease::OutCubic, .onComplete = [this] {
                                                    ++slidesBack;
                                                    // A tween of no duration, started from a completion:
                                                    // it puts the slide back at once, in the middle of
                                                    // the update.
                                                    runtime().tweens().MoveLocalX(*slide, 0.0f, 0.0f);
                                                }});
        tweens.RotateLocalEuler(transform(), {0, 0, -4}, 0.04f, RotateMode::Additive,
                                {.loops = 2, .loopType = LoopType::Yoyo});
        // At 0.3 s this is the longest of the six, so about 18 flights overlap and weigh most in
        // how much has to be held at once.
        tweens.PathLocal(*casing, {{0.1f, 0.3f, 0}, {0.4f, 0.5f, 0}, {0.9f, -0.2f, 0}}, 0.3f,
                         {.ease = Ease::Linear, .onComplete = [this] { ++casingsLanded; }});
        tweens.Alpha(Life(), 1.0f, 0.0f, 0.1f, [this](float a) { flash = a; });
        tweens.DelayedCall(
            0.05, [this] { ++sounds; }, Life());
        tweens.After(0.08, [this] { ++timers; });
    }
};

TEST_F(TweenTest, ASteadyStreamOfTweensAndCallsCostsNoHeapOnceWarm) {
    Shooter& shooter = object.AddComponent<Shooter>();
    shooter.slide = &rt.scene().CreateObject("slide", &tf).transform();
    shooter.casing = &rt.scene().CreateObject("casing", &tf).transform();
    // Warm-up: 2 s are far more than the longest tween's 0.3 s, so the number running at once has
    // reached its peak and later frames can reuse what is already there.
    rt.RunFrames(120);

    long allocations = 0;
    const int slidesBefore = shooter.slidesBack;
    const int casingsBefore = shooter.casingsLanded;
    const int soundsBefore = shooter.sounds;
    const int timersBefore = shooter.timers;
    {
        const AllocationCounter counter;
        rt.RunFrames(600);
        // Saved before the scope ends; the checks come after it, because a failing check may
        // allocate for its message and would be counted.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    // Everything kept happening meanwhile: two slides in five come back, the rest are killed.
    EXPECT_GE(shooter.slidesBack - slidesBefore, 230);
    // One of each starts per frame and those in flight at the beginning finish too, so about 600
    // are due; 590 leaves some room.
    EXPECT_GE(shooter.casingsLanded - casingsBefore, 590);
    EXPECT_GE(shooter.sounds - soundsBefore, 590);
    EXPECT_GE(shooter.timers - timersBefore, 590);
    // With one of each started per frame, the six last about 3, 5, 18, 6, 3 and 5 frames, so some
    // 40 run together. Slots that were not given back would pile up into the thousands over 720
    // frames.
    EXPECT_LT(tweens.ActiveCount(), 64) << "finished tweens give their slots back";
}

}  // namespace
