// The toggle that opens one tab page: switching it on shows the page, switching it off hides it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Toggle.h"
#include "game/core/TabBase.h"

class TabToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> togTab;
    engine::Ref<TabBase> tab;

    // Listens to the toggle; call once.
    virtual void OnInit();
    virtual void OnShowToggleTab();
    virtual void OnHideToggleTab();
    virtual void SetTab(TabBase* newTab);
    // Raises the same change as a click, so the page follows.
    virtual void SetToggle(bool isOn);
};
