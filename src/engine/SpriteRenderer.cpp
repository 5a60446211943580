// Placing a sprite in its object's plane and drawing it through a camera.
#include "engine/SpriteRenderer.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tessellator.h"
#include "engine/VectorSprite.h"

namespace engine {

// Scales by 1 / pixelsPerUnit and shifts so that the pivot lands on the origin. At 100 pixels per
// unit, flipped, a pivot x of 50 gives -0.01 * 50 + 0.5 = 0.
Matrix4x4 SpriteRenderer::SpriteToLocal() const {
    Matrix4x4 m;
    // Written as a negated test so that NaN is turned away along with zero and negatives.
    if (sprite == nullptr || !(pixelsPerUnit > 0.0f)) {
        return m;
    }
    const float unit = 1.0f / pixelsPerUnit;
    const float x = flipX ? -unit : unit;
    const Vector2 pivot = sprite->PivotPoint();
    m.At(0, 0) = x;
    m.At(1, 1) = unit;
    m.At(0, 3) = -pivot.x * x;
    m.At(1, 3) = -pivot.y * unit;
    return m;
}

Rect SpriteRenderer::LocalRect() const {
    if (sprite == nullptr || !(pixelsPerUnit > 0.0f)) {
        return {};
    }
    const Vector2 size = sprite->Size() / pixelsPerUnit;
    const Vector2 pivot = sprite->PivotPoint() / pixelsPerUnit;
    // Flipping swaps the sides of the pivot: width 2 with pivot 0.5 spans -0.5 to 1.5, or -1.5 to
    // 0.5 when flipped.
    const float left = flipX ? pivot.x - size.x : -pivot.x;
    return {left, -pivot.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawList& out, const WorldRenderer::View& view) const {
    if (sprite == nullptr || color.a <= 0.0f || !(pixelsPerUnit > 0.0f)) {
        return;
    }
    // Applied right to left: sprite units to local, to world, to clip space.
    const Matrix4x4 toClip = view.viewProjection * transform().LocalToWorldMatrix() * SpriteToLocal();
    DrawSpriteProjected(out, *sprite, toClip, view.viewport, color, palette);
}

// Taken here, not in OnEnable, so switching the renderer off and on keeps its index.
void SpriteRenderer::OnCreate() { creationIndex_ = runtime().world().NextCreationIndex(); }

void SpriteRenderer::OnEnable() { runtime().world().Add(*this); }

void SpriteRenderer::OnDisable() { runtime().world().Remove(*this); }

void SpriteRenderer::OnDestroy() { runtime().world().Remove(*this); }

}  // namespace engine
