// The range's target board. A shot that strikes its collider leaves a hole under `container` and
// is scored by the hole's distance from the centre: above 9 inside the red circle (10 at the
// centre), from 9 down to 1 across the rings, 0 beyond the outer ring. Near-centre shots (above
// 9.5) are celebrated with a sound and the gameplay screen's emoji. Every shot, misses included,
// is handed to the gameplay screen as a score and a hole position.
#pragma once

#include <vector>

#include "engine/AudioClip.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/framework/PoolElement.h"

class MeteBoard : public PoolElement {
public:
    static constexpr float kCelebrationPoint = 9.5f;  // a shot scoring more is celebrated

    engine::Ref<engine::Transform> container;       // the drawing surface; scoring works in its space
    engine::Ref<engine::Transform> centerPos;       // centre marker
    engine::Ref<engine::Transform> minPos;          // marker on the red circle's edge
    engine::Ref<engine::Transform> maxPos;          // marker on the outermost ring's edge
    const engine::Prefab* hole = nullptr;           // a bullet hole; not owned
    std::vector<engine::AudioClip> ListAudioClips;  // celebration sounds, one picked per shot

    float redCircleDistance = 0.217f;  // the red circle's radius, measured when the board starts
    float maxDistance = 1.767f;        // the outermost ring's radius, measured when the board starts

    // Measures the rings from the markers.
    void OnStart() override;
    // A shot struck the board at that world point.
    void OnFire(engine::Vector3 point);
    // A shot met nothing: a miss with no hole.
    void OnMissShoot();

    // The score of a hole `distance` from the centre, for a red radius R and an outer radius M.
    [[nodiscard]] static float Score(float distance, float redRadius, float outerRadius);

private:
    void Measure();
    bool measured_ = false;
};
