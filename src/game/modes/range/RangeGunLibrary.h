// The first-person guns of the shooting range, one per range gun, built from content/range/
// firstperson.json and the gun's own template: the gun whole at rest as one picture, turned into
// the range and hung at the lower right of the view, its muzzle flash and smoke where the
// template has them, the aim point with its reticle, and the scope overlay of a scoped gun. The
// library also gives every range record its carousel picture and icon, and it outlives the scenes.
//
// The aim point rests on the camera's line of sight (the first-person plane's origin), so before
// any sway a shot goes through the board's centre at every distance.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/VectorSprite.h"
#include "game/core/GunType.h"
#include "game/guns/FireType.h"
#include "game/guns/GunTemplate.h"

namespace engine {
class SpriteLibrary;
}
class GunLibrary;
class ShootingRangeAsset;

class RangeGunLibrary {
public:
    static constexpr const char* kFile = "range/firstperson.json";
    static constexpr int kReticleLayer = 9;  // over the range, under the gun; the scope leaves it out

    // What the file says of one gun.
    struct Shooter {
        FireType fireType = FireType::Single;
        float firerate = 0.3f;
        bool hasScope = false;
        float length = 6.0f;                        // the picture's length, first-person units
        engine::Vector3 position;                   // the picture's centre from the gun's root
        engine::Vector3 rotation;                   // degrees
        engine::Vector3 rest{0.0f, -2.365f, 0.0f};  // the root's place in the first-person plane
        std::optional<float> speed;                 // drag aiming speed, when not the mover's own
        std::optional<float> moveSpeed;
    };

    struct LoadResult {
        std::unique_ptr<RangeGunLibrary> library;
        std::string error;  // "FILE: JSON.PATH: problem"
        [[nodiscard]] bool Ok() const { return library != nullptr; }
    };

    // Reads the file under `contentFolder` and builds a template for every gun it names that has a
    // gun template in `guns`; a gun without one is left out (its range record gets no template).
    [[nodiscard]] static LoadResult Load(const std::filesystem::path& contentFolder, const GunLibrary& guns,
                                         const engine::SpriteLibrary& sprites);

    // The first-person template of a model, or null.
    [[nodiscard]] const engine::Prefab* Find(GunType type) const;
    [[nodiscard]] const Shooter* Values(GunType type) const;
    // Gives every range record its first-person template, carousel picture and icon.
    void Link(ShootingRangeAsset& range, const GunLibrary& guns) const;
    // The tutorial's demonstration gun: the carousel picture of the M4A1 (or of the first range gun
    // with a template) mirrored to face right; null when no range gun has one.
    [[nodiscard]] const engine::VectorSprite* TutorialPicture() const { return tutorialPicture_.get(); }

private:
    struct Entry {
        Shooter shooter;
        std::unique_ptr<engine::VectorSprite> picture;  // the gun whole, its pivot at the gun's origin
        engine::Vector3 muzzle;                         // the flash's place in the picture's units
        engine::Vector3 smoke;
        const GunTemplate::Node* flashNode = nullptr;
        const GunTemplate::Node* smokeNode = nullptr;
        engine::Prefab prefab;
    };
    void Build(GunType type, Entry& entry, const engine::SpriteLibrary& sprites);

    std::map<GunType, std::unique_ptr<Entry>> entries_;
    std::unique_ptr<engine::VectorSprite> tutorialPicture_;
};
