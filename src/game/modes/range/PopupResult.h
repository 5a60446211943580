// The end of a range level: the points scored against the points needed, a miniature board with a
// mark for every shot that struck the board, one row per shot, and either the complete panel with
// Next and Replay or the fail panel with Replay alone. It plays a success or failure sound, shows
// the rectangle ad while open and slides its content in. Closing it clears the level scene.
#pragma once

#include <optional>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Button.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/core/PopupBase.h"
#include "game/modes/range/HitPoint.h"

class PopupResult : public PopupBase {
public:
    static constexpr float kSlideSeconds = 0.75f;

    engine::Ref<engine::Text> tmpUrPoint;
    engine::Ref<engine::Text> tmpMaxPoint;
    engine::Ref<engine::Button> btnReplay;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Transform> tfHitPointContainer;  // the rows' parent
    const engine::Prefab* tfHitPoint = nullptr;          // the row template; not owned
    engine::Ref<engine::Transform> tfPanelFail;
    engine::Ref<engine::Transform> tfPanelComplete;
    engine::Ref<engine::Transform> tfboardContainer;  // holds the marks only, at the miniature's centre
    const engine::Prefab* tfHole = nullptr;           // a mark; not owned
    engine::Ref<engine::Transform> tfCenter;          // the miniature's centre marker
    engine::Ref<engine::Transform> tfMax;             // a marker on its outermost ring
    engine::Ref<engine::RectTransform> tfContent;     // the sliding content
    engine::Vector2 contentStart{0.0f, -1100.0f};     // where the content slides in from
    std::vector<engine::AudioClip> ListAudioComplete;
    std::vector<engine::AudioClip> ListAudioFail;
    // Where the rows go in their container: the first row's anchored position and the next row's step.
    engine::Vector2 rowStart;
    engine::Vector2 rowStep{0.0f, -60.0f};

    float maxDistance = 0.0f;  // the miniature's outer radius
    bool isPassedLevel = false;

    void OnInit() override;
    PopupResult& SetData(const std::vector<HitPoint>& listHitPoints, float currentPoint, int maxPoint);
    void OnShow() override;
    void OnHide() override;

    // Where a shot's mark goes on the miniature; none for a shot that missed the board.
    [[nodiscard]] std::optional<engine::Vector3> MarkPosition(const HitPoint& record) const;

private:
    void OnReplay();
    void OnNext();
};
