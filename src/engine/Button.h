// A pressable widget: it clicks when a press that began on it is released over it, shows a tint
// on its target graphic while pressed (or dimmed while it cannot be used), and calls its
// listeners. It reacts only while `interactable` and every canvas group above it is
// interactable; a group that lets touches through leaves it untouchable altogether.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/PointerHandler.h"
#include "engine/Ref.h"

namespace engine {

class Button : public Component, public PointerDownReceiver, public PointerUpReceiver, public PointerClickReceiver {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // The graphic the tint shows on; an Image on the same object unless set.
    void SetTargetGraphic(Graphic* graphic);
    [[nodiscard]] Graphic* TargetGraphic() const { return targetGraphic_.Get(); }

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // Runs the click now, as code asks (interactable or not). Players and scripts press instead.
    void Click();

    // Its own flag, its groups, and its object active in the hierarchy.
    [[nodiscard]] bool IsInteractable() const;
    // Held down by a press that would click it if released now.
    [[nodiscard]] bool IsPressed() const;
    [[nodiscard]] Color CurrentTint() const;
    // The tint when its canvas groups' interactable flag is already known.
    [[nodiscard]] Color TintFor(bool groupsInteractable) const;

    void OnCreate() override;
    // A button takes the press, so receivers behind it do not get it.
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    // Before the listeners of every click (a toggle flips here).
    virtual void OnClicked() {}

private:
    Ref<Graphic> targetGraphic_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
