// The rule by which a manager becomes the one reachable instance of its kind: the latest one
// created registers itself; asking for it when none is registered finds one in the scene or,
// failing that, makes a temporary one. While a scene is torn down or the game quits, asking
// never creates anything: it answers with what is registered, or none.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

template <typename T>
class MonoSingleton : public engine::Component {
public:
    // The registered instance, found or made first when there is none; null only while the
    // game tears a scene down or quits and nothing is registered.
    static T* Instance() {
        if (T* registered = m_Instance.Get()) {
            return registered;
        }
        engine::Runtime* runtime = engine::Runtime::TryCurrent();
        if (runtime == nullptr || runtime->IsTearingDown() || runtime->IsQuitting()) {
            return nullptr;
        }
        if (T* found = runtime->scene().template FindComponent<T>()) {
            m_Instance = found;
        } else {
            engine::Log::Warning("No instance of " + ClassName() + ", a temporary one is created.");
            engine::SceneObject& object = runtime->scene().CreateObject("Temp Instance of " + ClassName());
            // The new component registers itself when it is created; register it here as well in
            // case its own creation handler does not (GameManager's does not).
            T& made = object.AddComponent<T>();
            m_Instance = &made;
            if (!m_Instance) {
                engine::Log::Error("Problem during the creation of " + ClassName());
            }
        }
        T* instance = m_Instance.Get();
        if (instance != nullptr) {
            static_cast<MonoSingleton<T>*>(instance)->Initiate();
        }
        return instance;
    }

    // What is registered, or none; never finds or makes one. For code that may run before the
    // manager's scene exists (the loading scene) and must not conjure up an empty stand-in.
    [[nodiscard]] static T* Registered() { return m_Instance.Get(); }

    // The class's name as logs spell it.
    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? name.get() : typeid(T).name();
    }

    // Registration at creation: the latest instance replaces any earlier one.
    void OnCreate() override {
        m_Instance = static_cast<T*>(this);
        Initiate();
    }

    void OnQuit() override {
        if (m_Instance.Get() == static_cast<T*>(this)) {
            m_Instance.Reset();
        }
    }

protected:
    // The manager's own start-up.
    virtual void Initiate() {}

    static inline engine::Ref<T> m_Instance;
};
