// The tween pool: slot bookkeeping, start values, loops, paths and the per-frame update.
#include "engine/Tween.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <variant>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// A due time counts as reached when the clock is within this much of it, so that 0.1 s on
// 1/60 s steps ends on the sixth step and not the seventh.
constexpr double kDueTolerance = 1e-7;

constexpr std::uint32_t kChunkSize = 64;

// Blends so that the ends come out exactly: a tween that ends applies its end value, not a
// rounding of it.
template <typename T>
[[nodiscard]] T Mix(T from, T to, float p) {
    return p == 1.0f ? to : from + (to - from) * p;
}

// `p` of the turn from `from` to `to` the short way round; beyond 1 it keeps turning.
[[nodiscard]] Quaternion Turn(Quaternion from, Quaternion to, float p) {
    if (p == 1.0f) {
        return to;
    }
    Quaternion delta = (from.Inverse() * to).Normalized();
    if (delta.w < 0.0f) {
        delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    }
    // atan2 rather than acos(w): it keeps its precision for the few degrees of a recoil kick.
    const Vector3 axis{delta.x, delta.y, delta.z};
    const float sinHalf = axis.Length();
    if (sinHalf < 1e-7f) {
        return from;
    }
    const float halfAngle = std::atan2(sinHalf, delta.w);
    return from * Quaternion::AngleAxis(2.0f * halfAngle * kRadToDeg * p, axis / sinHalf);
}

[[nodiscard]] float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

enum class TweenSet::Kind : std::uint8_t {
    Call,
    LocalPosition,
    Position,
    LocalAxis,
    Rotation,
    EulerBeyond360,
    EulerAdditive,
    LocalScale,
    Path,
    Float,
    Alpha,
    Vector2Value,
    Vector3Value,
};

namespace {

enum class State : std::uint8_t {
    Free,
    Waiting,  // for its delay, or a call for its time
    Running,
    Dead,  // completed or killed; its slot is given back by the next sweep
};

// A Catmull-Rom curve through its points. Each segment is measured in kPathResolution pieces
// when the tween starts, and a distance along the path is turned back into the curve's parameter
// within its piece, so the target moves at an even speed however unevenly the points are spread.
struct PathCurve {
    static constexpr int kResolution = TweenSet::kPathResolution;
    static constexpr std::size_t kMaxPieces = static_cast<std::size_t>(TweenSet::kMaxPathWaypoints) * kResolution;

    std::array<Vector3, TweenSet::kMaxPathWaypoints + 1> points{};
    std::array<float, kMaxPieces> pieceEnd{};  // distance from the start to the end of each piece
    int count = 0;                             // points, the start included

    [[nodiscard]] std::size_t Pieces() const { return static_cast<std::size_t>(count - 1) * kResolution; }
    [[nodiscard]] float Length() const { return count > 1 ? pieceEnd[Pieces() - 1] : 0.0f; }

    // The four points that shape `segment`. Past the ends the curve is continued by mirroring the
    // neighbour, so it leaves the start and reaches the end heading straight along the path.
    void Controls(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
        const auto at = [this](int i) { return points[static_cast<std::size_t>(i)]; };
        p1 = at(segment);
        p2 = at(segment + 1);
        p0 = segment > 0 ? at(segment - 1) : p1 * 2.0f - p2;
        p3 = segment + 2 < count ? at(segment + 2) : p2 * 2.0f - p1;
    }

    [[nodiscard]] Vector3 Point(int segment, float u) const {
        Vector3 p0, p1, p2, p3;
        Controls(segment, p0, p1, p2, p3);
        if (u == 1.0f) {
            return p2;  // exactly on the waypoint, as u = 0 is by the formula
        }
        const float u2 = u * u;
        const float u3 = u2 * u;
        return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
               0.5f;
    }

    // How fast the point moves as the parameter grows.
    [[nodiscard]] float Speed(int segment, float u) const {
        Vector3 p0, p1, p2, p3;
        Controls(segment, p0, p1, p2, p3);
        return (((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * u) +
                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * u * u)) *
                0.5f)
            .Length();
    }

