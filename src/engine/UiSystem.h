// The UI: panels of widgets laid out in the 1920x1080 reference space, the hit test under a
// point, pointer event dispatch (frame step 1) and drawing of the shown panels.
//
// Touches go to the topmost widget under the pointer that takes them: a Graphic with
// `raycastTarget` on an object active in the hierarchy, inside a panel that is shown (its canvas
// groups opaque and blocking touches) and whose UiRaycaster is on, under no canvas group that
// lets touches through, and not cut away by a clipping parent. Topmost is drawn last: the
// platform's cards over popups over screens; within a layer by order and creation; within a
// panel, later siblings and children over earlier ones and over their parents.
//
// The UI never swallows input: a press on a button is still a press for `Input`, and the game
// asks `IsPointerOverUi` where it must tell the two apart.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Panel.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/UiSpace.h"

namespace engine {

class Runtime;
class Graphic;
class CanvasGroup;
class SceneObject;

class UiSystem {
public:
    // How far (reference pixels) a press moves before a scroll list under it takes it over.
    static constexpr float kDragThreshold = 10.0f;

    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The reference space fitted to the runtime's current screen.
    [[nodiscard]] UiSpace Space() const;

    // Every touch-receiving widget under a point in screen pixels, topmost first.
    [[nodiscard]] std::vector<Graphic*> HitTest(Vector2 screenPoint) const;
    [[nodiscard]] Graphic* TopmostHit(Vector2 screenPoint) const;
    [[nodiscard]] bool IsPointerOverUi(Vector2 screenPoint) const { return TopmostHit(screenPoint) != nullptr; }

    // What the automation scripts call shown. A panel: active, its canvas groups effectively
    // opaque and blocking touches. A widget: its panel shown and its object active in the
    // hierarchy. An object outside any panel: active in the hierarchy and, if it carries a
    // canvas group, that group opaque.
    [[nodiscard]] bool IsPanelShown(const Panel& panel) const;
    [[nodiscard]] bool IsShown(const SceneObject& object) const;
    // The nearest panel at or above `object`.
    [[nodiscard]] Panel* PanelOf(const SceneObject& object) const;
    // The object's rectangle in reference pixels, scales included (the whole reference space
    // for an object that is not UI).
    [[nodiscard]] Rect ReferenceRectOf(const SceneObject& object) const;
    // The panels active in the hierarchy, in drawing order; and those of them that are shown.
    [[nodiscard]] std::vector<Panel*> PanelsInDrawOrder() const;
    [[nodiscard]] std::vector<Panel*> ShownPanels() const;

    // Frame step 1: turns this frame's pointer state from `runtime.input()` into pointer events.
    // Public for a caller that runs the UI outside the game's frames.
    void DispatchPointerEvents();
    // True while a press would click `clickTarget` if released now: it began there, the pointer
    // is over it and no drag took the press over.
    [[nodiscard]] bool IsPressing(const SceneObject& clickTarget) const;
    [[nodiscard]] bool IsDragging() const { return press_.active && press_.dragging; }

    // Draws the panels of one layer. The runtime's draw passes call it.
    void Draw(DrawList& list, UiLayer layer) const;

    // Panels join while they are active in the hierarchy.
    void AddPanel(Panel& panel);
    void RemovePanel(Panel& panel);

private:
    struct Press {
        bool active = false;
        bool dragging = false;
        bool over = false;      // the pointer is over the click target
        Vector2 pressPosition;  // reference pixels
        Vector2 lastPosition;   // reference pixels, of the last drag event
        Ref<SceneObject> downTarget;
        Ref<SceneObject> upTarget;
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
    };

    // What the walks down the tree need of an object's components. Finding them through the
    // component list costs a dynamic_cast each, several per object per walk and frame; they are
    // looked up once and kept until the object gets more components or dies.
    struct UiNode {
        LifeToken life;  // tells a dead object from a new one made at the same address
        std::size_t componentCount = 0;
        const RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        bool panelRoot = false;
        std::vector<Graphic*> graphics;
    };
    [[nodiscard]] const UiNode& NodeOf(const SceneObject& object) const;

    // Fills `sorted` with the live panels in drawing order.
    void SortPanels(std::vector<Panel*>& sorted) const;
    // Hits in `panel`, topmost first, into `out`; stops at the first when `firstOnly`.
    bool HitPanel(const Panel& panel, Vector2 reference, bool firstOnly, std::vector<Graphic*>& out) const;
    // Walks a panel's tree topmost first; `clip` in reference pixels. True to stop.
    bool HitTree(const SceneObject& object, const UiNode& node, const RectFrame& frame, const std::optional<Rect>& clip,
                 Vector2 point, bool firstOnly, std::vector<Graphic*>& out) const;
    struct DrawState {
        float alpha = 1.0f;
        bool interactable = true;
        std::optional<Rect> clip;  // screen pixels
    };
    void DrawTree(DrawList& list, const UiSpace& space, const SceneObject& object, const UiNode& node,
                  const RectFrame& frame, const DrawState& state) const;
    [[nodiscard]] SceneObject* ClickTargetUnder(Vector2 screenPoint) const;

    void BeginPress(Vector2 screen, Vector2 reference);
    void HoldPress(Vector2 screen, Vector2 reference);
    void EndPress(Vector2 screen, Vector2 reference, bool released);

    Runtime* runtime_;
    std::array<int, 3> drawPasses_{};
    std::vector<Ref<Panel>> panels_;
    Press press_;
    // Reused by every query so that a frame's hit tests and draws do not allocate.
    mutable std::vector<Panel*> hitScratch_;
    mutable std::vector<Panel*> drawScratch_;
    mutable std::vector<Graphic*> hitResultScratch_;
    mutable std::unordered_map<const SceneObject*, UiNode> nodes_;
    mutable std::size_t purgeNodesAt_ = 1024;
};

}  // namespace engine
