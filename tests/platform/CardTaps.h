// Working the desktop stand-ins' cards as a player does: find a widget, tap the close button.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/PointerSteps.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "platform/PlatformCards.h"

namespace testsupport {

// `object` or its first descendant named `name`, depth first.
inline engine::SceneObject* FindInCard(engine::SceneObject& object, const std::string& name) {
    if (object.Name() == name) {
        return &object;
    }
    for (engine::Transform* child : object.transform().Children()) {
        if (engine::SceneObject* found = FindInCard(child->object(), name)) {
            return found;
        }
    }
    return nullptr;
}

// Presses and releases the card's close button through the input queue, a step each.
inline void TapClose(engine::Runtime& rt, const platform::PlatformCards& cards, const std::string& card) {
    engine::SceneObject* root = cards.Find(card);
    engine::SceneObject* close = root != nullptr ? FindInCard(*root, "btnClose") : nullptr;
    ASSERT_NE(close, nullptr) << card;
    const engine::Vector2 at = rt.ui().Space().ReferenceToScreen(rt.ui().ReferenceRectOf(*close).Center());
    Press(rt, at);
    Release(rt, at);
}

}  // namespace testsupport
