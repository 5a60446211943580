// Text runs for the draw list.
#include "engine/Text.h"

namespace engine {

void Text::Draw(DrawList& list, const GraphicFrame& frame) const {
    list.AddText(text, frame.screenRect, fontSize * frame.pixelScale, DrawColor(frame), alignment, verticalAlignment);
}

}  // namespace engine
