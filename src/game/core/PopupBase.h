// The contract of every overlay panel: the same operations as a screen, shown and hidden by its
// canvas group and registered under its class name.
#pragma once

#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class PopupBase : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;  // alpha and touch blocking make the popup visible

    // Once at start-up; leaves the popup hidden through the overridden OnHide.
    virtual void OnInit();
    // Visible and touchable at once; the object stays active either way.
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnRelease() {}
    // True when this popup used the back key, so no other panel is asked.
    [[nodiscard]] virtual bool OnBack() { return false; }
    // The registration name: the class's own name, such as "PopupSetting".
    [[nodiscard]] virtual std::string GetName() const { return TypeName(); }
};
