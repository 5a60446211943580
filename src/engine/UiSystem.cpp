// UI hit testing, pointer event dispatch and drawing.
#include "engine/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiRaycaster.h"

namespace engine {

namespace {

// A panel whose groups multiply to at least this is opaque; it absorbs float noise only.
constexpr float kOpaque = 1.0f - 1e-4f;

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons make rectangles that only share an edge count as apart: one ending at x =
    // 100 and one starting there do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The first object from `object` up to its root with a live component of type T.
template <typename T>
SceneObject* FirstWith(SceneObject& object) {
    // The nearest object wins. One whose matching components are all switched off is passed over,
    // and the search goes on with its parent.
    for (Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->object().Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get()) != nullptr) {
                return &t->object();
            }
        }
    }
    return nullptr;
}

// Calls `fn` on every live component of type T on `object`. Receivers may add components or
// change the scene meanwhile, so the list is walked by index over what was there at the start.
template <typename T, typename Fn>
void ForEachReceiver(SceneObject* object, Fn&& fn) {
    if (object == nullptr) {
        return;
    }
    const std::size_t count = object->Components().size();
    // The second bound covers a list that a receiver made shorter; components added meanwhile lie
    // beyond `count` and are not called for this event.
    for (std::size_t i = 0; i < count && i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        // Being alive is enough here, whereas FirstWith asks for active and enabled. A component
        // switched off during a press therefore still gets its pointer up or end of drag.
        if (!c->Life()->alive) {
            continue;
        }
        if (auto* receiver = dynamic_cast<T*>(c)) {
            fn(*receiver);
        }
    }
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(&runtime) {
    // One pass per layer, so the runtime can place its other drawing between them. The callbacks
    // hold `this`, which is why the destructor has to take each of them back.
    drawPasses_[0] = runtime.AddDrawPass(Runtime::kDrawScreens, [this](DrawList& l) { Draw(l, UiLayer::Screens); });
    drawPasses_[1] = runtime.AddDrawPass(Runtime::kDrawPopups, [this](DrawList& l) { Draw(l, UiLayer::Popups); });
    drawPasses_[2] = runtime.AddDrawPass(Runtime::kDrawPlatform, [this](DrawList& l) { Draw(l, UiLayer::Platform); });
    runtime.onUiInput = [this] { DispatchPointerEvents(); };
}

UiSystem::~UiSystem() {
    // Goes through the stored pointer, so the runtime must outlive this object.
    for (const int id : drawPasses_) {
        runtime_->RemoveDrawPass(id);
    }
    runtime_->onUiInput = nullptr;
}

// Built anew on each call, so a changed screen size takes effect with the next query or draw.
UiSpace UiSystem::Space() const { return UiSpace(runtime_->ScreenSize()); }

// ---- panels ------------------------------------------------------------------------------

void UiSystem::AddPanel(Panel& panel) {
    // A panel added twice is kept once; a second entry would be drawn and hit twice.
    if (std::find(panels_.begin(), panels_.end(), &panel) == panels_.end()) {
        panels_.emplace_back(panel);
    }
}

void UiSystem::RemovePanel(Panel& panel) {
    // Empty references go out along with the panel, so they do not pile up in the list.
    std::erase_if(panels_, [&panel](const Ref<Panel>& p) { return p == &panel || !p; });
}

void UiSystem::SortPanels(std::vector<Panel*>& sorted) const {
    sorted.clear();
    for (const Ref<Panel>& p : panels_) {
        if (Panel* panel = p.Get(); panel != nullptr && panel->object().ActiveInHierarchy()) {
            sorted.push_back(panel);
        }
    }
    // The layer outranks the order: order 100 in a lower layer still comes before order 0 in a
    // higher one. std::sort does not keep equal elements in place, so the creation index settles
    // ties and panels of equal order do not swap between frames.
    std::sort(sorted.begin(), sorted.end(), [](const Panel* a, const Panel* b) {
        if (a->layer != b->layer) {
            return a->layer < b->layer;
        }
        if (a->order != b->order) {
            return a->order < b->order;
        }
        return a->CreationIndex() < b->CreationIndex();
    });
}

std::vector<Panel*> UiSystem::PanelsInDrawOrder() const {
    std::vector<Panel*> sorted;
    SortPanels(sorted);
    return sorted;
}

std::vector<Panel*> UiSystem::ShownPanels() const {
    std::vector<Panel*> shown = PanelsInDrawOrder();
    std::erase_if(shown, [this](const Panel* p) { return !IsPanelShown(*p); });
    return shown;
}

Panel* UiSystem::PanelOf(const SceneObject& object) const {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        // The search starts at the object itself and stops at the first panel, so a widget in a
        // nested panel belongs to the inner one.
        if (auto* panel = t->object().GetComponent<Panel>()) {
            return panel;
        }
    }
    return nullptr;
}

