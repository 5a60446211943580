// Tweens, delayed calls and timers: one property of one target animated over a duration, and
// callbacks run after a wait. Everything lives in pooled slots with inline callbacks, so firing
// a gun, which makes several of these per shot, costs no heap allocation once the pools are warm.
//
//     tweens.MoveLocalX(tfSlide, 1.5f, 0.1f, {.ease = Ease::Linear, .onComplete = [this] { Lock(); }});
//     tweens.RotateLocalEuler(tfGun, {0, 0, -12}, 0.05f, RotateMode::Additive,
//                             {.loops = 2, .loopType = LoopType::Yoyo});
//     tweens.DelayedCall(0.1, [this] { ShowHint(); });
//
// Progress is read from the clock (now minus the start), never summed from frame deltas: no
// drift, and a time scale of 0 stops game-time tweens where they are.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/Ease.h"
#include "engine/InlineFunction.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Transform;
class TweenSet;
struct TimeState;

enum class LoopType : std::uint8_t {
    Restart,      // every loop runs from the start value to the end value again
    Yoyo,         // odd loops run back from the end to the start
    Incremental,  // every loop goes on from where the last one ended by the same change
};

// How a rotation given as Euler angles is reached.
enum class RotateMode : std::uint8_t {
    Shortest,   // the shortest turn to that orientation
    Beyond360,  // the angles themselves are blended, so (0, 0, 720) from rest spins twice
    Additive,   // the angles are a turn relative to the rotation at the start, about local axes
};

using FloatSetter = InlineFunction<void(float), 48>;
using Vector2Setter = InlineFunction<void(Vector2), 48>;
using Vector3Setter = InlineFunction<void(Vector3), 48>;

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;        // seconds before the tween starts, on its own clock
    bool realTime = false;     // runs on unscaled time, through pauses of the game's time scale
    bool speedBased = false;   // the duration is a speed in units a second (metres, degrees, ...)
    Callback onComplete = {};  // once, after the last loop; never for a killed or endless tween
};

// Who a setter tween works for: it is dropped silently once `life` reports dead, and
// `TweenSet::Kill(target)` stops it. Both may be empty.
struct TweenOwner {
    TweenOwner() = default;
    TweenOwner(LifeToken life_, const void* target_ = nullptr)  // NOLINT(google-explicit-constructor)
        : life(std::move(life_)), target(target_) {}

    LifeToken life;
    const void* target = nullptr;
};

// A weak reference to one tween, delayed call or timer; stale handles are harmless. It must not
// outlive the set that made it.
class TweenHandle {
public:
    TweenHandle() = default;

    // True until the tween completes, is killed or is dropped.
    [[nodiscard]] bool IsActive() const;
    // Stops it without completing it.
    void Kill();

private:
    friend class TweenSet;
    TweenHandle(TweenSet* set, std::uint32_t slot, std::uint32_t generation)
        : set_(set), slot_(slot), generation_(generation) {}

    TweenSet* set_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Every tween of the game. The runtime advances it once a frame, after the routines.
//
// A tween starts when it is made (or when its delay ends): that is when it reads its start
// value, and, if speed-based, works out its duration from the distance to go. Its clock starts at
// the value of the frame it is made in, read from the running `Runtime` (between frames: the
// last frame's). A tween of zero duration applies its end value and
// completes before the call that makes it returns. A tween made by a callback during `Advance`
// is first updated by the next `Advance`. A tween whose target object is destroyed is dropped
// without completing; tweens go on while their objects are inactive.
class TweenSet {
public:
    static constexpr int kMaxPathWaypoints = 8;
    static constexpr int kPathResolution = 10;  // pieces each path segment is measured in

    TweenSet();
    ~TweenSet();
    TweenSet(const TweenSet&) = delete;
    TweenSet& operator=(const TweenSet&) = delete;

