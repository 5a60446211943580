// The base of every behaviour attached to a scene object, with the hooks the engine calls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;

class Component {
public:
    Component() : life_(std::make_shared<Liveness>()) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // When the component exists with every field wired (for an inactive object: when it first
    // becomes active in the hierarchy).
    virtual void OnCreate() {}
    // Once, before its first update.
    virtual void OnStart() {}
    // Every frame while the object is active in the hierarchy. A component that does not
    // override it is never called again after the first time.
    virtual void OnUpdate() { wantsUpdate_ = false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The game went to the background (true) or came back (false).
    virtual void OnPause(bool paused) { (void)paused; }
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

    // The scene object and its transform; valid for the component's whole life.
    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Runtime& runtime() const;

    [[nodiscard]] const LifeToken& Life() const { return life_; }
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Starts a timed routine owned by this component: it runs at once up to its first wait and
    // stops when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // A readable type name for logs and lookups (the class name without namespaces).
    [[nodiscard]] std::string TypeName() const;

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    LifeToken life_;
    bool created_ = false;
    bool enabled_ = false;  // OnEnable was called and OnDisable not since
    bool started_ = false;
    bool wantsUpdate_ = true;
    bool destroyed_ = false;
    bool ownsRoutines_ = false;      // started one since its routines were last stopped
    std::int64_t createdFrame_ = 0;  // the frame whose count was current at OnCreate
};

}  // namespace engine