bool UiSystem::IsPanelShown(const Panel& panel) const {
    const SceneObject& object = panel.object();
    // A panel in the middle of a fade is not shown and takes no touches, though Draw still paints
    // it: 0.98 is below the limit of 0.9999, while 0.99995 passes.
    return object.ActiveInHierarchy() && CanvasGroup::EffectiveAlpha(object) >= kOpaque &&
           CanvasGroup::EffectiveBlocksRaycasts(object);
}

bool UiSystem::IsShown(const SceneObject& object) const {
    if (const Panel* panel = PanelOf(object)) {
        // Groups between the widget and its panel are not asked, so a widget faded by such a group
        // still counts as shown.
        return IsPanelShown(*panel) && object.ActiveInHierarchy();
    }
    const auto* group = object.GetComponent<CanvasGroup>();
    return object.ActiveInHierarchy() && (group == nullptr || group->Alpha() >= kOpaque);
}

Rect UiSystem::ReferenceRectOf(const SceneObject& object) const {
    return RectTransform::FrameOf(object).ReferenceRect();
}

// ---- hit test ----------------------------------------------------------------------------

const UiSystem::UiNode& UiSystem::NodeOf(const SceneObject& object) const {
    // Makes an entry on first sight. The walks hold references to a parent's node while this adds
    // entries for its children; that works because unordered_map keeps its elements in place when
    // it grows.
    UiNode& node = nodes_[&object];
    const auto& components = object.Components();
    // The life token catches a new object at an old address, the count catches added components.
    // When either differs, the cached pointers are dropped and gathered again.
    if (node.life == object.Life() && node.componentCount == components.size()) {
        return node;
    }
    node = UiNode{};
    node.life = object.Life();
    node.componentCount = components.size();
    for (const auto& c : components) {
        Component* component = c.get();
        // Every graphic is kept, in component order, which is also the drawing order. Of rect
        // transforms and canvas groups only the first counts.
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            node.graphics.push_back(graphic);
        } else if (auto* rect = dynamic_cast<const RectTransform*>(component);
                   rect != nullptr && node.rect == nullptr) {
            node.rect = rect;
        } else if (auto* group = dynamic_cast<const CanvasGroup*>(component);
                   group != nullptr && node.group == nullptr) {
            node.group = group;
        } else if (dynamic_cast<const Panel*>(component) != nullptr) {
            node.panelRoot = true;
        }
    }
    if (nodes_.size() >= purgeNodesAt_) {
        // Forget destroyed objects now and then; `node` itself is alive and stays put.
        std::erase_if(nodes_, [](const auto& entry) { return !entry.second.life->alive; });
        // The next sweep waits until the map is twice the size of what survived, but at least
        // 1024: 3000 survivors put it at 6000. This keeps the cost of sweeping small per added
        // object.
        purgeNodesAt_ = std::max<std::size_t>(1024, nodes_.size() * 2);
    }
    return node;
}