    // Arc length between two parameters of a segment, by four-point Gauss-Legendre: over a piece
    // a tenth of a segment long, chords or fewer points let the speed wobble where the path bends.
    [[nodiscard]] float Arc(int segment, float from, float to) const {
        constexpr std::array<float, 4> kNodes{-0.861136312f, -0.339981044f, 0.339981044f, 0.861136312f};
        constexpr std::array<float, 4> kWeights{0.347854845f, 0.652145155f, 0.652145155f, 0.347854845f};
        const float half = (to - from) * 0.5f;
        const float middle = (to + from) * 0.5f;
        float sum = 0.0f;
        for (std::size_t i = 0; i < kNodes.size(); ++i) {
            sum += kWeights[i] * Speed(segment, middle + half * kNodes[i]);
        }
        return sum * half;
    }

    void Measure() {
        float total = 0.0f;
        for (std::size_t piece = 0; piece < Pieces(); ++piece) {
            const int segment = static_cast<int>(piece / kResolution);
            const auto within = static_cast<float>(piece % kResolution);
            total += Arc(segment, within / kResolution, (within + 1.0f) / kResolution);
            pieceEnd[piece] = total;
        }
    }

    // The point `fraction` of the way along; overshooting eases stop at the ends.
    [[nodiscard]] Vector3 Along(float fraction) const {
        const float total = Length();
        if (fraction >= 1.0f || total <= 0.0f) {
            return points[static_cast<std::size_t>(count - 1)];
        }
        if (fraction <= 0.0f) {
            return points[0];
        }
        const float distance = fraction * total;
        // Strictly past: a distance right on a waypoint starts the next segment at u = 0, which
        // is that waypoint exactly.
        const auto end = pieceEnd.begin() + static_cast<std::ptrdiff_t>(Pieces());
        const auto found = std::upper_bound(pieceEnd.begin(), end, distance);
        if (found == end) {
            return points[static_cast<std::size_t>(count - 1)];
        }
        const auto piece = static_cast<std::size_t>(found - pieceEnd.begin());
        const float pieceStart = piece > 0 ? pieceEnd[piece - 1] : 0.0f;
        const int segment = static_cast<int>(piece / kResolution);
        const float low = static_cast<float>(piece % kResolution) / kResolution;
        const float high = static_cast<float>(piece % kResolution + 1) / kResolution;
        return Point(segment, Solve(segment, low, high, distance - pieceStart, pieceEnd[piece] - pieceStart));
    }

    // The parameter in [low, high] that lies `distance` along the curve from `low`. A linear
    // guess alone would speed up and slow down wherever the curve bends hard inside the piece;
    // Newton steps on the arc length even that out.
    [[nodiscard]] float Solve(int segment, float low, float high, float distance, float piece) const {
        if (piece <= 0.0f) {
            return low;
        }
        float u = low + (high - low) * (distance / piece);
        for (int i = 0; i < 2; ++i) {
            const float speed = Speed(segment, u);
            if (speed <= kEpsilon) {
                break;
            }
            u = std::clamp(u + (distance - Arc(segment, low, u)) / speed, low, high);
        }
        return u;
    }
};

// Where a tween stands: `whole` finished increments (incremental loops only) plus the eased
// fraction `part` of the current run.
struct Progress {
    float whole = 0.0f;
    float part = 0.0f;
};

}  // namespace

struct TweenSet::Tween {
    std::uint32_t generation = 1;
    std::uint32_t nextFree = kNoSlot;
    State state = State::Free;
    Kind kind = Kind::Call;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool speedBased = false;
    std::uint8_t axis = 0;  // LocalAxis: 0 x, 1 y, 2 z
    int loops = 1;
    const void* target = nullptr;    // what `Kill(target)` matches
    Transform* transform = nullptr;  // valid while `life` is alive
    LifeToken life;                  // empty: nothing to outlive
    double startTime = 0.0;          // clock value at which the first loop begins
    double duration = 0.0;           // seconds a loop; a speed until a speed-based tween starts
    Vector3 from;                    // float values use x, Vector2 values x and y
    Vector3 to;                      // Euler tweens: degrees
    Quaternion fromRotation;
    Quaternion toRotation;
    PathCurve path;
    std::variant<std::monostate, FloatSetter, Vector2Setter, Vector3Setter> setter;
    Callback onComplete;
};

