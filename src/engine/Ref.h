// Weak handles to scene objects and components. The scene owns everything; a `Ref<T>` only
// remembers where a thing is and whether it still exists, and reports dead once it was destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an owner and every handle to it; the owner clears `alive` when it is destroyed.
struct Liveness {
    bool alive = true;
};

using LifeToken = std::shared_ptr<Liveness>;

template <typename T>
concept HasLife = requires(const T& t) {
    { t.Life() } -> std::convertible_to<const LifeToken&>;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) {        // NOLINT(google-explicit-constructor)
        if (target != nullptr) {
            life_ = target->Life();
            ptr_ = target;
        }
    }
    Ref(T& target) : life_(target.Life()), ptr_(&target) {}  // NOLINT(google-explicit-constructor)

    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] bool Alive() const { return ptr_ != nullptr && life_->alive; }
    explicit operator bool() const { return Alive(); }

    // The target, or null when it is gone.
    [[nodiscard]] T* Get() const { return Alive() ? ptr_ : nullptr; }
    T* operator->() const {
        assert(Alive() && "dereferencing a dead Ref");
        return ptr_;
    }
    T& operator*() const {
        assert(Alive() && "dereferencing a dead Ref");
        return *ptr_;
    }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Identity, not liveness: two handles to the same destroyed thing are still equal.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.ptr_);
    }
    bool operator==(std::nullptr_t) const { return !Alive(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <typename U>
    friend class Ref;
    template <typename To, typename From>
    friend Ref<To> RefCast(const Ref<From>& from);

    LifeToken life_;
    T* ptr_ = nullptr;
};

// A handle to the same target seen as a derived type; empty when the target is not a `To`.
template <typename To, typename From>
[[nodiscard]] Ref<To> RefCast(const Ref<From>& from) {
    Ref<To> result;
    if (From* target = from.Get()) {
        if (To* cast = dynamic_cast<To*>(target)) {
            result.life_ = from.life_;
            result.ptr_ = cast;
        }
    }
    return result;
}

}  // namespace engine
