// One gun model's template, read from content/guns/: the controller on the root object "Gun"
// with its scene values, the object tree (each object's placement, the vector sprite that draws
// it, its collider, its part and the part's values, or the particles it emits), and the
// cartridge its reload part spawns. Everything is checked while loading; a template that loaded
// always builds. content/guns/README.md describes the format.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/VectorSprite.h"
#include "game/framework/PoolType.h"
#include "game/guns/GunClasses.h"

class TemplateReader;

// Named particle set-ups ("muzzleFlash", "smoke") that templates start from.
class ParticlePresets {
public:
    struct Preset {
        std::vector<std::function<void(engine::ParticleSystem&, float scale)>> setters;
    };
    // Reads content/guns/effects.json's object of presets.
    bool Read(const engine::OrderedJson& json, TemplateReader& reader);
    [[nodiscard]] const Preset* Find(std::string_view name) const;

    // Reads one set-up: a preset's members, or a template's own, applied after the preset's.
    static bool ReadSetters(const engine::OrderedJson& json, const std::string& path, TemplateReader& reader,
                            std::vector<std::unique_ptr<engine::VectorSprite>>& sprites, Preset& out,
                            bool allowPreset);

private:
    std::vector<std::pair<std::string, Preset>> presets_;
    std::vector<std::unique_ptr<engine::VectorSprite>> sprites_;
};

class GunTemplate {
public:
    // One object of the tree, with what it carries.
    struct Node {
        std::string name;
        int parent = -1;  // -1 for the root "Gun"
        engine::Vector3 position;
        engine::Vector3 euler;  // degrees
        engine::Vector3 scale = engine::Vector3::One();
        bool active = true;
        const engine::VectorSprite* sprite = nullptr;
        int order = 0;  // drawing order among the gun's sprites
        bool flipX = false;
        std::optional<std::pair<engine::Vector3, engine::Vector3>> collider;  // centre and size, local
        const ClassRule* cls = nullptr;
        std::vector<FieldApplier> fields;
        int insertedMarker = -1;  // a box magazine's marker of the inserted position
        std::optional<ParticlePresets::Preset> particles;
    };

    struct LoadResult {
        std::unique_ptr<GunTemplate> gun;
        std::string error;  // "FILE: JSON.PATH: problem"
        [[nodiscard]] bool Ok() const { return gun != nullptr; }
    };

    // The sorting layer every gun sprite draws on; the effects draw one above.
    static constexpr int kGunLayer = 10;
    static constexpr int kEffectsLayer = 11;

    // Reads a template document (an edition already merged onto its base). `name` is the
    // template's name (its file without ".json").
    [[nodiscard]] static LoadResult Read(engine::OrderedJson json, const std::string& file,
                                         const std::string& name, const ParticlePresets& presets);

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] PoolType Cartridge() const { return cartridge_; }
    [[nodiscard]] const std::vector<Node>& Nodes() const { return nodes_; }
    [[nodiscard]] const engine::Prefab& Prefab() const { return prefab_; }
    // Gives the reload parts their cartridge template; until then they spawn none.
    void SetCartridgePrefab(const engine::Prefab* cartridge) { cartridgePrefab_ = cartridge; }

    // Each drawn object at rest: its sprite and where it sits in the root's space.
    struct Piece {
        const engine::VectorSprite* sprite = nullptr;
        engine::Matrix4x4 toRoot;
        int order = 0;
        bool flipX = false;
    };
    [[nodiscard]] std::vector<Piece> RestPieces() const;

    // Where a box magazine sits when in: the index of its marker, or -1 for any other object.
    [[nodiscard]] int InsertedMarkerOf(int node) const { return nodes_[static_cast<std::size_t>(node)].insertedMarker; }

    // The parts the player works, where their colliders are at rest (magazines in), in the root's
    // space, with the colliders' sizes.
    using HandleKind = GunHandle;
    struct Handle {
        HandleKind kind = HandleKind::None;
        engine::Vector3 position;
        engine::Vector3 extent;
    };
    [[nodiscard]] std::vector<Handle> Handles() const;

private:
    void Build(engine::SceneObject& root) const;

    std::string name_;
    PoolType cartridge_ = PoolType::bulletM9;
    std::vector<Node> nodes_;  // the root first, then depth-first
    std::vector<std::unique_ptr<engine::VectorSprite>> sprites_;
    engine::Prefab prefab_;
    const engine::Prefab* cartridgePrefab_ = nullptr;
};