struct TweenSet::Chunk {
    std::array<Tween, kChunkSize> slots;
};

// --- handles -------------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return set_ != nullptr && set_->IsActive(slot_, generation_); }

void TweenHandle::Kill() {
    if (set_ != nullptr) {
        set_->KillSlot(slot_, generation_);
    }
}

// --- slots ---------------------------------------------------------------------------------

TweenSet::TweenSet() = default;
TweenSet::~TweenSet() = default;

TweenSet::Tween& TweenSet::At(std::uint32_t slot) const { return chunks_[slot / kChunkSize]->slots[slot % kChunkSize]; }

bool TweenSet::IsActive(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= chunks_.size() * kChunkSize) {
        return false;
    }
    const Tween& t = At(slot);
    return t.generation == generation && (t.state == State::Waiting || t.state == State::Running);
}

std::uint32_t TweenSet::Acquire() {
    if (freeHead_ == kNoSlot) {
        const auto first = static_cast<std::uint32_t>(chunks_.size() * kChunkSize);
        chunks_.push_back(std::make_unique<Chunk>());
        for (std::uint32_t i = kChunkSize; i-- > 0;) {
            chunks_.back()->slots[i].nextFree = freeHead_;
            freeHead_ = first + i;
        }
        // Every slot is listed at most once, so the list never grows past the slots there are.
        order_.reserve(chunks_.size() * kChunkSize);
    }
    const std::uint32_t slot = freeHead_;
    Tween& t = At(slot);
    freeHead_ = t.nextFree;
    const std::uint32_t generation = t.generation;
    t = Tween{};  // nothing of the slot's last tween carries over
    t.generation = generation;
    t.state = State::Running;
    order_.push_back(slot);
    ++liveCount_;
    return slot;
}

void TweenSet::Retire(std::uint32_t slot) {
    Tween& t = At(slot);
    t.state = State::Dead;
    --liveCount_;
    needsSweep_ = true;
}

void TweenSet::Release(std::uint32_t slot) {
    Tween& t = At(slot);
    t.setter = std::monostate{};
    t.onComplete = nullptr;
    t.life.reset();
    t.transform = nullptr;
    t.target = nullptr;
    if (++t.generation == 0) {
        t.generation = 1;  // 0 is what an empty handle holds
    }
    t.state = State::Free;
    t.nextFree = freeHead_;
    freeHead_ = slot;
}

void TweenSet::Sweep() {
    if (deferDepth_ > 0 || !needsSweep_) {
        return;
    }
    needsSweep_ = false;
    // Releasing destroys captured callbacks; whatever their destructors do must not sweep again.
    ++deferDepth_;
    const std::size_t count = order_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order_[i];
        if (At(slot).state == State::Dead) {
            Release(slot);
        } else {
            order_[kept++] = slot;
        }
    }
    // A destructor above may have made a tween: it goes on after the survivors.
    for (std::size_t i = count; i < order_.size(); ++i) {
        order_[kept++] = order_[i];
    }
    order_.resize(kept);
    --deferDepth_;
}

// --- making tweens -------------------------------------------------------------------------

double TweenSet::Now(bool realTime) const {
    // During a frame the runtime's clocks already hold this frame's values, while `Advance` for
    // it may still be to come.
    if (const Runtime* runtime = Runtime::TryCurrent()) {
        return realTime ? runtime->time().unscaledTime : runtime->time().time;
    }
    return realTime ? lastRealTime_ : lastGameTime_;
}