bool UiSystem::HitTree(const SceneObject& object, const UiNode& node, const RectFrame& frame,
                       const std::optional<Rect>& clip, Vector2 point, bool firstOnly,
                       std::vector<Graphic*>& out) const {
    if (clip && !clip->Contains(point)) {
        return false;  // nothing further down shows here
    }
    const Rect rect = frame.ReferenceRect();
    // An object's own clipping applies to its children only; its own graphics are held to the clip
    // inherited from above.
    std::optional<Rect> childClip = clip;
    if (node.rect != nullptr && node.rect->ClipsChildren()) {
        childClip = clip ? clip->Intersect(rect) : rect;
    }
    const auto& children = object.transform().Children();
    // Runs from the last child to the first, and before the object's own graphics, the reverse of
    // DrawTree. The two orders must change together, or touches would go to something other than
    // what is seen on top. With no children the body does not run.
    for (std::size_t i = children.size(); i-- > 0;) {
        const Transform& t = *children[i];
        const SceneObject& child = t.object();
        if (!child.ActiveInHierarchy()) {
            continue;
        }
        const UiNode& childNode = NodeOf(child);
        // A nested panel has its own entry in `panels_` and is tested at its own place in the
        // order; going into it here would report its widgets twice. A group that lets touches
        // through takes its whole subtree out, whatever the groups below it say.
        if (childNode.panelRoot || (childNode.group != nullptr && !childNode.group->blocksRaycasts)) {
            continue;
        }
        const RectFrame childFrame = RectTransform::ChildFrame(frame, childNode.rect, t);
        if (HitTree(child, childNode, childFrame, childClip, point, firstOnly, out)) {
            return true;
        }
    }
    // Tested only after the children, because a child may reach outside its parent's rectangle and
    // still take touches there unless the parent clips.
    if (!rect.Contains(point)) {
        return false;
    }
    for (std::size_t i = node.graphics.size(); i-- > 0;) {
        Graphic* graphic = node.graphics[i];
        if (graphic->raycastTarget && graphic->IsActiveAndEnabled()) {
            out.push_back(graphic);
            if (firstOnly) {
                return true;
            }
        }
    }
    // Reached even after hits were added when all hits are wanted. HitTest therefore ignores the
    // result and reads the list.
    return false;
}

bool UiSystem::HitPanel(const Panel& panel, Vector2 reference, bool firstOnly, std::vector<Graphic*>& out) const {
    const SceneObject& root = panel.object();
    if (const auto* raycaster = root.GetComponent<UiRaycaster>(); raycaster != nullptr && !raycaster->enabled) {
        return false;
    }
    if (!IsPanelShown(panel)) {
        return false;
    }
    // The walk starts without a clip, so a clipping object above a nested panel does not cut that
    // panel's touches. Draw starts the same way.
    return HitTree(root, NodeOf(root), RectTransform::FrameOf(root), std::nullopt, reference, firstOnly, out);
}

std::vector<Graphic*> UiSystem::HitTest(Vector2 screenPoint) const {
    const Vector2 reference = Space().ScreenToReference(screenPoint);
    std::vector<Graphic*> hits;
    SortPanels(hitScratch_);
    for (std::size_t i = hitScratch_.size(); i-- > 0;) {
        HitPanel(*hitScratch_[i], reference, false, hits);
    }
    return hits;
}

Graphic* UiSystem::TopmostHit(Vector2 screenPoint) const {
    const Vector2 reference = Space().ScreenToReference(screenPoint);
    // Emptied first because it still holds the last query's result, and front() must be this
    // one's.
    hitResultScratch_.clear();
    SortPanels(hitScratch_);
    for (std::size_t i = hitScratch_.size(); i-- > 0;) {
        if (HitPanel(*hitScratch_[i], reference, true, hitResultScratch_)) {
            return hitResultScratch_.front();
        }
    }
    return nullptr;
}

// ---- pointer events ----------------------------------------------------------------------

SceneObject* UiSystem::ClickTargetUnder(Vector2 screenPoint) const {
    Graphic* top = TopmostHit(screenPoint);
    // Only the topmost graphic is asked, then its parents. A label on a button leads to the
    // button, while a graphic with no click receiver above it yields null and covers the buttons
    // beneath.
    return top != nullptr ? FirstWith<PointerClickReceiver>(top->object()) : nullptr;
}

bool UiSystem::IsPressing(const SceneObject& clickTarget) const {
    // `over` dates from the last dispatched event, so the answer does not follow pointer movement
    // until the next DispatchPointerEvents.
    return press_.active && !press_.dragging && press_.over && press_.clickTarget.Get() == &clickTarget;
}

