// Start-up of the panels, the back key and the unlock-offer timer.
#include "game/core/UIManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Runtime.h"

void UIManager::OnInit() {
    for (const engine::Ref<ScreenBase>& screen : arrScreens) {
        if (ScreenBase* s = screen.Get()) {
            const std::string name = s->GetName();
            if (dicScreens.contains(name)) {
                // Worded as the game has always logged it, the object's name right after the class.
                engine::Log::Error("Invalid screen name " + name + " " + s->object().Name());
            } else {
                dicScreens.emplace(name, screen);
            }
        }
    }
    // A duplicate that was not registered is still initialised, so it starts hidden too.
    for (const engine::Ref<ScreenBase>& screen : arrScreens) {
        if (ScreenBase* s = screen.Get()) {
            s->OnInit();
        }
    }
    for (const engine::Ref<PopupBase>& popup : arrPopups) {
        if (PopupBase* p = popup.Get()) {
            dicPopups.try_emplace(p->GetName(), popup);
        }
    }
    for (const engine::Ref<PopupBase>& popup : arrPopups) {
        if (PopupBase* p = popup.Get()) {
            p->OnInit();
        }
    }
}

void UIManager::OnStart() {
    OnInit();
    if (const auto menu = dicScreens.find("ScreenMenu"); menu != dicScreens.end()) {
        if (ScreenBase* screen = menu->second.Get()) {
            screen->OnShow();
        }
    }
    // Landscape is fixed here on a phone; a desktop window has no orientation to fix.
    UpdateTargetTime();
}

void UIManager::UpdateTargetTime() {
    canShowAd = false;
    targetTime = engine::Runtime::Current().time().time + static_cast<double>(deltaTime);
}

void UIManager::OnRelease() {
    for (const engine::Ref<ScreenBase>& screen : arrScreens) {
        if (ScreenBase* s = screen.Get()) {
            s->OnRelease();
        }
    }
}

void UIManager::OnUpdate() {
    engine::Runtime& rt = engine::Runtime::Current();
    if (rt.input().BackPressed() && RouteBackKey()) {
        return;
    }
    if (rt.time().time > targetTime && !canShowAd) {
        canShowAd = true;
    }
}

bool UIManager::RouteBackKey() {
    // Copies: a panel answering the key may change the lists.
    const std::vector<engine::Ref<PopupBase>> popups = arrPopups;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if (PopupBase* p = it->Get(); p != nullptr && p->OnBack()) {
            return true;
        }
    }
    const std::vector<engine::Ref<ScreenBase>> screens = arrScreens;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        if (ScreenBase* s = it->Get(); s != nullptr && s->OnBack()) {
            return true;
        }
    }
    return false;
}

std::string UIManager::ReadableName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The same spelling as Component::TypeName, which GetName answers with.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
