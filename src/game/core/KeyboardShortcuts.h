// Keys and gamepad buttons for desktop players. Each works an on-screen button exactly as a touch
// at the centre of that button would: only while the button is shown and nothing lies over that
// point (a popup, the tutorial panel, an ad card, the no-internet cover), so no key reaches what a
// finger could not. A line of hints, shown once a key has been used, hides again at the next
// touch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class ButtonCustom;

class KeyboardShortcuts : public engine::Component {
public:
    // Picks the button a step of `delta` rows leads to; null when there is none.
    using StepPicker = std::function<engine::Button*(int delta)>;

    // One of `keys` clicks the button.
    void BindClick(std::vector<std::string> keys, engine::Ref<engine::Button> button);
    // One of `keys` presses the button while it is held down, as a finger on it would.
    void BindHold(std::vector<std::string> keys, engine::Ref<ButtonCustom> button);
    // One of `keys` clicks the first of `buttons` that a touch could reach: the shown back or
    // close button of the panel on top.
    void BindFirstReachable(std::vector<std::string> keys, std::vector<engine::Ref<engine::Button>> buttons);
    // One of `keys` clicks the row button `pick(delta)` names, first scrolled into view in its
    // list, as a finger scrolls to it; nothing while `list` itself is covered.
    void BindStep(std::vector<std::string> keys, int delta, StepPicker pick, engine::Ref<engine::RectTransform> list);

    engine::Ref<engine::SceneObject> hintLine;  // the hints; shown while keys are in use

    // Whether a touch at the centre of `widget` would reach it: it is shown and is the first
    // receiver of the press there.
    [[nodiscard]] bool CanTouch(const engine::SceneObject& widget) const;

    void OnUpdate() override;

private:
    enum class Kind { Click, Hold, FirstReachable, Step };
    struct Binding {
        Kind kind = Kind::Click;
        std::vector<std::string> keys;
        std::vector<engine::Ref<engine::Button>> buttons;
        engine::Ref<ButtonCustom> hold;
        int delta = 0;
        StepPicker pick;
        engine::Ref<engine::RectTransform> list;
        bool holding = false;  // the hold button was pressed by a key still down
    };

    [[nodiscard]] bool AnyDown(const Binding& binding) const;
    [[nodiscard]] bool AnyHeld(const Binding& binding) const;
    void Act(Binding& binding);
    void Press(engine::Button& button) const;
    void Step(const Binding& binding) const;
    [[nodiscard]] bool IsReachable(const engine::RectTransform& list) const;

    std::vector<Binding> bindings_;
};
