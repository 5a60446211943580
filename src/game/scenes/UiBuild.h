// Small helpers that scene builders lay panels out with: rectangles, images, texts, buttons and
// panel roots, in the dark range theme every screen shares.
#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Panel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"

class UiBuild {
public:
    // The range theme.
    static constexpr engine::Color kCharcoal = engine::Color::FromHex(0x1e2024);
    static constexpr engine::Color kPanel = engine::Color::FromHex(0x2b2e33);
    static constexpr engine::Color kRaised = engine::Color::FromHex(0x363a40);
    static constexpr engine::Color kSteel = engine::Color::FromHex(0x8a9099);
    static constexpr engine::Color kAmber = engine::Color::FromHex(0xf0a020);
    static constexpr engine::Color kRed = engine::Color::FromHex(0xd0342c);
    static constexpr engine::Color kInk = engine::Color::FromHex(0xe8e8e8);
    static constexpr engine::Color kDarkInk = engine::Color::FromHex(0x16181b);
    static constexpr engine::Color kSteelFace = engine::Color::FromHex(0x3d4249);
    static constexpr engine::Color kScrim{0.04f, 0.04f, 0.05f, 0.88f};

    static constexpr float kButtonRadius = 24.0f;  // reference px
    static constexpr float kLabelSize = 44.0f;     // reference px

    // A point-anchored rectangle: anchor (fractions of the parent), centre offset and size.
    [[nodiscard]] static engine::RectLayout At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

    // A UI object with its rectangle.
    static engine::SceneObject& Widget(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                       const engine::RectLayout& layout);
    // A plain (optionally rounded) rectangle on `object`.
    static engine::Image& AddImage(engine::SceneObject& object, engine::Color color, float cornerRadius = 0.0f);
    // A picture that only decorates: it lets touches through to what is below.
    static engine::Image& AddDecor(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                   const engine::RectLayout& layout, engine::Color color, float cornerRadius = 0.0f);
    static engine::Text& AddText(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                 const engine::RectLayout& layout, const std::string& value, float size,
                                 engine::Color color, engine::TextAlign align = engine::TextAlign::Center);
    // A rounded button in `fill` with a centred label "tmpLabel" in `ink`.
    static engine::Button& AddButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                     const engine::RectLayout& layout, const std::string& label, engine::Color fill,
                                     engine::Color ink, float labelSize = kLabelSize);
    // A full-screen panel root: Panel on `layer`, UiRaycaster, CanvasGroup, stretched rectangle.
    static engine::SceneObject& AddPanel(engine::Scene& scene, const std::string& name, engine::UiLayer layer);
    // Builds `group`'s panel hidden: see-through and letting touches through until it is shown,
    // as the screens and popups hide themselves (it stays interactable, so its widgets are not
    // drawn disabled once shown). A panel that a manager shows later must start so, or it would
    // be up before the manager's first start.
    static void Hide(engine::CanvasGroup& group);

    // A popup's frame: a hidden panel on the popup layer whose full-screen scrim takes every
    // touch, so nothing behind it reacts. Returns the panel.
    static engine::SceneObject& AddPopupPanel(engine::Scene& scene, const std::string& name);
    // The rounded card of a popup with its amber accent on top; returns the card's transform.
    static engine::Transform* AddCard(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      const engine::RectLayout& layout);
    // The small square close button with an X.
    static engine::Button& AddCloseButton(engine::Scene& scene, engine::Transform* parent, engine::Vector2 anchor,
                                          engine::Vector2 position);
};
