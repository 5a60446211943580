// Loading content/guns/.
#include "game/guns/GunLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "game/framework/ItemBullet.h"
#include "game/guns/TemplateReader.h"

using engine::OrderedJson;

namespace {

// Turns a folder of JSON documents into one library of gun templates, catalogue pictures and
// cartridge prefabs, or into an error text and no library. Load finds and parses the files, then
// hands them to Read, which builds in a fixed order: particle presets, cartridges, base models,
// and last the editions, each merged over a copy of its base. A fault at any stage ends the load.
// Link and PoolRows then give out plain pointers to what the library owns, so it must outlive
// whatever they fill.
std::optional<OrderedJson> ReadDocument(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    std::optional<OrderedJson> json = engine::ParseJson(text.str(), parseError);
    if (!json) {
        error = file.string() + ": " + parseError;
    }
    return json;
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Finds the object named `name` in a template's tree of objects.
OrderedJson* FindObject(OrderedJson& objects, const std::string& name) {
    // This search runs on a document the edition merge has not checked, so a member of the wrong
    // shape is passed over here and no fault is reported.
    if (!objects.is_array()) {
        return nullptr;
    }
    for (OrderedJson& object : objects) {
        if (!object.is_object()) {
            continue;
        }
        // The search goes depth first and an object is tested before its children, so with
        // duplicate names the first one in document order is returned.
        if (const auto found = object.find("name"); found != object.end() && *found == name) {
            return &object;
        }
        if (const auto children = object.find("children"); children != object.end()) {
            if (OrderedJson* inner = FindObject(*children, name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// An edition's document laid over its base's: the base's shapes, the edition's palette, and the
// pattern layers added on top of the named objects' own layers.
bool MergeEdition(const OrderedJson& edition, OrderedJson& base, TemplateReader& reader,
                  const OrderedJson& namedSprites) {
    (void)namedSprites;
    if (const auto palette = edition.find("palette"); palette != edition.end()) {
        if (!palette->is_object()) {
            reader.Fail("palette", "expected an object of colours");
            return false;
        }
        // The subscript adds a null "palette" when the base has none; the test below turns that
        // into an empty object before slots are written.
        OrderedJson& slots = base["palette"];
        if (!slots.is_object()) {
            slots = OrderedJson::object();
        }
        for (const auto& [slot, colour] : palette->items()) {
            slots[slot] = colour;
        }
        // A sprite's own slots must give way too, or an edition could not recolour them.
        std::function<void(OrderedJson&)> recolour = [&](OrderedJson& node) {
            if (node.is_object()) {
                // A node counts as a sprite with its own colours only when it has both a palette
                // object and layers.
                if (const auto own = node.find("palette"); own != node.end() && own->is_object() &&
                                                           node.contains("layers")) {
                    for (const auto& [slot, colour] : palette->items()) {
                        // Only slots the sprite already defines are overwritten. If the edition
                        // gives "a" and "b" and the sprite has only "b", then "b" changes and no
                        // "a" is added to it.
                        if (own->contains(slot)) {
                            (*own)[slot] = colour;
                        }
                    }
                }
                // The walk goes on through each member, a sprite's own included, so child objects
                // and their inline sprites are reached at any depth.
                for (auto& [key, value] : node.items()) {
                    recolour(value);
                }
            } else if (node.is_array()) {
                for (OrderedJson& value : node) {
                    recolour(value);
                }
            }
        };
        recolour(base["objects"]);
        if (base.contains("sprites")) {
            recolour(base["sprites"]);
        }
    }
    if (const auto patterns = edition.find("patterns"); patterns != edition.end()) {
        if (!patterns->is_object()) {
            reader.Fail("patterns", "expected an object from object name to a list of layers");
            return false;
        }
        for (const auto& [name, layers] : patterns->items()) {
            const std::string at = TemplateReader::Join("patterns", name);
            OrderedJson* object = FindObject(base["objects"], name);
            if (object == nullptr) {
                reader.Fail(at, "the base has no object named \"" + name + "\"");
                return false;
            }
            OrderedJson* sprite = nullptr;
            // The sprite may be written inline or be the name of an entry in the base's "sprites".
            // In the second case the layers go into that shared entry, so they show on each object
            // that names it. The contains test keeps the subscripts from adding empty members.
            if (const auto own = object->find("sprite"); own != object->end()) {
                if (own->is_object()) {
                    sprite = &*own;
                } else if (own->is_string() && base.contains("sprites") && base["sprites"].contains(own->get<std::string>())) {
                    sprite = &base["sprites"][own->get<std::string>()];
                }
            }
            // The tests depend on their order: the null test must come before the pointer is used,
            // and contains before the subscript, which would add a missing "layers".
            if (sprite == nullptr || !sprite->contains("layers") || !(*sprite)["layers"].is_array()) {
                reader.Fail(at, "the base's object \"" + name + "\" has no sprite to add a pattern to");
                return false;
            }
            if (!layers.is_array()) {
                reader.Fail(at, "expected a list of layers");
                return false;
            }
            for (const OrderedJson& layer : layers) {
                (*sprite)["layers"].push_back(layer);
            }
        }
    }
    return true;
}

}  // namespace

// Only reading, parsing and file names are dealt with here; what the documents say is checked by
// Read. The first file that fails ends the load.
GunLibrary::LoadResult GunLibrary::Load(const std::filesystem::path& folder) {
    LoadResult result;
    std::string error;
    Documents read;
    std::optional<OrderedJson> effects = ReadDocument(folder / kEffectsFile, error);
    if (!effects) {
        result.error = error;
        return result;
    }
    read.effects = std::move(*effects);
    std::optional<OrderedJson> cartridges = ReadDocument(folder / kCartridgesFile, error);
    if (!cartridges) {
        result.error = error;
        return result;
    }
    read.cartridges = std::move(*cartridges);
    // The models' templates, editions included.
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so the loop is skipped and the test after it reports the fault.
    std::error_code listError;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listError)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".json" && file != kEffectsFile && file != kCartridgesFile) {
            files.push_back(entry.path());
        }
    }
    if (listError) {
        result.error = folder.string() + ": cannot be listed (" + listError.message() + ")";
        return result;
    }
    // Directory order is unspecified; sorting makes the same file be reported first on each run
    // when several are bad.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::optional<OrderedJson> json = ReadDocument(file, error);
        if (!json) {
            result.error = error;
            return result;
        }
        const std::string stem = file.stem().string();
        // The stem "ak47" becomes "AK47", which must name a model. The second test turns away a
        // stem that raising leaves unchanged, such as "AK47" itself.
        if (!ParseGunType(Upper(stem)) || Upper(stem) == stem) {
            result.error = file.string() + ": (top): the file must be named after a gun model in lower case";
            return result;
        }
        read.models[stem] = std::move(*json);
    }
    return Read(std::move(read), folder);
}

// The documents are taken by value because model templates are moved out of them below; the
// references are just short names for its members.
GunLibrary::LoadResult GunLibrary::Read(Documents read, const std::filesystem::path& folder) {
    LoadResult result;
    // The library is built on the side and put in the result only at the end, so each early return
    // leaves Ok() false and drops the half-built one.
    auto library = std::make_unique<GunLibrary>();
    const OrderedJson& effects = read.effects;
    const OrderedJson& cartridges = read.cartridges;
    std::map<std::string, OrderedJson>& documents = read.models;

    // The particle presets first: templates start from them.
    {
        TemplateReader reader((folder / kEffectsFile).string());
        if (!library->presets_.Read(effects, reader)) {
            result.error = reader.Error();
            return result;
        }
    }

    {
        TemplateReader reader((folder / kCartridgesFile).string());
        if (!cartridges.is_object()) {
            reader.Fail("", "expected an object from cartridge name to cartridge");
        } else {
            // Two passes compare the names both ways: the first finds names that are no cartridge,
            // the second finds cartridges not given. Past the Failed test, the subscript by name
            // in the loop below finds its entry.
            for (const auto& [name, value] : cartridges.items()) {
                if (std::find(kPoolTypeNames.begin(), kPoolTypeNames.end(), name) == kPoolTypeNames.end()) {
                    reader.Fail(name, "unknown cartridge");
                }
            }
            for (const std::string_view name : kPoolTypeNames) {
                if (!cartridges.contains(std::string(name))) {
                    reader.Fail(std::string(name), "missing");
                }
            }
        }
        if (reader.Failed()) {
            result.error = reader.Error();
            return result;
        }
        for (int i = 0; i < kPoolTypeCount; ++i) {
            // The index serves as both enum value and position in kPoolTypeNames, so the two must
            // keep the same order.
            const auto type = static_cast<PoolType>(i);
            const std::string name(kPoolTypeNames[static_cast<std::size_t>(i)]);
            const OrderedJson& entry = cartridges[name];
            if (!reader.Object(entry, name, {"sprite", "order"}, {"sprite"})) {
                result.error = reader.Error();
                return result;
            }
            engine::SpriteLoadResult sprite =
                engine::VectorSprite::FromJson(entry["sprite"], reader.File(), TemplateReader::Join(name, "sprite"));
            if (!sprite.Ok()) {
                result.error = sprite.error;
                return result;
            }
            // An entry without "order" is drawn at order 0.
            int order = 0;
            if (entry.contains("order")) {
                const std::optional<int> v = reader.Integer(entry["order"], TemplateReader::Join(name, "order"));
                if (!v) {
                    result.error = reader.Error();
                    return result;
                }
                order = *v;
            }
            // Each sprite has its own allocation, so growth of the vector moves only the owning
            // pointers and the raw ones kept in the entries and prefabs stay valid.
            library->sprites_.push_back(std::make_unique<engine::VectorSprite>(std::move(*sprite.sprite)));
            CartridgeEntry& cartridge = library->cartridges_[type];
            cartridge.sprite = library->sprites_.back().get();
            cartridge.order = order;
            const engine::VectorSprite* drawn = cartridge.sprite;
            // The lambda is kept by the prefab and may run after this loop has ended, so it
            // captures the sprite pointer and the order by value, not the locals by reference.
            cartridge.prefab = engine::Prefab(name, [drawn, order](engine::SceneObject& root) {
                root.AddComponent<ItemBullet>();
                engine::SpriteRenderer& renderer = root.AddComponent<engine::SpriteRenderer>();
                renderer.sprite = drawn;
                renderer.sortingLayer = GunTemplate::kGunLayer;
                renderer.orderInLayer = order;
            });
        }
    }

    // The models, bases before the editions that build on them.
    // Bases first, so that a fault of a base is told in its own file; a base an edition builds on
    // is read from a copy, the others are handed over whole.
    std::vector<std::string> order;
    // The stems that some edition names as its base. Their documents must stay whole in the map
    // until the editions have been merged.
    std::set<std::string> built;
    for (const auto& [stem, json] : documents) {
        if (json.is_object() && json.contains("base")) {
            // A "base" that is not a string is passed over here; the reader reports it when the
            // edition's turn comes.
            if (json["base"].is_string()) {
                built.insert(json["base"].get<std::string>());
            }
        } else {
            order.push_back(stem);
        }
    }
    // Editions follow in a second pass, so a base that is rejected ends the load before any
    // edition is merged over it.
    for (const auto& [stem, json] : documents) {
        if (json.is_object() && json.contains("base")) {
            order.push_back(stem);
        }
    }
    for (const std::string& stem : order) {
        const OrderedJson& json = documents.at(stem);
        const std::string file = (folder / (stem + ".json")).string();
        OrderedJson document;
        if (json.is_object() && json.contains("base")) {
            TemplateReader reader(file);
            if (!reader.Object(json, "", {"base", "palette", "patterns"}, {"base"})) {
                result.error = reader.Error();
                return result;
            }
            const std::optional<std::string> base = reader.String(json["base"], "base");
            if (!base) {
                result.error = reader.Error();
                return result;
            }
            const auto found = documents.find(*base);
            // A base may not have a base itself, so editions do not chain, and one that names
            // itself is turned away by the same test.
            if (found == documents.end() || found->second.contains("base")) {
                reader.Fail("base", "\"" + *base + "\" is no base model's template in this folder");
                result.error = reader.Error();
                return result;
            }
            // The merge changes its target, so it works on a copy; several editions can then share
            // one base without seeing each other's colours or patterns.
            document = found->second;
            if (!MergeEdition(json, document, reader, OrderedJson())) {
                result.error = reader.Error();
                return result;
            }
        } else if (built.count(stem) != 0) {
            document = json;
        } else {
            // The reference json names this same entry, so it must not be read after the move.
            document = std::move(documents.at(stem));
        }
        GunTemplate::LoadResult loaded = GunTemplate::Read(std::move(document), file, stem, library->presets_);
        if (!loaded.Ok()) {
            result.error = loaded.error;
            return result;
        }
        // The template keeps a pointer into the cartridge map. Map nodes do not move, and the
        // library stays at its heap address when its owning pointer is moved into the result.
        loaded.gun->SetCartridgePrefab(&library->cartridges_.at(loaded.gun->Cartridge()).prefab);
        std::string pictureError;
        GunPictures pictures = GunPictures::Draw(*loaded.gun, pictureError);
        // Draw makes the tutorial picture last and returns early when the review picture or the
        // icon fails, so this one test covers all three.
        if (!pictures.tutorial) {
            result.error = file + ": (pictures): " + pictureError;
            return result;
        }
        // The optional is read without a test because Load has already matched each stem to a
        // model; a direct caller of Read must pass such stems too.
        const GunType type = *ParseGunType(Upper(stem));
        library->pictures_[type] = std::move(pictures);
        library->templates_[type] = std::move(loaded.gun);
    }
    result.library = std::move(library);
    return result;
}

const GunTemplate* GunLibrary::Find(GunType type) const {
    const auto found = templates_.find(type);
    return found == templates_.end() ? nullptr : found->second.get();
}

// The pointer refers to the library's own entry and is valid only while the library lives.
const engine::Prefab* GunLibrary::Cartridge(PoolType type) const {
    const auto found = cartridges_.find(type);
    return found == cartridges_.end() ? nullptr : &found->second.prefab;
}

const GunPictures* GunLibrary::Pictures(GunType type) const {
    const auto found = pictures_.find(type);
    return found == pictures_.end() ? nullptr : &found->second;
}

// Records whose model has no template or pictures keep the values they had. The review picture
// fills both review fields, so the two share one sprite.
void GunLibrary::Link(GunAsset& guns) const {
    for (GunData& data : guns.dataList) {
        if (const GunTemplate* gun = Find(data.gunType)) {
            data.gunPrefab.simulator = &gun->Prefab();
        }
        if (const GunPictures* pictures = Pictures(data.gunType)) {
            data.spriteReview = pictures->review.get();
            data.spriteReviewUnlock = pictures->review.get();
            data.spriteIcon = pictures->icon.get();
            data.spriteTutorial = pictures->tutorial.get();
        }
    }
}

// The map is sorted by key, so the rows come out in the order of the PoolType values; each points
// at the library's prefab and does not own it.
std::vector<PoolData> GunLibrary::PoolRows() const {
    std::vector<PoolData> rows;
    for (const auto& [type, cartridge] : cartridges_) {
        rows.push_back({type, &cartridge.prefab});
    }
    return rows;
}