void UiSystem::DispatchPointerEvents() {
    const Input& input = runtime_->input();
    const Vector2 screen = input.PointerPosition();
    const Vector2 reference = Space().ScreenToReference(screen);
    if (input.PointerDown()) {
        // A new press while one is still on closes the old one first, without a click, so its
        // receivers get their pointer up before the next pointer down.
        if (press_.active) {
            EndPress(screen, reference, false);
        }
        BeginPress(screen, reference);
    } else if (press_.active && input.PointerUp()) {
        EndPress(screen, reference, true);
    } else if (press_.active && input.PointerHeld()) {
        HoldPress(screen, reference);
    } else if (press_.active) {
        // The pointer was let go without a release (input reset on coming back from the
        // background): the press still ends, without a click.
        EndPress(screen, reference, false);
    }
}

void UiSystem::BeginPress(Vector2 screen, Vector2 reference) {
    Graphic* top = TopmostHit(screen);
    // A press that starts off the UI leaves `press_` inactive, so moving onto a button and letting
    // go there clicks nothing.
    if (top == nullptr) {
        return;
    }
    SceneObject& hit = top->object();
    press_ = Press{};
    press_.active = true;
    press_.over = true;
    press_.pressPosition = reference;
    press_.lastPosition = reference;
    // The four targets are looked up once and can be different objects, such as a button for the
    // click and the list around it for the drag. Later events go to these, wherever the pointer
    // has moved. They are set before any handler runs, so IsPressing already answers inside
    // OnPointerDown.
    press_.downTarget = FirstWith<PointerDownReceiver>(hit);
    press_.upTarget = FirstWith<PointerUpReceiver>(hit);
    press_.clickTarget = FirstWith<PointerClickReceiver>(hit);
    press_.dragTarget = FirstWith<PointerDragReceiver>(hit);
    const PointerEvent event{screen, reference, reference, {}};
    ForEachReceiver<PointerDownReceiver>(press_.downTarget.Get(),
                                         [&event](PointerDownReceiver& r) { r.OnPointerDown(event); });
}

void UiSystem::HoldPress(Vector2 screen, Vector2 reference) {
    // The distance must exceed 10 reference pixels, so exactly 10 is still a click; at a scale of
    // 0.5 that is 5 screen pixels. With no drag target a press can wander any distance and still
    // click if it ends over its target.
    if (!press_.dragging && press_.dragTarget && Vector2::Distance(reference, press_.pressPosition) > kDragThreshold) {
        press_.dragging = true;
        const PointerEvent begin{screen, reference, press_.pressPosition, {}};
        ForEachReceiver<PointerDragReceiver>(press_.dragTarget.Get(),
                                             [&begin](PointerDragReceiver& r) { r.OnBeginDrag(begin); });
    }
    if (press_.dragging) {
        // The first drag event carries the whole way from the press, so the content keeps up
        // with the finger instead of lagging by the threshold.
        const PointerEvent drag{screen, reference, press_.pressPosition, reference - press_.lastPosition};
        press_.lastPosition = reference;
        ForEachReceiver<PointerDragReceiver>(press_.dragTarget.Get(),
                                             [&drag](PointerDragReceiver& r) { r.OnDrag(drag); });
    }
    // Worked out anew on each hold, so sliding off the button cancels the click and sliding back
    // restores it. The first test matters: without a click target, null would equal null and count
    // as over.
    press_.over = press_.clickTarget && ClickTargetUnder(screen) == press_.clickTarget.Get();
}

void UiSystem::EndPress(Vector2 screen, Vector2 reference, bool released) {
    if (released) {
        // The pointer may have moved in the frame of the release. This step lets that movement
        // start a drag or leave the button before the click is decided; otherwise the answer from
        // the previous frame would be used.
        HoldPress(screen, reference);
    }
    // Handlers may start the next press or ask whether one is on: this one is over for them.
    const Press ended = press_;
    press_ = Press{};
    const PointerEvent event{screen, reference, ended.pressPosition, {}};
    // The pointer up goes out even when the press was cut short. It comes before the click or the
    // end of the drag, and at most one of those two follows, as a click requires that no drag
    // began.
    ForEachReceiver<PointerUpReceiver>(ended.upTarget.Get(), [&event](PointerUpReceiver& r) { r.OnPointerUp(event); });
    if (released && !ended.dragging && ended.over && ended.clickTarget) {
        ForEachReceiver<PointerClickReceiver>(ended.clickTarget.Get(),
                                              [&event](PointerClickReceiver& r) { r.OnPointerClick(event); });
    }
    // Does not depend on `released`, so a drag cut short also gets its OnEndDrag.
    if (ended.dragging) {
        ForEachReceiver<PointerDragReceiver>(ended.dragTarget.Get(),
                                             [&event](PointerDragReceiver& r) { r.OnEndDrag(event); });
    }
}

