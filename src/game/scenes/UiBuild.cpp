// The layout helpers of the scene builders.
#include "game/scenes/UiBuild.h"

#include "engine/CanvasGroup.h"
#include "engine/UiRaycaster.h"

using engine::Color;
using engine::RectLayout;
using engine::SceneObject;
using engine::Vector2;

// Turns short calls into scene objects: At describes a rectangle, Widget creates an object that
// has it, and the other helpers put images, texts and buttons on top of those two. Both anchors
// are the same point here, so sizeDelta is the actual size and does not depend on the parent. For
// example, anchor {1, 1}, position {-110, -90} and size {150, 120} cover 35 to 185 in from the
// right edge and 30 to 150 down from the top.
RectLayout UiBuild::At(Vector2 anchor, Vector2 position, Vector2 size) {
    RectLayout layout;
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

// A null parent makes a root object, which is how AddPanel uses it.
SceneObject& UiBuild::Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                             const RectLayout& layout) {
    SceneObject& object = scene.CreateObject(name, parent);
    object.AddComponent<engine::RectTransform>(layout);
    return object;
}

engine::Image& UiBuild::AddImage(SceneObject& object, Color color, float cornerRadius) {
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

engine::Image& UiBuild::AddDecor(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                 const RectLayout& layout, Color color, float cornerRadius) {
    engine::Image& image = AddImage(Widget(scene, name, parent, layout), color, cornerRadius);
    // An image takes touches unless told otherwise, so without this line a picture placed on a
    // button would swallow the button's taps.
    image.raycastTarget = false;
    return image;
}

engine::Text& UiBuild::AddText(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const RectLayout& layout, const std::string& value, float size, Color color,
                               engine::TextAlign align) {
    SceneObject& object = Widget(scene, name, parent, layout);
    engine::Text& text = object.AddComponent<engine::Text>();
    text.text = value;
    text.fontSize = size;
    text.color = color;
    text.alignment = align;
    return text;
}

engine::Button& UiBuild::AddButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                   const RectLayout& layout, const std::string& label, Color fill, Color ink,
                                   float labelSize) {
    SceneObject& object = Widget(scene, name, parent, layout);
    engine::Image& image = AddImage(object, fill, kButtonRadius);
    engine::Button& button = object.AddComponent<engine::Button>();
    // The button tints this image to show its state, so the image has to be on the object before
    // the button is set up.
    button.SetTargetGraphic(&image);
    AddText(scene, "tmpLabel", &object.transform(), RectLayout::Stretch(), label, labelSize, ink);
    return button;
}

// The panel comes back with its CanvasGroup untouched; a caller that wants it to start unseen has
// to call Hide itself, as AddPopupPanel does.
SceneObject& UiBuild::AddPanel(engine::Scene& scene, const std::string& name, engine::UiLayer layer) {
    SceneObject& object = Widget(scene, name, nullptr, RectLayout::Stretch());
    object.AddComponent<engine::Panel>(layer);
    object.AddComponent<engine::UiRaycaster>();
    object.AddComponent<engine::CanvasGroup>();
    return object;
}

void UiBuild::Hide(engine::CanvasGroup& group) {
    // Only the group changes. The object stays active, so showing the panel again means restoring
    // both alpha and blocksRaycasts.
    group.SetAlpha(0.0f);
    group.blocksRaycasts = false;
}

SceneObject& UiBuild::AddPopupPanel(engine::Scene& scene, const std::string& name) {
    SceneObject& panel = AddPanel(scene, name, engine::UiLayer::Popups);
    Hide(*panel.GetComponent<engine::CanvasGroup>());
    // Added before any content, so that cards parented to the panel afterwards lie over the scrim.
    AddImage(Widget(scene, "imgBackground", &panel.transform(), RectLayout::Stretch()), kScrim);
    return panel;
}

engine::Transform* UiBuild::AddCard(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    const RectLayout& layout) {
    SceneObject& card = Widget(scene, name, parent, layout);
    AddImage(card, kPanel, 32.0f);
    // The accent is centred 28 below the card's top edge and is 6 high, so it takes up 25 to 31;
    // content should start lower than that.
    AddDecor(scene, "imgAccent", &card.transform(), At({0.5f, 1.0f}, {0, -28}, {300, 6}), kAmber, 3.0f);
    return &card.transform();
}

// The position is that of the button's centre, so in a top right corner both offsets are negative:
// {-70, -70} leaves 10 to each edge of the 120 x 120 square.
engine::Button& UiBuild::AddCloseButton(engine::Scene& scene, engine::Transform* parent, Vector2 anchor,
                                        Vector2 position) {
    return AddButton(scene, "btnClose", parent, At(anchor, position, {120, 120}), "\u2715", kSteelFace, kInk, 56.0f);
}
