// A text widget: one string laid out by the backend inside its rectangle, with a font size in
// reference pixels that scales with the screen. Texts take no touches unless asked to.
#pragma once

#include <string>

#include "engine/DrawList.h"
#include "engine/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;  // reference pixels; the look rules ask for 28 or more
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;

    void Draw(DrawList& list, const GraphicFrame& frame) const override;
};

}  // namespace engine
