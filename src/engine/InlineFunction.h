// A move-only callable with a fixed inline capacity: what tweens, timers and routine waits keep
// as callbacks, so that making one never touches the heap. A capture too large for the capacity
// is a compile error, not a silent allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Erases a callable's type by building it in the object's own byte buffer and pairing it with a
// table of three functions that know the real type. Calls, moves and destruction go through that
// table. The table pointer is the sole record of whether the buffer holds a live callable: null
// means empty, so whatever ends the callable's life must also clear the pointer.
template <typename Signature, std::size_t Capacity = 64>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    // Excluding InlineFunction itself keeps a copy from a non-const object on the deleted copy
    // constructor; otherwise this template would be the better match.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor)
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callback capture is larger than the inline capacity");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callback capture is over-aligned");
        // The move operations are noexcept, so a capture that threw while moving would end the
        // program.
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "callback captures must move without throwing");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>::kOps;
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test, a self-move would destroy the callable and leave the object empty.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Must not be called while empty, since ops_ is then null; test with operator bool first.
    R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }
    explicit operator bool() const { return ops_ != nullptr; }

    void Reset() {
        if (ops_ != nullptr) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
    };

    template <typename Fn>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); }
        // Also ends the source's life, so the caller must clear the source's ops_ without calling
        // destroy.
        static void Move(void* from, void* to) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };

    // Expects this object to be empty, because a live callable in storage_ would be overwritten
    // without its destructor running. An empty source leaves it empty.
    void MoveFrom(InlineFunction& other) {
        if (other.ops_ != nullptr) {
            other.ops_->move(other.storage_, storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

// The callback kind used across the engine: completions, delayed calls, timers.
using Callback = InlineFunction<void(), 64>;

}  // namespace engine
