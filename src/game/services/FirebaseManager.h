// Brings up the analytics and remote configuration services at start-up: a timed routine asks
// the dependency check once every callRate seconds of game time, at most maxTime times, until one
// answer says the services are available; that answer starts the remote configuration
// (RemoteConfigControl::InitializeFirebase). Each success does so, so a check that was slower
// than callRate and succeeds after another one starts a second fetch.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/DependencyCheck.h"

class FirebaseManager : public engine::Component {
public:
    // The one manager: the first one created registers itself and survives scene loads; a later
    // one destroys its own object.
    static inline FirebaseManager* instance = nullptr;

    bool isInitialized = false;
    float callRate = 1.0f;  // seconds of game time between checks
    float maxTime = 60.0f;  // how many checks may be started

    void OnCreate() override;
    void OnDestroy() override;

    // The status of the latest answer, none before the first.
    [[nodiscard]] std::optional<platform::DependencyStatus> LastStatus() const { return dependencyStatus_; }

private:
    engine::Routine CheckDependencies();
    void OnDependencyStatus(platform::DependencyStatus status);

    float checkCount_ = 0.0f;
    std::optional<platform::DependencyStatus> dependencyStatus_;
};