std::uint32_t TweenSet::AcquireFor(Transform& target, Kind kind, float duration) {
    const std::uint32_t slot = Acquire();
    Tween& t = At(slot);
    t.kind = kind;
    t.transform = &target;
    t.target = &target;
    t.life = target.Life();
    t.duration = duration;
    return slot;
}

std::uint32_t TweenSet::AcquireFor(TweenOwner&& owner, Kind kind, float duration) {
    const std::uint32_t slot = Acquire();
    Tween& t = At(slot);
    t.kind = kind;
    t.target = owner.target;
    t.life = std::move(owner.life);
    t.duration = duration;
    return slot;
}

TweenHandle TweenSet::Launch(std::uint32_t slot, TweenOptions&& options) {
    Tween& t = At(slot);
    assert(options.loops != 0 && options.loops >= -1 && "loops is a count of at least 1, or -1 for ever");
    t.ease = options.ease;
    t.loops = options.loops < 0 ? -1 : std::max(options.loops, 1);
    t.loopType = options.loopType;
    t.realTime = options.realTime;
    t.speedBased = options.speedBased;
    t.onComplete = std::move(options.onComplete);
    const double delay = std::max(0.0, static_cast<double>(options.delay));
    t.startTime = Now(t.realTime) + delay;
    const TweenHandle handle(this, slot, t.generation);
    if (delay > 0.0) {
        t.state = State::Waiting;
        return handle;
    }
    // A zero-duration tween ends inside Begin; its slot stays put until the callbacks are done.
    ++deferDepth_;
    Begin(slot);
    --deferDepth_;
    Sweep();
    return handle;
}

TweenHandle TweenSet::LaunchCall(double seconds, Callback&& fn, LifeToken&& owner, bool realTime) {
    const std::uint32_t slot = Acquire();
    Tween& t = At(slot);
    t.kind = Kind::Call;
    t.life = std::move(owner);
    t.realTime = realTime;
    t.onComplete = std::move(fn);
    t.startTime = Now(realTime) + std::max(0.0, seconds);
    t.state = State::Waiting;
    return {this, slot, t.generation};
}

