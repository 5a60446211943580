// Keys and gamepad buttons for desktop players. Each works an on-screen button exactly as a touch
// at the centre of that button would: only while the button is shown and nothing lies over that
// point (a popup, the tutorial panel, an ad card, the no-internet cover), so no key reaches what a
// finger could not. Held aiming keys drag as a finger on a free part of a screen would, under the
// same rule. The lines of hints, shown once a key has been used, hide again at the next touch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class ButtonCustom;

class KeyboardShortcuts : public engine::Component {
public:
    // Picks the button a step of `delta` rows leads to; null when there is none.
    using StepPicker = std::function<engine::Button*(int delta)>;
    // A key held down and the way it drags.
    using DragKey = std::pair<std::string, engine::Vector2>;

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
    // One of `keys` runs `act` while `list` is shown and not covered: what moving a selection over
    // a list's rows takes.
    void BindMove(std::vector<std::string> keys, std::function<void()> act, engine::Ref<engine::RectTransform> list);
    // While any of `keys` is held, `drag` gets their directions summed, once a frame, as a finger
    // dragging across `area` would move: only while `area` is shown and a touch at its centre would
    // reach no widget.
    void BindDrag(std::vector<DragKey> keys, std::function<void(engine::Vector2)> drag,
                  engine::Ref<engine::SceneObject> area);

    std::vector<engine::Ref<engine::SceneObject>> hintLines;  // the hints; shown while keys are in use

    // Whether a touch at the centre of `widget` would reach it: it is shown and is the first
    // receiver of the press there.
    [[nodiscard]] bool CanTouch(const engine::SceneObject& widget) const;

    void OnUpdate() override;

private:
    enum class Kind { Click, Hold, FirstReachable, Step, Move };
    struct Binding {
        Kind kind = Kind::Click;
        std::vector<std::string> keys;
        std::vector<engine::Ref<engine::Button>> buttons;
        engine::Ref<ButtonCustom> hold;
        int delta = 0;
        StepPicker pick;
        engine::Ref<engine::RectTransform> list;
        bool holding = false;  // the hold button was pressed by a key still down
        std::function<void()> act;
    };
    struct Drag {
        std::vector<DragKey> keys;
        std::function<void(engine::Vector2)> drag;
        engine::Ref<engine::SceneObject> area;
    };

    [[nodiscard]] bool AnyDown(const Binding& binding) const;
    [[nodiscard]] bool AnyHeld(const Binding& binding) const;
    void Act(Binding& binding);
    void Press(engine::Button& button) const;
    void Step(const Binding& binding) const;
    [[nodiscard]] bool IsReachable(const engine::RectTransform& list) const;
    // Whether a finger at the centre of `area` would touch no widget; true means keys were used.
    bool DragHeld(const Drag& drag) const;

    std::vector<Binding> bindings_;
    std::vector<Drag> drags_;
};
