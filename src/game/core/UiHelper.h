// What the menus and popups do over and over: the click sound, a button's listener, a widget
// switched on or off, the profile, a navigation move through an interstitial request and a
// checkpoint of the tutorial funnel. Each step quietly does nothing when its manager or widget is
// missing, as the panels never check for them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class DataUser;
class GunAsset;

class UiHelper {
public:
    // The click sound, which follows the sound setting.
    static void PlayClick();
    static void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener);
    template <typename T>
    static void SetActive(const engine::Ref<T>& widget, bool active) {
        if (T* w = widget.Get()) {
            w->object().SetActive(active);
        }
    }
    [[nodiscard]] static DataUser* Profile();
    [[nodiscard]] static GunAsset* Guns();
    // `done` through an interstitial request for the placement: after the ad, or at once when
    // none is due (or there is no ads manager).
    static void ThroughInterstitial(const std::string& placement, std::function<void()> done);
    // Logs the checkpoint and moves the funnel to `nextStep`, when the player is at `atStep`.
    static void CheckPoint(int atStep, const std::string& eventName, int nextStep);
    // An integer flag of the preference store, 0 when absent or without a store.
    [[nodiscard]] static int GetInt(std::string_view key);
    // Stores and saves it; nothing without a store.
    static void SetInt(std::string_view key, int value);
};
