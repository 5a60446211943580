// An on/off widget: a button that flips its state on every click and shows its checkmark while
// on. Its listeners hear the new state whenever it changes.
#pragma once

#include <functional>
#include <vector>

#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace engine {

class Toggle : public Button {
public:
    // Active while the toggle is on.
    Ref<Graphic> checkmark;

    [[nodiscard]] bool IsOn() const { return isOn_; }
    // Tells the listeners when the state changes.
    void SetIsOn(bool on);
    // For code restoring a saved state: no listener hears it.
    void SetIsOnWithoutNotify(bool on);

    // Listeners of the state; a Button's click listeners are separate and still run on clicks.
    void AddListener(std::function<void(bool)> listener);
    void RemoveAllListeners();

    void OnCreate() override;

protected:
    void OnClicked() override { SetIsOn(!isOn_); }

private:
    void ShowCheckmark() const;

    bool isOn_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
