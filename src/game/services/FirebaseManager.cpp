// The start-up dependency check and the hand-over to the remote configuration.
#include "game/services/FirebaseManager.h"

#include "game/core/ServiceInstance.h"

#include <string>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/Services.h"

// Claims the single instance and starts a routine that asks for the dependency check until it
// succeeds or the tries run out. Each answer comes back through OnDependencyStatus, where the
// first success ends the retries and starts the remote configuration.
void FirebaseManager::OnCreate() {
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }
    StartRoutine(CheckDependencies());
}

void FirebaseManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

engine::Routine FirebaseManager::CheckDependencies() {
    // maxTime limits the number of checks, not the seconds: with a maxTime of 5 and a callRate of
    // 2, up to 5 checks go out, 2 seconds apart.
    while (!isInitialized && checkCount_ < maxTime) {
        checkCount_ += 1.0f;
        platform::Services::Dependencies().CheckAndFixDependencies(
            [self = engine::Ref<FirebaseManager>(this)](platform::DependencyStatus status) {
                if (self) {
                    self->OnDependencyStatus(status);
                }
            });
        co_await engine::WaitSeconds{callRate};
    }
}

void FirebaseManager::OnDependencyStatus(platform::DependencyStatus status) {
    dependencyStatus_ = status;
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve the analytics and remote configuration dependencies: " +
                           std::string(platform::DependencyStatusName(status)));
        return;
    }
    // A healthy start says so on the debug level: an error line here would read as a fault.
    engine::Log::Debug("Analytics and remote configuration are ready.");
    isInitialized = true;
    // The default app is prepared before RemoteConfigControl starts, since its remote
    // configuration builds on it.
    platform::Services::Dependencies().PrepareDefaultApp();
    if (RemoteConfigControl* control = RemoteConfigControl::instance; control != nullptr) {
        control->InitializeFirebase();
    } else {
        engine::Log::Warning("No RemoteConfigControl: the remote configuration is not started.");
    }
}
