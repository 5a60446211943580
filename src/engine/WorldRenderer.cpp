// The world draw pass: cameras by depth, drawables by sorting layer.
#include "engine/WorldRenderer.h"

#include <algorithm>
#include <tuple>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"

namespace engine {

// Keeps a list of the enabled sprites and particle systems and turns it into draw commands once
// per frame. The constructor registers Draw as a pass with the runtime; Draw orders the active
// cameras, reads fresh sorting keys into sorted_, and then DrawCamera walks that one sorted list
// for each camera. Each listed drawable stores its index into entries_ in its own worldSlot_, so
// the list and those slots must change together. Drawables get a View, whose Project takes world
// points to screen pixels.
bool WorldRenderer::View::Project(Vector3 world, Vector2& screen, float& w) const {
    const Matrix4x4& m = viewProjection;
    const float x = m.At(0, 0) * world.x + m.At(0, 1) * world.y + m.At(0, 2) * world.z + m.At(0, 3);
    const float y = m.At(1, 0) * world.x + m.At(1, 1) * world.y + m.At(1, 2) * world.z + m.At(1, 3);
    const float z = m.At(2, 0) * world.x + m.At(2, 1) * world.y + m.At(2, 2) * world.z + m.At(2, 3);
    w = m.At(3, 0) * world.x + m.At(3, 1) * world.y + m.At(3, 2) * world.z + m.At(3, 3);
    // The w test comes first, so the divisions below never see zero. Points past the far plane or
    // off the sides still succeed; on false, w is written but screen is left alone.
    if (w <= 0.0f || z < -w) {
        return false;
    }
    // Clip -1..1 is mapped onto the viewport: with x / w = 0.5, a viewport at x = 0 and 1920 wide
    // gives 1.5 * 0.5 * 1920 = 1440.
    screen = {viewport.x + (x / w + 1.0f) * 0.5f * viewport.width,
              viewport.y + (y / w + 1.0f) * 0.5f * viewport.height};
    return true;
}

WorldRenderer::WorldRenderer(Runtime& runtime) : runtime_(&runtime) {
    drawPass_ = runtime.AddDrawPass(Runtime::kDrawWorld, [this](DrawList& out) { Draw(out); });
}

// The pass captured this, so it must be gone before the object is; the runtime therefore has to
// outlive this renderer.
WorldRenderer::~WorldRenderer() { runtime_->RemoveDrawPass(drawPass_); }

void WorldRenderer::Add(SpriteRenderer& renderer) {
    // A second Add is ignored, which keeps one entry per drawable. The slot is taken before
    // push_back, when the size is the index the new entry will get.
    if (renderer.worldSlot_ == kNotListed) {
        renderer.worldSlot_ = entries_.size();
        entries_.push_back({&renderer, nullptr, 0, 0, renderer.CreationIndex()});
    }
}

void WorldRenderer::Remove(SpriteRenderer& renderer) {
    if (renderer.worldSlot_ != kNotListed) {
        RemoveAt(renderer.worldSlot_);
        renderer.worldSlot_ = kNotListed;
    }
}

void WorldRenderer::Add(ParticleSystem& system) {
    if (system.worldSlot_ == kNotListed) {
        system.worldSlot_ = entries_.size();
        entries_.push_back({nullptr, &system, 0, 0, system.CreationIndex()});
    }
}

void WorldRenderer::Remove(ParticleSystem& system) {
    if (system.worldSlot_ != kNotListed) {
        RemoveAt(system.worldSlot_);
        system.worldSlot_ = kNotListed;
    }
}

void WorldRenderer::RemoveAt(std::size_t slot) {
    // The list has no order of its own (each frame sorts it), so the last entry may fill the gap.
    const Entry last = entries_.back();
    entries_.pop_back();
    // False when the removed entry was the last one, since nothing has to move. Removing slot 1 of
    // 4 puts entry 3 into slot 1 and tells its owner the new slot.
    if (slot < entries_.size()) {
        entries_[slot] = last;
        if (last.sprite != nullptr) {
            last.sprite->worldSlot_ = slot;
        } else {
            last.particles->worldSlot_ = slot;
        }
    }
}

WorldRenderer::View WorldRenderer::ViewOf(const Camera& camera) {
    View view;
    view.viewProjection = camera.ViewProjection();
    view.viewport = camera.ScreenViewport();
    // Row 1 of the projection scales camera-space y to clip space; half the viewport's height
    // turns clip space into pixels.
    view.pixelsPerUnit = camera.ProjectionMatrix().At(1, 1) * 0.5f * view.viewport.height;
    return view;
}

void WorldRenderer::Draw(DrawList& out) {
    cameras_.clear();
    for (Camera* camera : runtime_->Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras_.push_back(camera);
        }
    }
    if (cameras_.empty()) {
        return;
    }
    // By depth, keeping scene order among equals. Insertion sort: stable without the buffer
    // std::stable_sort would allocate, and cameras are few.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        Camera* camera = cameras_[i];
        std::size_t j = i;
        for (; j > 0 && cameras_[j - 1]->Depth() > camera->Depth(); --j) {
            cameras_[j] = cameras_[j - 1];
        }
        cameras_[j] = camera;
    }

    sorted_.clear();
    // Copied by value: the keys are read from the drawables each frame, so a changed sorting layer
    // shows at once, while entries_ keeps its slots untouched by the sort.
    for (Entry entry : entries_) {
        if (entry.sprite != nullptr) {
            entry.sortingLayer = entry.sprite->sortingLayer;
            entry.orderInLayer = entry.sprite->orderInLayer;
        } else {
            entry.sortingLayer = entry.particles->sortingLayer;
            entry.orderInLayer = entry.particles->orderInLayer;
        }
        sorted_.push_back(entry);
    }
    // std::sort is not stable; the creation index settles ties so that drawables with equal layers
    // do not swap places between frames.
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.sortingLayer, a.orderInLayer, a.creationIndex) <
               std::tie(b.sortingLayer, b.orderInLayer, b.creationIndex);
    });

    for (const Camera* camera : cameras_) {
        DrawCamera(out, *camera);
    }
}

void WorldRenderer::DrawCamera(DrawList& out, const Camera& camera) {
    const View view = ViewOf(camera);
    // Leaves before PushClip, so an empty viewport cannot leave a clip behind on the list.
    if (view.viewport.width <= 0.0f || view.viewport.height <= 0.0f) {
        return;
    }
    const Vector2 screen = runtime_->ScreenSize();
    const bool clipped = view.viewport != Rect{0.0f, 0.0f, screen.x, screen.y};
    if (clipped) {
        out.PushClip(view.viewport);
    }
    for (const Entry& entry : sorted_) {
        if (!camera.DrawsLayer(entry.sortingLayer)) {
            continue;
        }
        if (entry.sprite != nullptr) {
            entry.sprite->Draw(out, view);
        } else {
            entry.particles->Draw(out, view);
        }
    }
    if (clipped) {
        out.PopClip();
    }
}

}  // namespace engine
