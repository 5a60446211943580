// The contract of every full-screen panel: set up once, shown and hidden by its canvas group,
// asked about the back key, and registered under its class name.
#pragma once

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class ScreenBase : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cvGroup;  // alpha and touch blocking make the screen visible
    bool isShowing = false;                    // between OnShow and OnHide

    // Once at start-up; leaves the screen hidden through the overridden OnHide.
    virtual void OnInit();
    // Visible and touchable at once; the object stays active either way.
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnRelease() {}
    // True when this screen used the back key, so no other panel is asked.
    [[nodiscard]] virtual bool OnBack() { return false; }
    // The registration name: the class's own name, such as "ScreenMenu".
    [[nodiscard]] virtual std::string GetName() const { return TypeName(); }

    // What showing and hiding do to a group, shared by screens, popups and tabs: its tweens
    // stopped, alpha 1 or 0 at once, touches blocked or let through. Nothing for a missing group.
    static void SetGroupShown(engine::CanvasGroup* group, bool shown);
};
