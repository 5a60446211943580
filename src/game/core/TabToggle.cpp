// A tab's toggle and the page it drives.
#include "game/core/TabToggle.h"

void TabToggle::OnInit() {
    if (engine::Toggle* toggle = togTab.Get()) {
        // The handle, not `this`, is captured: the toggle may outlive this component.
        toggle->AddListener([self = engine::Ref<TabToggle>(this)](bool isOn) {
            if (TabToggle* owner = self.Get()) {
                if (isOn) {
                    owner->OnShowToggleTab();
                } else {
                    owner->OnHideToggleTab();
                }
            }
        });
    }
}

void TabToggle::OnShowToggleTab() {
    if (TabBase* page = tab.Get()) {
        page->OnShowTab();
    }
}

void TabToggle::OnHideToggleTab() {
    if (TabBase* page = tab.Get()) {
        page->OnHideTab();
    }
}

void TabToggle::SetTab(TabBase* newTab) { tab = newTab; }

void TabToggle::SetToggle(bool isOn) {
    if (engine::Toggle* toggle = togTab.Get()) {
        toggle->SetIsOn(isOn);
    }
}