    // Transforms. The transform is the target for `Kill`.
    TweenHandle MoveLocal(Transform& target, Vector3 to, float duration, TweenOptions options = {});
    TweenHandle Move(Transform& target, Vector3 to, float duration, TweenOptions options = {});  // world space
    TweenHandle MoveLocalX(Transform& target, float to, float duration, TweenOptions options = {});
    TweenHandle MoveLocalY(Transform& target, float to, float duration, TweenOptions options = {});
    TweenHandle MoveLocalZ(Transform& target, float to, float duration, TweenOptions options = {});
    // The shortest turn to `to`.
    TweenHandle RotateLocal(Transform& target, Quaternion to, float duration, TweenOptions options = {});
    TweenHandle RotateLocalEuler(Transform& target, Vector3 degrees, float duration,
                                 RotateMode mode = RotateMode::Shortest, TweenOptions options = {});
    TweenHandle ScaleLocal(Transform& target, Vector3 to, float duration, TweenOptions options = {});
    TweenHandle ScaleLocal(Transform& target, float to, float duration, TweenOptions options = {});
    // A Catmull-Rom curve in local space from where the target is when the tween starts through
    // every waypoint (at most kMaxPathWaypoints), travelled at constant speed.
    TweenHandle PathLocal(Transform& target, std::span<const Vector3> waypoints, float duration,
                          TweenOptions options = {});
    TweenHandle PathLocal(Transform& target, std::initializer_list<Vector3> waypoints, float duration,
                          TweenOptions options = {}) {
        return PathLocal(target, std::span<const Vector3>(waypoints.begin(), waypoints.size()), duration,
                         std::move(options));
    }

    // Values handed to a setter every frame.
    TweenHandle Value(TweenOwner owner, float from, float to, float duration, FloatSetter setter,
                      TweenOptions options = {});
    TweenHandle Value(TweenOwner owner, Vector2 from, Vector2 to, float duration, Vector2Setter setter,
                      TweenOptions options = {});
    TweenHandle Value(TweenOwner owner, Vector3 from, Vector3 to, float duration, Vector3Setter setter,
                      TweenOptions options = {});
    // An opacity: like a float value, but overshooting eases never take it outside [0, 1].
    TweenHandle Alpha(TweenOwner owner, float from, float to, float duration, FloatSetter setter,
                      TweenOptions options = {});

    // Runs `fn` in the first frame whose real-time clock has reached now plus `seconds`, even
    // while the game's time scale is 0. Zero or less: at the next `Advance`. Dropped if `owner`
    // dies first.
    TweenHandle DelayedCall(double seconds, Callback fn, LifeToken owner = {});
    // The same on game time: a timer that stands still while the time scale is 0.
    TweenHandle After(double seconds, Callback fn, LifeToken owner = {});

    // Stops every tween on `target` without completing it; returns how many were stopped.
    int Kill(const void* target);
    // Stops everything, delayed calls and timers included, completing nothing.
    void KillAll();

    // Updates every tween against the frame's clocks and runs what is due.
    void Advance(const TimeState& time);

    // Tweens, delayed calls and timers still to run.
    [[nodiscard]] int ActiveCount() const { return liveCount_; }

private:
    friend class TweenHandle;
    struct Tween;
    struct Chunk;
    enum class Kind : std::uint8_t;

    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    [[nodiscard]] Tween& At(std::uint32_t slot) const;
    [[nodiscard]] bool IsActive(std::uint32_t slot, std::uint32_t generation) const;
    void KillSlot(std::uint32_t slot, std::uint32_t generation);

    // The clock a tween made now starts from.
    [[nodiscard]] double Now(bool realTime) const;
    std::uint32_t Acquire();
    std::uint32_t AcquireFor(Transform& target, Kind kind, float duration);
    std::uint32_t AcquireFor(TweenOwner&& owner, Kind kind, float duration);
    TweenHandle Launch(std::uint32_t slot, TweenOptions&& options);
    TweenHandle LaunchCall(double seconds, Callback&& fn, LifeToken&& owner, bool realTime);
    TweenHandle MoveLocalAxis(Transform& target, int axis, float to, float duration, TweenOptions&& options);
    // Reads the start values; false when the tween ended right there.
    bool Begin(std::uint32_t slot);
    void Update(std::uint32_t slot, double now);
    // Sets the value `whole + part` of the way from start to end.
    static void Apply(Tween& t, float whole, float part);
    void Complete(std::uint32_t slot);
    // Dead at once for handles and `ActiveCount`; the slot is given back by the next sweep.
    void Retire(std::uint32_t slot);
    void Release(std::uint32_t slot);
    // Gives back dead slots, unless a frame or a callback is running over the list.
    void Sweep();

    std::vector<std::unique_ptr<Chunk>> chunks_;  // a chunk never moves, so neither does a slot
    std::uint32_t freeHead_ = kNoSlot;
    std::vector<std::uint32_t> order_;  // every slot in use, in the order they were made
    int liveCount_ = 0;
    int deferDepth_ = 0;
    bool needsSweep_ = false;
    bool advancing_ = false;
    double lastGameTime_ = 0.0;  // clocks of the last `Advance`, for a set without a runtime
    double lastRealTime_ = 0.0;
};

}  // namespace engine
