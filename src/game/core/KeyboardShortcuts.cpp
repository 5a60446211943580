// Keys to touches.
#include "game/core/KeyboardShortcuts.h"

#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/PointerHandler.h"
#include "engine/Runtime.h"
#include "engine/ScrollList.h"
#include "engine/UiSystem.h"
#include "game/modes/simulator/ButtonCustom.h"

namespace {

// The first object at or above `object` that takes the press, as the UI hands a touch on.
const engine::SceneObject* PressReceiverAt(const engine::SceneObject& object) {
    // The climb starts at the object itself, so a graphic that takes no press, such as a label on
    // a button, resolves to its nearest ancestor that does. With receivers nested in each other,
    // the inner one wins.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->object().Components()) {
            if (dynamic_cast<const engine::PointerDownReceiver*>(component.get()) != nullptr ||
                dynamic_cast<const engine::PointerClickReceiver*>(component.get()) != nullptr) {
                return &t->object();
            }
        }
    }
    return nullptr;
}

// The object counts as inside itself, so a hit on the list's own graphic is enough for
// IsReachable.
bool IsInside(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        if (&t->object() == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void KeyboardShortcuts::BindClick(std::vector<std::string> keys, engine::Ref<engine::Button> button) {
    Binding binding;
    binding.kind = Kind::Click;
    binding.keys = std::move(keys);
    // Act reads buttons.front() for this kind without an emptiness check, so a Click binding must
    // hold exactly this one entry.
    binding.buttons.push_back(std::move(button));
    bindings_.push_back(std::move(binding));
}

void KeyboardShortcuts::BindHold(std::vector<std::string> keys, engine::Ref<ButtonCustom> button) {
    Binding binding;
    binding.kind = Kind::Hold;
    binding.keys = std::move(keys);
    binding.hold = std::move(button);
    bindings_.push_back(std::move(binding));
}

void KeyboardShortcuts::BindFirstReachable(std::vector<std::string> keys,
                                           std::vector<engine::Ref<engine::Button>> buttons) {
    Binding binding;
    binding.kind = Kind::FirstReachable;
    binding.keys = std::move(keys);
    binding.buttons = std::move(buttons);
    bindings_.push_back(std::move(binding));
}

void KeyboardShortcuts::BindStep(std::vector<std::string> keys, int delta, StepPicker pick,
                                 engine::Ref<engine::RectTransform> list) {
    Binding binding;
    binding.kind = Kind::Step;
    binding.keys = std::move(keys);
    binding.delta = delta;
    binding.pick = std::move(pick);
    binding.list = std::move(list);
    bindings_.push_back(std::move(binding));
}

void KeyboardShortcuts::BindMove(std::vector<std::string> keys, std::function<void()> act,
                                 engine::Ref<engine::RectTransform> list) {
    Binding binding;
    binding.kind = Kind::Move;
    binding.keys = std::move(keys);
    binding.act = std::move(act);
    binding.list = std::move(list);
    bindings_.push_back(std::move(binding));
}

void KeyboardShortcuts::BindDrag(std::vector<DragKey> keys, std::function<void(engine::Vector2)> drag,
                                 engine::Ref<engine::SceneObject> area) {
    drags_.push_back({std::move(keys), std::move(drag), std::move(area)});
}

// The result tells only whether a key of the drag is held. It stays true when the area is gone,
// hidden or covered, so OnUpdate still counts the key as used.
bool KeyboardShortcuts::DragHeld(const Drag& drag) const {
    const engine::Input& input = runtime().input();
    engine::Vector2 direction;
    bool held = false;
    for (const auto& [key, way] : drag.keys) {
        if (input.KeyHeld(key)) {
            // Directions add up without being normalised: (1, 0) and (0, 1) held together give (1,
            // 1). Opposite keys cancel out, yet held stays true and the callback still runs.
            direction += way;
            held = true;
        }
    }
    const engine::SceneObject* area = drag.area.Get();
    if (!held || area == nullptr || !drag.drag) {
        return held;
    }
    const engine::UiSystem& ui = runtime().ui();
    if (!ui.IsShown(*area)) {
        return held;
    }
    const engine::Vector2 centre = ui.Space().ReferenceToScreen(ui.ReferenceRectOf(*area).Center());
    // The reverse of the button test: whatever graphic is hit at the centre blocks the drag, even
    // one that belongs to the area itself.
    if (ui.TopmostHit(centre) == nullptr) {
        drag.drag(direction);
    }
    return held;
}

bool KeyboardShortcuts::CanTouch(const engine::SceneObject& widget) const {
    const engine::UiSystem& ui = runtime().ui();
    if (!widget.ActiveInHierarchy() || !ui.IsShown(widget)) {
        return false;
    }
    const engine::Vector2 centre = ui.Space().ReferenceToScreen(ui.ReferenceRectOf(widget).Center());
    const engine::Graphic* top = ui.TopmostHit(centre);
    // The topmost graphic is often a child of the widget, so the receiver found from it is
    // compared, not the graphic. A cover over the centre leads to another receiver or to none, and
    // both give false.
    return top != nullptr && PressReceiverAt(top->object()) == &widget;
}

// Looser than CanTouch: the topmost graphic at the centre may belong to whichever row or child of
// the list, and need not take presses. With no graphic at that point the list counts as
// unreachable.
bool KeyboardShortcuts::IsReachable(const engine::RectTransform& list) const {
    const engine::UiSystem& ui = runtime().ui();
    const engine::SceneObject& object = list.object();
    if (!ui.IsShown(object)) {
        return false;
    }
    const engine::Vector2 centre = ui.Space().ReferenceToScreen(ui.ReferenceRectOf(object).Center());
    const engine::Graphic* top = ui.TopmostHit(centre);
    return top != nullptr && IsInside(top->object(), object);
}

bool KeyboardShortcuts::AnyDown(const Binding& binding) const {
    const engine::Input& input = runtime().input();
    for (const std::string& key : binding.keys) {
        if (input.KeyDown(key)) {
            return true;
        }
    }
    return false;
}

bool KeyboardShortcuts::AnyHeld(const Binding& binding) const {
    const engine::Input& input = runtime().input();
    for (const std::string& key : binding.keys) {
        if (input.KeyHeld(key)) {
            return true;
        }
    }
    return false;
}

void KeyboardShortcuts::Press(engine::Button& button) const {
    // A touch does nothing to a button that cannot be used.
    if (button.IsInteractable() && CanTouch(button.object())) {
        button.Click();
    }
}

void KeyboardShortcuts::Step(const Binding& binding) const {
    const engine::RectTransform* list = binding.list.Get();
    // Reach is tested before pick runs, so a covered list neither has a row chosen nor gets
    // scrolled.
    if (!binding.pick || list == nullptr || !IsReachable(*list)) {
        return;
    }
    engine::Button* row = binding.pick(binding.delta);
    if (row == nullptr) {
        return;
    }
    // Scrolling must come before Press, because CanTouch tests the place where the row's centre is
    // now. A row with no enclosing scroll list is pressed where it stands.
    if (engine::ScrollList* scroll = engine::ScrollList::Enclosing(row->object())) {
        if (const auto* rect = row->object().GetComponent<engine::RectTransform>()) {
            scroll->ScrollIntoView(*rect);
        }
    }
    Press(*row);
}

// Runs when a key goes down and the binding is not already holding. Each kind makes its own reach
// test, so a blocked key ends here without effect.
void KeyboardShortcuts::Act(Binding& binding) {
    switch (binding.kind) {
        case Kind::Click:
            if (engine::Button* button = binding.buttons.front().Get()) {
                Press(*button);
            }
            break;
        case Kind::FirstReachable:
            for (const engine::Ref<engine::Button>& candidate : binding.buttons) {
                engine::Button* button = candidate.Get();
                // Press does not report whether it clicked, so its conditions are repeated here to
                // know when to stop. Without the break one key could go on to click a second
                // button, for instance one uncovered by the first click.
                if (button != nullptr && button->IsInteractable() && CanTouch(button->object())) {
                    button->Click();
                    break;
                }
            }
            break;
        case Kind::Hold:
            if (ButtonCustom* button = binding.hold.Get(); button != nullptr && CanTouch(button->object())) {
                button->OnPointerDown(engine::PointerEvent{});
                // Set only once the press has been delivered, so that OnUpdate owes the button
                // exactly one OnPointerUp. After a refused press it stays false, and a key has to
                // go down again.
                binding.holding = true;
            }
            break;
        case Kind::Step:
            Step(binding);
            break;
        case Kind::Move:
            if (const engine::RectTransform* list = binding.list.Get();
                list != nullptr && binding.act && IsReachable(*list)) {
                binding.act();
            }
            break;
    }
}

void KeyboardShortcuts::OnUpdate() {
    const engine::Input& input = runtime().input();
    bool used = input.BackPressed();
    for (Binding& binding : bindings_) {
        // A hold ends when its last key is let go, as a finger lifted off the button.
        if (binding.holding && !AnyHeld(binding)) {
            binding.holding = false;
            if (ButtonCustom* button = binding.hold.Get()) {
                button->OnPointerUp(engine::PointerEvent{});
            }
        }
        if (AnyDown(binding)) {
            used = true;
            // With two keys bound to one hold, the second going down must not press the button
            // again.
            if (!binding.holding) {
                Act(binding);
            }
        }
    }
    for (const Drag& drag : drags_) {
        // DragHeld stands on the left so that it runs for every drag. With the operands swapped,
        // short-circuiting would skip it as soon as used is true.
        used = DragHeld(drag) || used;
    }
    for (const engine::Ref<engine::SceneObject>& hint : hintLines) {
        if (engine::SceneObject* line = hint.Get()) {
            // The touch is tested first, so it wins when a key is used in the same frame. With
            // neither, the lines stay as they are.
            if (input.PointerDown()) {
                line->SetActive(false);
            } else if (used) {
                line->SetActive(true);
            }
        }
    }
}
