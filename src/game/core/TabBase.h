// One page of a tabbed panel, shown and hidden through its own canvas group like a screen.
#pragma once

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class TabBase : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> groupTab;

    virtual void OnInit() {}
    virtual void OnShowTab();
    virtual void OnHideTab();
};
