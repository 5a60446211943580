// One picture built from several placed sprites: how a gun's catalogue pictures (review, icon,
// tutorial) are drawn from the very shapes of its parts at their rest positions. Every layer is
// copied and moved into the picture as the shape it is — circles stay circles, strokes keep
// their caps, gradients turn with their shapes, clipped layers bring their triangles — except
// that a rect turned off the axes becomes a polygon, its rounded corners cut for good.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/VectorSprite.h"

namespace engine {

// Where a part goes in the picture: it is mirrored left-right about its pivot if asked, turned
// about it, scaled, and its pivot put at `position`, measured in the picture's units from the
// picture's pivot — as a part object sits under its gun's origin.
struct SpritePlacement {
    Vector2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scale = 1.0f;     // uniform, above 0
    bool mirror = false;    // flipped in x before it is turned
};

class SpriteComposer {
public:
    // Parts are drawn in the order they are added. The sprite is referred to, not copied: it must
    // outlive the calls to Compose. With `bake` the part's colours are fixed: each of its slots
    // takes the palette's colour where the palette names it and the part's own elsewhere, and
    // stops being a slot. Without it the part's slots become the picture's, merged by name, so
    // drawing the picture with an edition's palette recolours every part at once.
    void Add(const VectorSprite& sprite, const SpritePlacement& placement = {},
             std::optional<Palette> bake = std::nullopt);
    void Clear() { parts_.clear(); }
    [[nodiscard]] std::size_t PartCount() const { return parts_.size(); }

    // A picture `size` units large with its pivot at `pivot` (fractions of the size).
    // Errors name the part and what is wrong with it, "part 2 (slide): the scale must be above 0,
    // found -1.000000", for the caller to put after the file it read the placements from. A slot
    // kept by two parts with different colours is an error: no one palette draws both as they are.
    [[nodiscard]] SpriteLoadResult Compose(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) const;
    // A picture just holding what the parts draw, outlines and caps included, with `margin` units
    // to spare on every side; its pivot is the point the placements are measured from.
    [[nodiscard]] SpriteLoadResult ComposeFitted(float margin = 0.0f) const;

private:
    struct Part {
        const VectorSprite* sprite = nullptr;
        SpritePlacement placement;
        std::optional<Palette> bake;
    };

    // The parts' layers placed about the picture's pivot, with their slots, or false and `error`.
    [[nodiscard]] bool Gather(VectorSprite& out, std::string& error) const;

    std::vector<Part> parts_;
};

}  // namespace engine
