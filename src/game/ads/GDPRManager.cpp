// The consent flow: update the consent information, load the form when one is available, show
// it while consent is required, and load it again after each dismissal.
#include "game/ads/GDPRManager.h"

#include "game/core/ServiceInstance.h"

#include <optional>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "platform/Services.h"

using platform::SecondAdNetwork;

// Runs consent as a chain of asynchronous callbacks: the update requested in OnStart leads to
// LoadForm, whose dismissal callback calls LoadForm again until consent is no longer required or a
// step fails. Each callback captures the life token and tests it before touching the object, since
// an answer may come after the component is gone.
void GDPRManager::OnCreate() {
    if (!ClaimServiceInstance(instance, *this)) {
        return;
    }
}

void GDPRManager::OnDestroy() {
    // A rejected duplicate must not clear the pointer to the registered instance when it is
    // destroyed.
    if (instance == this) {
        instance = nullptr;
    }
}

void GDPRManager::OnStart() {
    // Keeps a duplicate that lost the claim in OnCreate from sending a second consent request.
    if (instance != this) {
        return;
    }
    SecondAdNetwork::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    platform::Services::SecondNetwork().RequestConsentInfoUpdate(
        parameters, [life = Life(), this](std::optional<platform::AdError> error) {
            if (!life->alive) {
                return;
            }
            if (error) {
                engine::Log::Error("Consent information update failed: " + error->ToString());
                return;
            }
            if (platform::Services::SecondNetwork().IsConsentFormAvailable()) {
                LoadForm();
            }
        });
}

void GDPRManager::LoadForm() {
    platform::Services::SecondNetwork().LoadConsentForm([life = Life(), this](std::optional<platform::AdError> error) {
        if (!life->alive) {
            return;
        }
        if (error) {
            engine::Log::Error("Consent form failed to load: " + error->ToString());
            return;
        }
        // Set before the status check, so HasConsentForm is true even when the form is never
        // shown.
        hasConsentForm_ = true;
        SecondAdNetwork& network = platform::Services::SecondNetwork();
        if (network.GetConsentStatus() == SecondAdNetwork::ConsentStatus::Required) {
            network.ShowConsentForm([life = Life(), this](std::optional<platform::AdError> dismissError) {
                if (!life->alive) {
                    return;
                }
                // A failed show ends the chain here, so a broken form cannot cause endless
                // reloading.
                if (dismissError) {
                    engine::Log::Error("Consent form failed: " + dismissError->ToString());
                    return;
                }
                // Shown again for as long as consent is still required.
                LoadForm();
            });
        }
    });
}