// ---- drawing -----------------------------------------------------------------------------

void UiSystem::Draw(DrawList& list, UiLayer layer) const {
    const UiSpace space = Space();
    // Uses a list of its own, so a hit test made while a graphic draws does not overwrite the one
    // being walked.
    SortPanels(drawScratch_);
    for (const Panel* panel : drawScratch_) {
        if (panel->layer != layer) {
            continue;
        }
        const SceneObject& root = panel->object();
        DrawState state;
        // The starting values for the root; DrawTree then combines them with the groups of the
        // objects below it.
        state.alpha = CanvasGroup::EffectiveAlpha(root);
        if (state.alpha <= 0.0f) {
            continue;
        }
        state.interactable = CanvasGroup::EffectiveInteractable(root);
        DrawTree(list, space, root, NodeOf(root), RectTransform::FrameOf(root), state);
    }
}

void UiSystem::DrawTree(DrawList& list, const UiSpace& space, const SceneObject& object, const UiNode& node,
                        const RectFrame& frame, const DrawState& state) const {
    const Rect screenRect = space.ReferenceToScreen(frame.ReferenceRect());
    // Only the object's own graphics are skipped when they fall outside the clip. The walk goes
    // on, as its children may lie elsewhere.
    if (!node.graphics.empty() && (!state.clip || Overlaps(screenRect, *state.clip))) {
        // The absolute value keeps the scale positive for a mirrored frame: a space scale of 0.5
        // with a frame scale of -2 gives 1.
        const GraphicFrame graphicFrame{screenRect, space.Scale() * std::abs(frame.scale.y), state.alpha,
                                        state.interactable};
        for (const Graphic* graphic : node.graphics) {
            if (graphic->IsActiveAndEnabled()) {
                graphic->Draw(list, graphicFrame);
            }
        }
    }
    const auto& children = object.transform().Children();
    if (children.empty()) {
        return;
    }
    DrawState childState = state;
    const bool clips = node.rect != nullptr && node.rect->ClipsChildren();
    if (clips) {
        // Narrowed by the clip from above, so a nested clip cannot show more than its parent does.
        // The matching PopClip comes after the children, and a return added in between would leave
        // the list's clips unbalanced.
        childState.clip = state.clip ? state.clip->Intersect(screenRect) : screenRect;
        list.PushClip(*childState.clip);
    }
    for (const Transform* t : children) {
        const SceneObject& child = t->object();
        if (!child.ActiveInHierarchy()) {
            continue;
        }
        const UiNode& childNode = NodeOf(child);
        // Draw handles a nested panel through its own entry, in its own layer and order; going on
        // here would paint it twice.
        if (childNode.panelRoot) {
            continue;
        }
        // Each child gets a fresh copy, so one child's group does not affect its siblings. Alphas
        // multiply, 0.5 within 0.5 giving 0.25, and `interactable` once off stays off further
        // down.
        DrawState grandState = childState;
        if (childNode.group != nullptr) {
            grandState.alpha *= childNode.group->Alpha();
            grandState.interactable = grandState.interactable && childNode.group->interactable;
        }
        // Nothing below can bring back an alpha of zero by multiplying, so the whole subtree is
        // left out.
        if (grandState.alpha <= 0.0f) {
            continue;
        }
        DrawTree(list, space, child, childNode, RectTransform::ChildFrame(frame, childNode.rect, *t), grandState);
    }
    if (clips) {
        list.PopClip();
    }
}

}  // namespace engine
