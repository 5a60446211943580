// Timed routines: C++20 coroutines owned by a component, resumed once a frame when what they
// wait for has come. Their frames come from a pool, so starting one allocates nothing once warm.
//
//     Routine Hint::Countdown() {
//         co_await WaitSeconds{7};     // game time
//         co_await WaitFrame{};
//         co_await WaitUntil{[this] { return isShooted; }};
//     }
//
// g++ 12 destroys a temporary in a co_await operand more than once, and copies it bitwise, so a
// condition written in the operand may hold only what can be copied and dropped that way
// (pointers, references, plain values). One that owns something (a shared_ptr, a string) must
// be a named awaiter, and writing it as a temporary does not compile:
//     WaitUntil ready{[load] { return load->progress >= 0.9f; }};
//     co_await ready;
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/InlineFunction.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, Frame, Until };

using WaitPredicate = InlineFunction<bool(), 48>;

// Coroutine frames are carved from size classes kept on free lists for reuse.
class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
};

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double wakeTime = 0.0;       // GameSeconds / RealSeconds: clock value to resume at
        std::int64_t waitFrame = 0;  // never resume in the frame the wait began
        WaitPredicate predicate;
        double refGame = 0.0;  // the intended time of the last wake, on each clock
        double refReal = 0.0;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { RoutineFramePool::Free(p, size); }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to whoever will run it.
    [[nodiscard]] Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// Awaitables. Each fills in its routine's wait and suspends.

// Hands a condition to its routine's wait; what WaitUntil does on suspending.
void SuspendUntil(Routine::Handle h, WaitPredicate predicate) noexcept;

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Whether a condition may be written as a temporary in the co_await operand (see above).
template <typename Condition>
inline constexpr bool kConditionSafeAsTemporary = std::is_trivially_copyable_v<Condition>;

// Waits until `condition()` is true, checked once a frame from the frame after the wait began.
template <typename Condition>
struct WaitUntil {
    Condition condition;

    // `co_await` goes through these: a named awaiter takes any condition, a temporary only one
    // that is safe as such.
    WaitUntil& operator co_await() & noexcept { return *this; }
    WaitUntil&& operator co_await() && noexcept requires kConditionSafeAsTemporary<Condition> {
        return std::move(*this);
    }
    // Deleted: `co_await WaitUntil{[owned] {...}}` would release what the condition owns twice.
    // Name the awaiter and co_await the name (see the top of this file).
    void operator co_await() && requires(!kConditionSafeAsTemporary<Condition>) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { SuspendUntil(h, WaitPredicate(std::move(condition))); }
    void await_resume() const noexcept {}
};

template <typename Condition>
WaitUntil(Condition) -> WaitUntil<Condition>;

// A stoppable reference to a running routine; stale handles are harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}

    [[nodiscard]] bool IsRunning() const;
    void Stop();

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Stops its routine when it goes out of scope.
class ScopedRoutine {
public:
    ScopedRoutine() = default;
    explicit ScopedRoutine(RoutineHandle h) : handle_(h) {}
    ScopedRoutine(ScopedRoutine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    ScopedRoutine& operator=(ScopedRoutine&& o) noexcept;
    ScopedRoutine(const ScopedRoutine&) = delete;
    ScopedRoutine& operator=(const ScopedRoutine&) = delete;
    ~ScopedRoutine() { handle_.Stop(); }
    [[nodiscard]] const RoutineHandle& handle() const { return handle_; }

private:
    RoutineHandle handle_;
};

class RoutineScheduler {
public:
    struct Clocks {
        double gameTime = 0.0;
        double realTime = 0.0;
        std::int64_t frame = 0;
    };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. A null owner means nobody stops it but
    // `Stop` and `StopAll`.
    RoutineHandle Start(Routine routine, Component* owner);
    // Resumes every routine whose wait is over, in the order they were started.
    void ResumeDue();
    void StopOwnedBy(const Component* owner);
    void StopAll();
    [[nodiscard]] std::size_t RunningCount() const;

    // The clocks routines read; the runtime updates them every frame.
    Clocks clocks;

private:
    friend class RoutineHandle;
    friend struct WaitSeconds;
    friend struct WaitRealSeconds;
    friend struct WaitFrame;

    struct Slot {
        Routine::Handle handle = nullptr;
        const Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool running = false;  // resumed right now: destroy later, not under its own feet
        bool stopRequested = false;
    };

    [[nodiscard]] bool IsDue(const Routine::promise_type& p) const;
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // live slots in start order
    std::vector<std::uint32_t> scratch_;
};

}  // namespace engine
