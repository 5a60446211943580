// Every screen and popup of the main scene: registered by class name at start-up, initialised
// hidden, the menu shown; typed lookup and show/hide by class, the back key, and the timer that
// paces the unasked gun-unlock offer.
#pragma once

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/core/MonoSingleton.h"
#include "game/core/PopupBase.h"
#include "game/core/ScreenBase.h"

class UIManager : public MonoSingleton<UIManager> {
public:
    // Set by the scene builder, in back-key order (the last is asked first).
    std::vector<engine::Ref<ScreenBase>> arrScreens;
    std::vector<engine::Ref<PopupBase>> arrPopups;
    std::unordered_map<std::string, engine::Ref<ScreenBase>> dicScreens;
    std::unordered_map<std::string, engine::Ref<PopupBase>> dicPopups;
    float deltaTime = 90.0f;  // least game seconds between two unasked unlock offers
    double targetTime = 0.0;  // game time from which the next offer may be made
    bool canShowAd = false;   // an offer may be made now

    // Registers and initialises every screen and popup.
    void OnInit();

    // The registered screen of class T, or null.
    template <typename T>
    [[nodiscard]] T* GetScreen() const {
        const auto found = dicScreens.find(NameOf<T>());
        return found == dicScreens.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
    }
    template <typename T>
    T* ShowScreen() {
        T* screen = GetScreen<T>();
        if (screen == nullptr) {
            engine::Log::Error("Invalid screen " + NameOf<T>());
            return nullptr;
        }
        screen->OnShow();
        return screen;
    }
    template <typename T>
    T* HideScreen() {
        T* screen = GetScreen<T>();
        if (screen != nullptr) {
            screen->OnHide();
        }
        return screen;
    }

    // The registered popup of class T, or null; every popup lookup is silent when missing.
    template <typename T>
    [[nodiscard]] T* GetPopup() const {
        const auto found = dicPopups.find(NameOf<T>());
        return found == dicPopups.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
    }
    template <typename T>
    T* ShowPopup() {
        T* popup = GetPopup<T>();
        if (popup != nullptr) {
            popup->OnShow();
        }
        return popup;
    }
    template <typename T>
    T* HidePopup() {
        T* popup = GetPopup<T>();
        if (popup != nullptr) {
            popup->OnHide();
        }
        return popup;
    }

    // Starts the wait for the next offer.
    void UpdateTargetTime();
    // OnRelease of every screen; popups are left alone.
    void OnRelease();

    // Before the first frame, so every creation handler has run and the player data is loaded.
    void OnStart() override;
    void OnUpdate() override;

    // The name a class registers under, as GetName spells it.
    // Worked out once per class: lookups run on every shot and must not allocate.
    template <typename T>
    [[nodiscard]] static const std::string& NameOf() {
        static const std::string name = ReadableName(typeid(T));
        return name;
    }

private:
    [[nodiscard]] static std::string ReadableName(const std::type_info& type);
    // True when a panel took the back key.
    bool RouteBackKey();
};
