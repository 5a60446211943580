// Panels join the UI's list while they are active in the hierarchy.
#include "engine/Panel.h"

#include "engine/Runtime.h"
#include "engine/UiSystem.h"

namespace engine {

namespace {
// Only the main thread builds UI.
std::uint64_t gNextCreationIndex = 0;
}  // namespace

Panel::Panel() : creationIndex_(gNextCreationIndex++) {}

Panel::Panel(UiLayer layer_, int order_) : layer(layer_), order(order_), creationIndex_(gNextCreationIndex++) {}

void Panel::OnEnable() { runtime().ui().AddPanel(*this); }

void Panel::OnDisable() { runtime().ui().RemovePanel(*this); }

}  // namespace engine
