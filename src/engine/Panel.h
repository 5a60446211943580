// The root of one piece of UI drawn on its own: a screen, a popup, or a platform card or toast.
// Panels draw by layer (screens, then popups over them, then the platform's cards over
// everything), within a layer by `order`, then in the order they were made; later is on top,
// both for drawing and for touches. A Panel nested in another panel's tree is a panel of its
// own: the outer one neither draws it nor hit-tests it.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {

enum class UiLayer : std::uint8_t { Screens, Popups, Platform };

class Panel : public Component {
public:
    Panel();
    explicit Panel(UiLayer layer_, int order_ = 0);

    UiLayer layer = UiLayer::Screens;
    int order = 0;  // within the layer; higher draws later, on top

    // Breaks ties of layer and order: panels made earlier draw first.
    [[nodiscard]] std::uint64_t CreationIndex() const { return creationIndex_; }

    // The UI keeps a list of the panels active in the hierarchy.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t creationIndex_ = 0;
};

}  // namespace engine
