// Asks the second network's consent service at launch whether the player must give consent and
// shows its form while consent is required. Ad start-up does not wait for it; every consent
// error goes to the error log and the game carries on without consent information.
#pragma once

#include "engine/Component.h"

class GDPRManager : public engine::Component {
public:
    // The first one created registers itself and survives scene loads; a later one destroys
    // its own object.
    static inline GDPRManager* instance = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // True once a consent form has been loaded; the service keeps the form itself.
    [[nodiscard]] bool HasConsentForm() const { return hasConsentForm_; }

private:
    void LoadForm();

    bool hasConsentForm_ = false;
};
