// Component accessors that need the whole scene.
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

// object_ starts as null and the constructor does not set it, so this and runtime() cannot be used
// in a subclass's constructor.
Transform& Component::transform() const { return object_->transform(); }

Runtime& Component::runtime() const { return object_->scene().runtime(); }

bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine started by a component that cannot run (inactive or destroyed) never starts.
    if (destroyed_ || !object_->ActiveInHierarchy()) {
        return {};
    }
    // Set before Start, because the routine runs at once up to its first wait and may itself call
    // StopAllRoutines, whose false must stand.
    ownsRoutines_ = true;
    return runtime().routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    ownsRoutines_ = false;
    runtime().routines().StopOwnedBy(this);
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "engine::Component" becomes "Component": the +2 skips both colons.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
