// Every gun template and cartridge of content/guns/, loaded and checked at start-up. A model's
// template is the file named after it in lower case (ak47.json for AK47); a decorated edition's
// file names its base and adds a palette and pattern layers. effects.json holds the particle
// presets and cartridges.json the eleven cartridges. The library links each catalogue record to
// its template and gives the pool catalogue its cartridge rows; it outlives every scene.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/VectorSprite.h"
#include "game/core/GunAsset.h"
#include "game/framework/PoolAsset.h"
#include "game/guns/GunPictures.h"
#include "game/guns/GunTemplate.h"

class GunLibrary {
public:
    struct LoadResult {
        std::unique_ptr<GunLibrary> library;
        std::string error;  // the first bad file: "FILE: JSON.PATH: problem"
        [[nodiscard]] bool Ok() const { return library != nullptr; }
    };

    static constexpr const char* kEffectsFile = "effects.json";
    static constexpr const char* kCartridgesFile = "cartridges.json";

    [[nodiscard]] static LoadResult Load(const std::filesystem::path& folder);

    // The folder's files once read: effects.json, cartridges.json and every model's template
    // (editions included) by the stem of its file name.
    struct Documents {
        engine::OrderedJson effects;
        engine::OrderedJson cartridges;
        std::map<std::string, engine::OrderedJson> models;
    };
    // The same checks on documents already read; messages name the files as if they were in
    // `folder`.
    [[nodiscard]] static LoadResult Read(Documents documents, const std::filesystem::path& folder);

    // The template of a model, or null when it has none yet.
    [[nodiscard]] const GunTemplate* Find(GunType type) const;
    [[nodiscard]] const engine::Prefab* Cartridge(PoolType type) const;
    // The catalogue pictures drawn from a model's template, or null when it has none.
    [[nodiscard]] const GunPictures* Pictures(GunType type) const;
    // Sets every catalogue record's template and pictures from the models that have one.
    void Link(GunAsset& guns) const;
    // The pool catalogue's rows: one cartridge template per kind.
    [[nodiscard]] std::vector<PoolData> PoolRows() const;

private:
    struct CartridgeEntry {
        const engine::VectorSprite* sprite = nullptr;
        int order = 0;
        engine::Prefab prefab;
    };

    ParticlePresets presets_;
    std::map<GunType, std::unique_ptr<GunTemplate>> templates_;
    std::map<GunType, GunPictures> pictures_;
    std::map<PoolType, CartridgeEntry> cartridges_;
    std::vector<std::unique_ptr<engine::VectorSprite>> sprites_;
};