TweenHandle TweenSet::MoveLocal(Transform& target, Vector3 to, float duration, TweenOptions options) {
    const std::uint32_t slot = AcquireFor(target, Kind::LocalPosition, duration);
    At(slot).to = to;
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::Move(Transform& target, Vector3 to, float duration, TweenOptions options) {
    const std::uint32_t slot = AcquireFor(target, Kind::Position, duration);
    At(slot).to = to;
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::MoveLocalAxis(Transform& target, int axis, float to, float duration, TweenOptions&& options) {
    const std::uint32_t slot = AcquireFor(target, Kind::LocalAxis, duration);
    At(slot).axis = static_cast<std::uint8_t>(axis);
    At(slot).to.x = to;
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::MoveLocalX(Transform& target, float to, float duration, TweenOptions options) {
    return MoveLocalAxis(target, 0, to, duration, std::move(options));
}

TweenHandle TweenSet::MoveLocalY(Transform& target, float to, float duration, TweenOptions options) {
    return MoveLocalAxis(target, 1, to, duration, std::move(options));
}

TweenHandle TweenSet::MoveLocalZ(Transform& target, float to, float duration, TweenOptions options) {
    return MoveLocalAxis(target, 2, to, duration, std::move(options));
}

TweenHandle TweenSet::RotateLocal(Transform& target, Quaternion to, float duration, TweenOptions options) {
    const std::uint32_t slot = AcquireFor(target, Kind::Rotation, duration);
    At(slot).toRotation = to.Normalized();
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::RotateLocalEuler(Transform& target, Vector3 degrees, float duration, RotateMode mode,
                                       TweenOptions options) {
    if (mode == RotateMode::Shortest) {
        return RotateLocal(target, Quaternion::Euler(degrees), duration, std::move(options));
    }
    const std::uint32_t slot =
        AcquireFor(target, mode == RotateMode::Beyond360 ? Kind::EulerBeyond360 : Kind::EulerAdditive, duration);
    At(slot).to = degrees;
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::ScaleLocal(Transform& target, Vector3 to, float duration, TweenOptions options) {
    const std::uint32_t slot = AcquireFor(target, Kind::LocalScale, duration);
    At(slot).to = to;
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::ScaleLocal(Transform& target, float to, float duration, TweenOptions options) {
    return ScaleLocal(target, Vector3{to, to, to}, duration, std::move(options));
}

TweenHandle TweenSet::PathLocal(Transform& target, std::span<const Vector3> waypoints, float duration,
                                TweenOptions options) {
    if (waypoints.empty()) {
        assert(false && "a path needs at least one waypoint");
        Log::Error("A path tween without waypoints was ignored");
        return {};
    }
    if (waypoints.size() > static_cast<std::size_t>(kMaxPathWaypoints)) {
        assert(false && "a path has at most TweenSet::kMaxPathWaypoints waypoints");
        Log::Error("A path tween of " + std::to_string(waypoints.size()) + " waypoints keeps only the first " +
                   std::to_string(kMaxPathWaypoints));
        waypoints = waypoints.first(static_cast<std::size_t>(kMaxPathWaypoints));
    }
    const std::uint32_t slot = AcquireFor(target, Kind::Path, duration);
    PathCurve& path = At(slot).path;
    path.count = static_cast<int>(waypoints.size()) + 1;
    std::copy(waypoints.begin(), waypoints.end(), path.points.begin() + 1);
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::Value(TweenOwner owner, float from, float to, float duration, FloatSetter setter,
                            TweenOptions options) {
    const std::uint32_t slot = AcquireFor(std::move(owner), Kind::Float, duration);
    Tween& t = At(slot);
    t.from.x = from;
    t.to.x = to;
    t.setter.emplace<FloatSetter>(std::move(setter));
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::Value(TweenOwner owner, Vector2 from, Vector2 to, float duration, Vector2Setter setter,
                            TweenOptions options) {
    const std::uint32_t slot = AcquireFor(std::move(owner), Kind::Vector2Value, duration);
    Tween& t = At(slot);
    t.from = Vector3(from);
    t.to = Vector3(to);
    t.setter.emplace<Vector2Setter>(std::move(setter));
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::Value(TweenOwner owner, Vector3 from, Vector3 to, float duration, Vector3Setter setter,
                            TweenOptions options) {
    const std::uint32_t slot = AcquireFor(std::move(owner), Kind::Vector3Value, duration);
    Tween& t = At(slot);
    t.from = from;
    t.to = to;
    t.setter.emplace<Vector3Setter>(std::move(setter));
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::Alpha(TweenOwner owner, float from, float to, float duration, FloatSetter setter,
                            TweenOptions options) {
    const std::uint32_t slot = AcquireFor(std::move(owner), Kind::Alpha, duration);
    Tween& t = At(slot);
    t.from.x = from;
    t.to.x = to;
    t.setter.emplace<FloatSetter>(std::move(setter));
    return Launch(slot, std::move(options));
}

TweenHandle TweenSet::DelayedCall(double seconds, Callback fn, LifeToken owner) {
    return LaunchCall(seconds, std::move(fn), std::move(owner), true);
}

TweenHandle TweenSet::After(double seconds, Callback fn, LifeToken owner) {
    return LaunchCall(seconds, std::move(fn), std::move(owner), false);
}

// --- stopping ------------------------------------------------------------------------------

void TweenSet::KillSlot(std::uint32_t slot, std::uint32_t generation) {
    if (IsActive(slot, generation)) {
        Retire(slot);
        Sweep();
    }
}

int TweenSet::Kill(const void* target) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    for (const std::uint32_t slot : order_) {
        const Tween& t = At(slot);
        if (t.target == target && (t.state == State::Waiting || t.state == State::Running)) {
            Retire(slot);
            ++killed;
        }
    }
    Sweep();
    return killed;
}

void TweenSet::KillAll() {
    for (const std::uint32_t slot : order_) {
        const Tween& t = At(slot);
        if (t.state == State::Waiting || t.state == State::Running) {
            Retire(slot);
        }
    }
    Sweep();
}

// --- running -------------------------------------------------------------------------------

namespace {

[[nodiscard]] Progress FinalProgress(int loops, LoopType loopType) {
    switch (loopType) {
        case LoopType::Restart:
            return {0.0f, 1.0f};
        case LoopType::Yoyo:
            return {0.0f, loops % 2 == 1 ? 1.0f : 0.0f};
        case LoopType::Incremental:
            return {static_cast<float>(loops - 1), 1.0f};
    }
    return {0.0f, 1.0f};
}

}  // namespace

void TweenSet::Apply(Tween& t, float whole, float part) {
    const float p = whole + part;
    switch (t.kind) {
        case Kind::Call:
            break;
        case Kind::LocalPosition:
            t.transform->SetLocalPosition(Mix(t.from, t.to, p));
            break;
        case Kind::Position:
            t.transform->SetPosition(Mix(t.from, t.to, p));
            break;
        case Kind::LocalAxis: {
            Vector3 position = t.transform->LocalPosition();
            AxisOf(position, t.axis) = Mix(t.from.x, t.to.x, p);
            t.transform->SetLocalPosition(position);
            break;
        }
        case Kind::Rotation:
            t.transform->SetLocalRotation(Turn(t.fromRotation, t.toRotation, p));
            break;
        case Kind::EulerBeyond360:
            t.transform->SetLocalEulerAngles(Mix(t.from, t.to, p));
            break;
        case Kind::EulerAdditive:
            t.transform->SetLocalRotation(t.fromRotation * Quaternion::Euler(t.to * p));
            break;
        case Kind::LocalScale:
            t.transform->SetLocalScale(Mix(t.from, t.to, p));
            break;
        case Kind::Path: {
            const PathCurve& path = t.path;
            const Vector3 lap = path.points[static_cast<std::size_t>(path.count - 1)] - path.points[0];
            t.transform->SetLocalPosition(path.Along(part) + lap * whole);
            break;
        }
        case Kind::Float:
            if (auto* set = std::get_if<FloatSetter>(&t.setter)) {
                (*set)(Mix(t.from.x, t.to.x, p));
            }
            break;
        case Kind::Alpha:
            if (auto* set = std::get_if<FloatSetter>(&t.setter)) {
                (*set)(Clamp01(Mix(t.from.x, t.to.x, p)));
            }
            break;
        case Kind::Vector2Value:
            if (auto* set = std::get_if<Vector2Setter>(&t.setter)) {
                (*set)(Mix(t.from, t.to, p).xy());
            }
            break;
        case Kind::Vector3Value:
            if (auto* set = std::get_if<Vector3Setter>(&t.setter)) {
                (*set)(Mix(t.from, t.to, p));
            }
            break;
    }
}

bool TweenSet::Begin(std::uint32_t slot) {
    Tween& t = At(slot);
    float distance = 0.0f;
    switch (t.kind) {
        case Kind::Call:
            break;
        case Kind::LocalPosition:
            t.from = t.transform->LocalPosition();
            distance = Vector3::Distance(t.from, t.to);
            break;
        case Kind::Position:
            t.from = t.transform->Position();
            distance = Vector3::Distance(t.from, t.to);
            break;
        case Kind::LocalAxis: {
            Vector3 position = t.transform->LocalPosition();
            t.from.x = AxisOf(position, t.axis);
            distance = std::abs(t.to.x - t.from.x);
            break;
        }
        case Kind::Rotation:
            t.fromRotation = t.transform->LocalRotation();
            distance = Quaternion::Angle(t.fromRotation, t.toRotation);
            break;
        case Kind::EulerBeyond360:
            t.from = t.transform->LocalEulerAngles();
            distance = Vector3::Distance(t.from, t.to);
            break;
        case Kind::EulerAdditive:
            t.fromRotation = t.transform->LocalRotation();
            distance = t.to.Length();
            break;
        case Kind::LocalScale:
            t.from = t.transform->LocalScale();
            distance = Vector3::Distance(t.from, t.to);
            break;
        case Kind::Path:
            t.path.points[0] = t.transform->LocalPosition();
            t.path.Measure();
            distance = t.path.Length();
            break;
        case Kind::Float:
        case Kind::Alpha:
            distance = std::abs(t.to.x - t.from.x);
            break;
        case Kind::Vector2Value:
        case Kind::Vector3Value:
            distance = Vector3::Distance(t.from, t.to);
            break;
    }
    if (t.speedBased) {
        const double speed = t.duration;
        if (!(speed > 0.0)) {
            Log::Error("A speed-based tween needs a speed above zero; it ends at once");
        }
        t.duration = speed > 0.0 ? static_cast<double>(distance) / speed : 0.0;
    }
    t.state = State::Running;
    if (t.duration > 0.0) {
        return true;
    }
    if (t.loops < 0) {
        // Endless loops of no length have nothing to show in between, and endless tweens never
        // complete: land on the end and stop.
        Log::Warning("An endless tween of zero duration was stopped at its end value");
        Apply(t, 0.0f, 1.0f);
        if (t.state == State::Running) {
            Retire(slot);
        }
        return false;
    }
    const Progress end = FinalProgress(t.loops, t.loopType);
    Apply(t, end.whole, end.part);
    if (t.state == State::Running) {  // the setter may have killed it
        Complete(slot);
    }
    return false;
}

void TweenSet::Update(std::uint32_t slot, double now) {
    Tween& t = At(slot);
    const double elapsed = std::max(0.0, now - t.startTime);
    if (t.loops > 0 && elapsed + kDueTolerance >= t.duration * t.loops) {
        const Progress end = FinalProgress(t.loops, t.loopType);
        Apply(t, end.whole, end.part);
        if (t.state == State::Running) {  // the setter may have killed it
            Complete(slot);
        }
        return;
    }
    const double runs = elapsed / t.duration;
    const double run = std::floor(runs);
    const float eased = EaseValue(t.ease, static_cast<float>(runs - run));
    switch (t.loopType) {
        case LoopType::Restart:
            Apply(t, 0.0f, eased);
            break;
        // The way back eases into the start as the way there eases into the end.
        case LoopType::Yoyo:
            Apply(t, 0.0f, std::fmod(run, 2.0) == 1.0 ? 1.0f - eased : eased);
            break;
        case LoopType::Incremental:
            Apply(t, static_cast<float>(run), eased);
            break;
    }
}

void TweenSet::Complete(std::uint32_t slot) {
    Tween& t = At(slot);
    // Out of the slot first: the callback may kill, make or reuse anything.
    Callback done = std::move(t.onComplete);
    Retire(slot);
    if (done) {
        done();
    }
}

void TweenSet::Advance(const TimeState& time) {
    assert(!advancing_ && "TweenSet::Advance is not re-entrant");
    advancing_ = true;
    ++deferDepth_;
    lastGameTime_ = time.time;
    lastRealTime_ = time.unscaledTime;
    // Tweens made by the callbacks below are listed past `count`: they wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order_[i];
        Tween& t = At(slot);
        if (t.state == State::Dead) {
            continue;
        }
        if (t.life && !t.life->alive) {
            Retire(slot);  // dropped silently: its target is gone
            continue;
        }
        const double now = t.realTime ? time.unscaledTime : time.time;
        if (t.state == State::Waiting) {
            if (now + kDueTolerance < t.startTime) {
                continue;
            }
            if (t.kind == Kind::Call) {
                Complete(slot);
                continue;
            }
            if (!Begin(slot)) {
                continue;
            }
        }
        Update(slot, now);
    }
    --deferDepth_;
    advancing_ = false;
    Sweep();
}

}  // namespace engine
