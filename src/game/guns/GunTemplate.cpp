// Reading a gun template and building guns from it.
#include "game/guns/GunTemplate.h"

#include <cmath>
#include <set>

#include "engine/BoxCollider.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "game/guns/TemplateReader.h"

using engine::OrderedJson;

namespace {

// Colliders and renderers share this one factor, so a touch box taken from a sprite covers just
// what is drawn: a sprite 250 by 80 units becomes 2.5 by 0.8 world units in both. Changing it for
// one of them alone would pull the two apart.
constexpr float kPixelsPerUnit = 100.0f;   // sprite units to a world unit
constexpr float kColliderDepth = 1.0f;     // world units a collider reaches toward the camera

// Gives a sprite the template's palette under its own: the template's slots, then the sprite's.
void AddPalette(OrderedJson& sprite, const OrderedJson& palette) {
    // An empty or malformed palette leaves the sprite as it was. A sprite given by name is a
    // string here and is passed over too; the named sprite it refers to gets its palette in
    // GunTemplate::Read.
    if (!sprite.is_object() || !palette.is_object() || palette.empty()) {
        return;
    }
    // Works on a copy, because the template's palette is used again for the next sprite. The
    // sprite's own slots are written last and so win: a template with a red and b blue, and a
    // sprite with b green, give a red and b green.
    OrderedJson slots = palette;
    if (const auto own = sprite.find("palette"); own != sprite.end() && own->is_object()) {
        for (const auto& [slot, colour] : own->items()) {
            slots[slot] = colour;
        }
    }
    sprite["palette"] = std::move(slots);
}

// Every inline sprite of a tree of objects gets the template's palette.
void AddPaletteToObjects(OrderedJson& objects, const OrderedJson& palette) {
    // Malformed input is skipped here without a fault. This pass runs before the objects are
    // checked, and Loader::ReadNode reports the same mistake later with its path.
    if (!objects.is_array()) {
        return;
    }
    for (OrderedJson& object : objects) {
        if (!object.is_object()) {
            continue;
        }
        if (const auto sprite = object.find("sprite"); sprite != object.end() && sprite->is_object()) {
            AddPalette(*sprite, palette);
        }
        // Children may nest to any depth, so the same palette goes down through every level by
        // recursion.
        if (const auto children = object.find("children"); children != object.end()) {
            AddPaletteToObjects(*children, palette);
        }
    }
}

// Every member a particle set-up may have, each applied to the system with the node's scale.
using Setter = std::function<void(engine::ParticleSystem&, float)>;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Particles

bool ParticlePresets::ReadSetters(const OrderedJson& json, const std::string& path, TemplateReader& reader,
                                  std::vector<std::unique_ptr<engine::VectorSprite>>& sprites, Preset& out,
                                  bool allowPreset) {
    // One list serves both presets and an object's particles block. That is why "preset" and
    // "scale" stand in it although presets refuse them: they get the more helpful message below.
    // Each name here needs a branch in the loop; a name without one would be accepted and then
    // have no effect.
    static const std::initializer_list<std::string_view> kMembers = {
        "preset", "scale",    "duration", "loop",  "rate",     "bursts",   "max",   "lifetime", "speed",
        "direction", "spread", "radius",  "size",  "rotation", "spin",     "colors", "sizeOverLife",
        "colorStart", "colorEnd", "gravity", "drag", "space", "shape",    "sprite", "order", "flat"};
    if (!reader.Object(json, path, kMembers)) {
        return false;
    }
    // Refusing these two keeps presets one level deep, so there are no chains or cycles to
    // resolve, and a scale is given only where a preset is used.
    if (!allowPreset && (json.contains("preset") || json.contains("scale"))) {
        reader.Fail(TemplateReader::Join(path, json.contains("preset") ? "preset" : "scale"),
                    "a preset cannot name another preset or a scale");
        return false;
    }
    // Each value is checked once and captured by value in a small function, which can then run for
    // every gun built, long after the JSON is gone. The functions keep the file's order, and the
    // first fault ends the reading.
    for (const auto& [member, value] : json.items()) {
        const std::string at = TemplateReader::Join(path, member);
        Setter setter;
        // ReadParticles handles both of these itself once the object's other members have been
        // read, so they yield no setter.
        if (member == "preset" || member == "scale") {
            continue;
        }
        if (member == "duration" || member == "rate" || member == "spread" || member == "radius" ||
            member == "drag") {
            const std::optional<float> v = reader.Number(value, at);
            if (!v) {
                return false;
            }
            if (*v < 0) {
                reader.Fail(at, "must not be negative");
                return false;
            }
            const float x = *v;
            if (member == "duration") {
                setter = [x](engine::ParticleSystem& p, float) { p.duration = x; };
            } else if (member == "rate") {
                setter = [x](engine::ParticleSystem& p, float) { p.rateOverTime = x; };
            } else if (member == "spread") {
                setter = [x](engine::ParticleSystem& p, float) { p.spreadAngle = x; };
            } else if (member == "radius") {
                // Lengths follow the node's scale, while times, angles, rates and drag do not. A
                // radius of 0.05 at scale 2 becomes 0.1, and the spread stays the same angle, so
                // the effect grows without changing its form.
                setter = [x](engine::ParticleSystem& p, float s) { p.emitRadius = x * s; };
            } else {
                setter = [x](engine::ParticleSystem& p, float) { p.drag = x; };
            }
        } else if (member == "loop" || member == "flat") {
            const std::optional<bool> v = reader.Bool(value, at);
            if (!v) {
                return false;
            }
            const bool b = *v;
            setter = member == "loop" ? Setter([b](engine::ParticleSystem& p, float) { p.loop = b; })
                                      : Setter([b](engine::ParticleSystem& p, float) { p.flat = b; });
        } else if (member == "max" || member == "order") {
            const std::optional<int> v = reader.Integer(value, at);
            if (!v) {
                return false;
            }
            // Both ends are allowed: 1 and 4096 pass, 0 and 4097 fail. "order" shares this branch
            // but has no limits, so a negative order is fine.
            if (member == "max" && (*v < 1 || *v > 4096)) {
                reader.Fail(at, "must be from 1 to 4096");
                return false;
            }
            const int n = *v;
            setter = member == "max" ? Setter([n](engine::ParticleSystem& p, float) { p.maxParticles = n; })
                                     : Setter([n](engine::ParticleSystem& p, float) { p.orderInLayer = n; });
        } else if (member == "bursts") {
            if (!value.is_array()) {
                reader.Fail(at, "expected a list of [time, count]");
                return false;
            }
            std::vector<engine::ParticleSystem::Burst> bursts;
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string item = TemplateReader::Index(at, i);
                if (!value[i].is_array() || value[i].size() != 2) {
                    reader.Fail(item, "expected [time, count]");
                    return false;
                }
                const std::optional<float> time = reader.Number(value[i][0], TemplateReader::Index(item, 0));
                // The count is read only when the time was good, so one bad burst reports its
                // first fault and no second one on top of it.
                const std::optional<int> count = time ? reader.Integer(value[i][1], TemplateReader::Index(item, 1))
                                                      : std::nullopt;
                if (!count) {
                    return false;
                }
                if (*time < 0 || *count < 1) {
                    reader.Fail(item, "a burst needs a time of 0 or more and a count of 1 or more");
                    return false;
                }
                bursts.push_back({*time, *count});
            }
            setter = [bursts](engine::ParticleSystem& p, float) { p.bursts = bursts; };
        } else if (member == "lifetime" || member == "speed" || member == "size" || member == "rotation" ||
                   member == "spin" || member == "sizeOverLife") {
            // "sizeOverLife" is kept away from Range because its two numbers are a start and an
            // end, not a minimum and a maximum: a particle may well shrink, as with [1, 0].
            const std::optional<std::pair<float, float>> r =
                member == "sizeOverLife" ? std::nullopt : reader.Range(value, at);
            if (member == "sizeOverLife") {
                const std::optional<engine::Vector3> v = reader.Vector(value, at);
                // The vector reader may take a list of another length, so the length is checked
                // here too. A fault is added only when the vector itself was read; otherwise the
                // reader already holds one.
                if (!v || value.size() != 2) {
                    if (v) {
                        reader.Fail(at, "expected [start, end]");
                    }
                    return false;
                }
                const float a = v->x;
                const float b = v->y;
                setter = [a, b](engine::ParticleSystem& p, float) {
                    p.sizeStart = a;
                    p.sizeEnd = b;
                };
            } else {
                if (!r) {
                    return false;
                }
                // Plain names rather than a structured binding: not every compiler captures those.
                const float lo = r->first;
                const float hi = r->second;
                if (member == "lifetime") {
                    // A particle that lives for no time has no span over which to fade or change
                    // size, so the lower end has to be above 0.
                    if (lo <= 0) {
                        reader.Fail(at, "must be above 0");
                        return false;
                    }
                    setter = [lo, hi](engine::ParticleSystem& p, float) {
                        p.lifetimeMin = lo;
                        p.lifetimeMax = hi;
                    };
                } else if (member == "speed") {
                    setter = [lo, hi](engine::ParticleSystem& p, float s) {
                        p.speedMin = lo * s;
                        p.speedMax = hi * s;
                    };
                } else if (member == "size") {
                    setter = [lo, hi](engine::ParticleSystem& p, float s) {
                        p.sizeMin = lo * s;
                        p.sizeMax = hi * s;
                    };
                } else if (member == "rotation") {
                    setter = [lo, hi](engine::ParticleSystem& p, float) {
                        p.rotationMin = lo;
                        p.rotationMax = hi;
                    };
                } else {
                    setter = [lo, hi](engine::ParticleSystem& p, float) {
                        p.spinMin = lo;
                        p.spinMax = hi;
                    };
                }
            }
        } else if (member == "direction" || member == "gravity") {
            const std::optional<engine::Vector3> v = reader.Vector(value, at);
            if (!v) {
                return false;
            }
            const engine::Vector3 d = *v;
            // Gravity is scaled along with speed and size, so a particle's whole path grows in
            // proportion. The direction only says which way to go and is left alone.
            setter = member == "direction"
                         ? Setter([d](engine::ParticleSystem& p, float) { p.direction = d; })
                         : Setter([d](engine::ParticleSystem& p, float s) { p.gravity = d * s; });
        } else if (member == "colors") {
            if (!value.is_array() || value.empty()) {
                reader.Fail(at, "expected a list of one or more colours");
                return false;
            }
            std::vector<engine::Color> colours;
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::optional<engine::Color> c = reader.Colour(value[i], TemplateReader::Index(at, i));
                if (!c) {
                    return false;
                }
                colours.push_back(*c);
            }
            // A single colour also empties the list. Setters of a preset run first, so without
            // this a preset with three colours would keep its list under an object that asks for
            // just one. The front colour exists because an empty list was refused above.
            setter = [colours](engine::ParticleSystem& p, float) {
                p.startColor = colours.front();
                p.startColors = colours.size() > 1 ? colours : std::vector<engine::Color>{};
            };
        } else if (member == "colorStart" || member == "colorEnd") {
            const std::optional<engine::Color> c = reader.Colour(value, at);
            if (!c) {
                return false;
            }
            const engine::Color colour = *c;
            setter = member == "colorStart"
                         ? Setter([colour](engine::ParticleSystem& p, float) { p.colorStart = colour; })
                         : Setter([colour](engine::ParticleSystem& p, float) { p.colorEnd = colour; });
        } else if (member == "space" || member == "shape") {
            const std::optional<std::string> text = reader.String(value, at);
            if (!text) {
                return false;
            }
            if (member == "space") {
                if (*text != "local" && *text != "world") {
                    reader.Fail(at, "expected \"local\" or \"world\", found \"" + *text + "\"");
                    return false;
                }
                const auto space = *text == "local" ? engine::ParticleSystem::Space::Local
                                                    : engine::ParticleSystem::Space::World;
                setter = [space](engine::ParticleSystem& p, float) { p.simulationSpace = space; };
            } else {
                if (*text != "circle" && *text != "quad" && *text != "sprite") {
                    reader.Fail(at, "expected \"circle\", \"quad\" or \"sprite\", found \"" + *text + "\"");
                    return false;
                }
                const auto shape = *text == "circle" ? engine::ParticleSystem::Shape::Circle
                                   : *text == "quad" ? engine::ParticleSystem::Shape::Quad
                                                     : engine::ParticleSystem::Shape::Sprite;
                setter = [shape](engine::ParticleSystem& p, float) { p.shape = shape; };
            }
        } else if (member == "sprite") {
            engine::SpriteLoadResult loaded = engine::VectorSprite::FromJson(value, reader.File(), at);
            if (!loaded.Ok()) {
                reader.FailWith(loaded.error);
                return false;
            }
            // The setter keeps a bare pointer, so the sprite is moved to the heap and owned by the
            // caller's list. The list may grow and move its owners without moving the sprites, but
            // it has to outlive every particle system the setter touches.
            sprites.push_back(std::make_unique<engine::VectorSprite>(std::move(*loaded.sprite)));
            const engine::VectorSprite* sprite = sprites.back().get();
            setter = [sprite](engine::ParticleSystem& p, float) { p.sprite = sprite; };
        }
        // Empty only when a member matched no branch above.
        if (setter) {
            out.setters.push_back(std::move(setter));
        }
    }
    // Checked after the loop because the two members may come in either order. Only this object's
    // own members count: an object that sets the sprite shape itself must also bring its sprite,
    // even if its preset has one.
    if (json.contains("shape") && json["shape"] == "sprite" && !json.contains("sprite")) {
        reader.Fail(TemplateReader::Join(path, "sprite"), "missing for the sprite shape");
        return false;
    }
    return true;
}

// Reads the presets in file order and stops at the first fault, keeping those read before it. The
// preset's name serves as the path in error messages, and the sprites go into this object's own
// list.
bool ParticlePresets::Read(const OrderedJson& json, TemplateReader& reader) {
    if (!json.is_object()) {
        reader.Fail("", "expected an object of particle presets");
        return false;
    }
    for (const auto& [name, value] : json.items()) {
        Preset preset;
        if (!ReadSetters(value, name, reader, sprites_, preset, false)) {
            return false;
        }
        presets_.emplace_back(name, std::move(preset));
    }
    return true;
}

// The pointer leads into the list of presets, so it holds only until another preset is added.
// Loader copies what it finds at once and keeps no pointer.
const ParticlePresets::Preset* ParticlePresets::Find(std::string_view name) const {
    for (const auto& [key, preset] : presets_) {
        if (key == name) {
            return &preset;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

// Turns the JSON tree into the flat node list in two passes. ReadNamedSprites comes first, since
// objects refer to those sprites by name; ReadNode then adds the objects and notes each part's
// values as pending; ReadValues works through the pending ones when every name is known. It holds
// references to the template's lists and pointers into the JSON, so it must not outlive the Read
// call that makes it.
class Loader final : public TemplateScope {
public:
    Loader(TemplateReader& reader, std::vector<GunTemplate::Node>& nodes, const ParticlePresets& presets,
           std::vector<std::unique_ptr<engine::VectorSprite>>& sprites)
        : reader_(reader), nodes_(nodes), presets_(presets), sprites_(sprites) {}

    // An object's index in the node list is its identity from here on: fields, markers and parents
    // all use it. "Gun" finds the root at 0, and an unknown name gives -1. During the first pass
    // only the objects read so far can be found, which is why references wait for ReadValues.
    [[nodiscard]] int FindObject(std::string_view name) const override {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Makes a fresh component that belongs to the caller and is attached to no object; null when
    // the object has no class. The index must come from a successful FindObject, as -1 would turn
    // into a huge index in the cast.
    [[nodiscard]] std::unique_ptr<engine::Component> SampleComponent(int object) const override {
        const GunTemplate::Node& node = nodes_[static_cast<std::size_t>(object)];
        return node.cls != nullptr ? node.cls->make() : nullptr;
    }

    [[nodiscard]] bool HasParticles(int object) const override {
        return nodes_[static_cast<std::size_t>(object)].particles.has_value();
    }

    [[nodiscard]] const engine::VectorSprite* FindSprite(std::string_view name) const override {
        for (std::size_t i = 0; i < namedNames_.size(); ++i) {
            if (namedNames_[i] == name) {
                return named_[i];
            }
        }
        return nullptr;
    }

    // First pass: the tree, placements, sprites, colliders, particles and class names.
    bool ReadNode(const OrderedJson& json, const std::string& path, int parent) {
        // "name" is listed as required, so the lookup below can rely on it; reading an absent
        // member of a const JSON object is not allowed.
        if (!reader_.Object(json, path,
                            {"name", "position", "rotation", "scale", "active", "sprite", "order", "flipX", "collider",
                             "part", "particles", "children"},
                            {"name"})) {
            return false;
        }
        GunTemplate::Node node;
        node.parent = parent;
        const std::optional<std::string> name = reader_.String(json["name"], TemplateReader::Join(path, "name"));
        if (!name) {
            return false;
        }
        // Names have to be unique because references between objects are by name alone. "Gun" is
        // reserved for the root, which stands for the object the gun is built into.
        if (name->empty() || *name == "Gun" || FindObject(*name) >= 0) {
            reader_.Fail(TemplateReader::Join(path, "name"),
                         name->empty() ? "must not be empty" : "\"" + *name + "\" is taken: names are unique");
            return false;
        }
        node.name = *name;
        if (!ReadPlacement(json, path, node)) {
            return false;
        }
        if (const auto sprite = json.find("sprite"); sprite != json.end()) {
            if (!ReadSprite(*sprite, TemplateReader::Join(path, "sprite"), node)) {
                return false;
            }
        }
        if (const auto order = json.find("order"); order != json.end()) {
            const std::optional<int> v = reader_.Integer(*order, TemplateReader::Join(path, "order"));
            if (!v) {
                return false;
            }
            node.order = *v;
        }
        // The sprite and this flag are read before the collider on purpose, whatever their order
        // in the file: a "sprite" collider is worked out from both, and a flip read later would
        // leave it on the wrong side of the pivot.
        if (const auto flip = json.find("flipX"); flip != json.end()) {
            const std::optional<bool> v = reader_.Bool(*flip, TemplateReader::Join(path, "flipX"));
            if (!v) {
                return false;
            }
            node.flipX = *v;
        }
        if (const auto collider = json.find("collider"); collider != json.end()) {
            if (!ReadCollider(*collider, TemplateReader::Join(path, "collider"), node)) {
                return false;
            }
        }
        if (const auto particles = json.find("particles"); particles != json.end()) {
            if (!ReadParticles(*particles, TemplateReader::Join(path, "particles"), node)) {
                return false;
            }
        }
        if (const auto part = json.find("part"); part != json.end()) {
            const std::string partPath = TemplateReader::Join(path, "part");
            node.cls = ReadClass(*part, partPath, false);
            if (node.cls == nullptr) {
                return false;
            }
            // Relies on the collider having been read already. Only classes that ask for a
            // collider are held to this.
            if (!node.collider && node.cls->needsCollider) {
                reader_.Fail(TemplateReader::Join(path, "collider"), "missing: a part needs a collider to be touched");
                return false;
            }
            // The node is not in the list yet, but the present size is the index it takes on the
            // next line. The values themselves are left in the JSON, since they may name objects
            // that come later in the file.
            pending_.push_back({static_cast<int>(nodes_.size()), &*part, partPath});
        }
        // Added before its children, so a parent's index is always lower than its children's.
        // Build, Handles and RestPieces depend on this: each goes through the list once and finds
        // the parent done. The children get the index and not a reference, because the list may
        // move as they are added.
        nodes_.push_back(std::move(node));
        const int self = static_cast<int>(nodes_.size()) - 1;
        if (const auto children = json.find("children"); children != json.end()) {
            const std::string childrenPath = TemplateReader::Join(path, "children");
            if (!children->is_array()) {
                reader_.Fail(childrenPath, "expected a list of objects");
                return false;
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                if (!ReadNode((*children)[i], TemplateReader::Index(childrenPath, i), self)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The controller or part class named by "class", or null after a fault.
    const ClassRule* ReadClass(const OrderedJson& json, const std::string& path, bool controller) {
        if (!json.is_object() || !json.contains("class")) {
            reader_.Fail(TemplateReader::Join(path, "class"), "missing");
            return nullptr;
        }
        const std::optional<std::string> name = reader_.String(json["class"], TemplateReader::Join(path, "class"));
        if (!name) {
            return nullptr;
        }
        const ClassRule* rule = GunClasses::Find(*name);
        if (rule == nullptr) {
            reader_.Fail(TemplateReader::Join(path, "class"), "unknown class \"" + *name + "\"");
            return nullptr;
        }
        // Controllers and parts share one table of classes, so a name can be known and still be in
        // the wrong place. The caller says which kind it wants, and the message tells the
        // template's author which kind was found.
        if (rule->isController != controller) {
            reader_.Fail(TemplateReader::Join(path, "class"),
                         "\"" + *name + (controller ? "\" is a part, not a controller" : "\" is a controller, not a part"));
            return nullptr;
        }
        return rule;
    }

    void AddPending(int node, const OrderedJson* json, std::string path) {
        pending_.push_back({node, json, std::move(path)});
    }

    // Second pass, once every object is known: the classes' values and references.
    bool ReadValues() {
        for (const Pending& pending : pending_) {
            // This reference stays good through the loop because the node list no longer grows in
            // the second pass.
            GunTemplate::Node& node = nodes_[static_cast<std::size_t>(pending.node)];
            const OrderedJson& values = *pending.json;
            for (const auto& [member, value] : values.items()) {
                if (member == "class") {
                    continue;
                }
                const FieldRule* field = FindField(*node.cls, member);
                if (field == nullptr) {
                    reader_.Fail(TemplateReader::Join(pending.path, member),
                                 "unknown member of " + node.cls->name);
                    return false;
                }
                FieldApplier applier;
                // The loader passes itself as the scope, so a field that refers to an object or
                // sprite can look it up. What comes back is not a value but an applier, which
                // Build runs on each new component.
                if (!field->read(value, TemplateReader::Join(pending.path, member), reader_, *this, applier)) {
                    return false;
                }
                node.fields.push_back(std::move(applier));
                // The marker is kept as an index as well as a field, because Handles needs its
                // place without building a gun. The value was accepted by the field's own reader
                // just above.
                if (member == node.cls->insertedMarker) {
                    node.insertedMarker = FindObject(value.get<std::string>());
                }
            }
            for (const FieldRule& field : node.cls->fields) {
                if (field.required && !values.contains(field.name)) {
                    reader_.Fail(TemplateReader::Join(pending.path, field.name), "missing");
                    return false;
                }
            }
            // Rules that span several members or objects belong here, after the single fields have
            // passed. Positions, angles and parents are handed over by object index, and positions
            // and angles are relative to the parent, as in the template.
            if (node.cls->check) {
                const ClassCheck check{values,
                                       pending.path,
                                       pending.node,
                                       [this](int i) { return nodes_[static_cast<std::size_t>(i)].position; },
                                       [this](int i) { return nodes_[static_cast<std::size_t>(i)].euler; },
                                       [this](int i) { return nodes_[static_cast<std::size_t>(i)].parent; },
                                       *this};
                if (!node.cls->check(check, reader_)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    // The JSON pointer leads into the document that GunTemplate::Read holds, so that document must
    // not change between the two passes.
    struct Pending {
        int node;
        const OrderedJson* json;
        std::string path;
    };

    static const FieldRule* FindField(const ClassRule& rule, std::string_view name) {
        for (const FieldRule& field : rule.fields) {
            if (field.name == name) {
                return &field;
            }
        }
        return nullptr;
    }

    bool ReadPlacement(const OrderedJson& json, const std::string& path, GunTemplate::Node& node) {
        // Each member is optional; one that is absent leaves the node's default in place.
        if (const auto position = json.find("position"); position != json.end()) {
            const std::optional<engine::Vector3> v = reader_.Vector(*position, TemplateReader::Join(path, "position"));
            if (!v) {
                return false;
            }
            node.position = *v;
        }
        if (const auto rotation = json.find("rotation"); rotation != json.end()) {
            const std::optional<engine::Vector3> v = reader_.Rotation(*rotation, TemplateReader::Join(path, "rotation"));
            if (!v) {
                return false;
            }
            node.euler = *v;
        }
        if (const auto scale = json.find("scale"); scale != json.end()) {
            const std::optional<engine::Vector3> v = reader_.Scale(*scale, TemplateReader::Join(path, "scale"));
            if (!v) {
                return false;
            }
            // A zero on one axis would flatten the object and, through the parent's transform,
            // everything below it.
            if (v->x == 0 || v->y == 0 || v->z == 0) {
                reader_.Fail(TemplateReader::Join(path, "scale"), "must not be 0");
                return false;
            }
            node.scale = *v;
        }
        if (const auto active = json.find("active"); active != json.end()) {
            const std::optional<bool> v = reader_.Bool(*active, TemplateReader::Join(path, "active"));
            if (!v) {
                return false;
            }
            node.active = *v;
        }
        return true;
    }

    bool ReadSprite(const OrderedJson& json, const std::string& path, GunTemplate::Node& node) {
        // A text names one of the template's shared sprites, and several objects may then point to
        // the same one. Anything else is read as an inline sprite of this object's own. Both kinds
        // are owned by the template's list, so the node needs only a bare pointer.
        if (json.is_string()) {
            const std::string name = json.get<std::string>();
            for (std::size_t i = 0; i < namedNames_.size(); ++i) {
                if (namedNames_[i] == name) {
                    node.sprite = named_[i];
                    return true;
                }
            }
            reader_.Fail(path, "no sprite named \"" + name + "\" in the template's sprites");
            return false;
        }
        engine::SpriteLoadResult loaded = engine::VectorSprite::FromJson(json, reader_.File(), path);
        if (!loaded.Ok()) {
            reader_.FailWith(loaded.error);
            return false;
        }
        sprites_.push_back(std::make_unique<engine::VectorSprite>(std::move(*loaded.sprite)));
        node.sprite = sprites_.back().get();
        return true;
    }

public:
    // The template's named sprites, read before the tree.
    bool ReadNamedSprites(const OrderedJson& json, const std::string& path) {
        if (!json.is_object()) {
            reader_.Fail(path, "expected an object of sprites");
            return false;
        }
        for (const auto& [name, sprite] : json.items()) {
            const std::string at = TemplateReader::Join(path, name);
            engine::SpriteLoadResult loaded = engine::VectorSprite::FromJson(sprite, reader_.File(), at);
            if (!loaded.Ok()) {
                reader_.FailWith(loaded.error);
                return false;
            }
            sprites_.push_back(std::make_unique<engine::VectorSprite>(std::move(*loaded.sprite)));
            named_.push_back(sprites_.back().get());
            namedNames_.push_back(name);
        }
        return true;
    }

private:
    bool ReadCollider(const OrderedJson& json, const std::string& path, GunTemplate::Node& node) {
        if (json.is_string() && json.get<std::string>() == "sprite") {
            if (node.sprite == nullptr) {
                reader_.Fail(path, "\"sprite\" needs the object's sprite");
                return false;
            }
            const engine::Vector2 size = node.sprite->Size() / kPixelsPerUnit;
            const engine::Vector2 pivot = node.sprite->PivotPoint() / kPixelsPerUnit;
            // The box is placed relative to the pivot, and a flip mirrors it about that point. For
            // a sprite 200 by 100 with its pivot at 50, 20, the size is 2 by 1 and the pivot 0.5,
            // 0.2: the left edge is at -0.5 and the centre at 0.5, 0.3. Flipped, the left edge is
            // at -1.5 and the centre at -0.5, 0.3.
            const float left = node.flipX ? pivot.x - size.x : -pivot.x;
            node.collider = std::pair{engine::Vector3{left + size.x * 0.5f, -pivot.y + size.y * 0.5f, 0},
                                      engine::Vector3{size.x, size.y, kColliderDepth}};
            return true;
        }
        if (!reader_.Object(json, path, {"center", "size"}, {"center", "size"})) {
            return false;
        }
        const std::optional<engine::Vector3> center = reader_.Vector(json["center"], TemplateReader::Join(path, "center"));
        const std::optional<engine::Vector3> size =
            center ? reader_.Vector(json["size"], TemplateReader::Join(path, "size"), kColliderDepth) : std::nullopt;
        if (!size) {
            return false;
        }
        if (size->x <= 0 || size->y <= 0 || size->z <= 0) {
            reader_.Fail(TemplateReader::Join(path, "size"), "every side must be above 0");
            return false;
        }
        node.collider = std::pair{*center, *size};
        return true;
    }

    bool ReadParticles(const OrderedJson& json, const std::string& path, GunTemplate::Node& node) {
        ParticlePresets::Preset own;
        // The object's own members are read first but kept apart, because they have to be applied
        // after the preset's.
        if (!ParticlePresets::ReadSetters(json, path, reader_, sprites_, own, true)) {
            return false;
        }
        ParticlePresets::Preset merged;
        if (const auto preset = json.find("preset"); preset != json.end()) {
            const std::string at = TemplateReader::Join(path, "preset");
            const std::optional<std::string> name = reader_.String(*preset, at);
            if (!name) {
                return false;
            }
            const ParticlePresets::Preset* found = presets_.Find(*name);
            if (found == nullptr) {
                reader_.Fail(at, "unknown particle preset \"" + *name + "\"");
                return false;
            }
            // A copy, so that adding the object's members does not alter the preset for others.
            // The copied setters may still point to sprites owned by the presets, so the presets
            // must outlive the templates read with them.
            merged = *found;
        }
        float scale = 1.0f;
        if (const auto s = json.find("scale"); s != json.end()) {
            const std::optional<float> v = reader_.Number(*s, TemplateReader::Join(path, "scale"));
            if (!v) {
                return false;
            }
            if (*v <= 0) {
                reader_.Fail(TemplateReader::Join(path, "scale"), "must be above 0");
                return false;
            }
            scale = *v;
        }
        // Appended after the preset's setters, so the object wins where both set the same member:
        // with a preset rate of 20 and an own rate of 5, the system is first given 20 and then 5.
        for (auto& setter : own.setters) {
            merged.setters.push_back(std::move(setter));
        }
        // The scale is bound into the set-up here, so building needs no more than the setters.
        ParticlePresets::Preset bound;
        // The scale covers the preset's values and the object's own alike. A preset size from 0.1
        // to 0.2 with scale 2 gives 0.2 to 0.4. The wrapper ignores the scale it is called with,
        // so the 1 that Build passes has no effect.
        for (auto& setter : merged.setters) {
            bound.setters.push_back([setter = std::move(setter), scale](engine::ParticleSystem& p, float) {
                setter(p, scale);
            });
        }
        node.particles = std::move(bound);
        return true;
    }

    TemplateReader& reader_;
    std::vector<GunTemplate::Node>& nodes_;
    const ParticlePresets& presets_;
    std::vector<std::unique_ptr<engine::VectorSprite>>& sprites_;
    // Same index, same sprite: the pointer here and the name in the next list must be added
    // together.
    std::vector<const engine::VectorSprite*> named_;
    std::vector<std::string> namedNames_;
    std::vector<Pending> pending_;
};

}  // namespace

// Checks and loads a whole template, or returns the first stage's fault and no gun. The order
// matters: palettes are merged into the JSON, then come named sprites, objects, the controller's
// class and at last the classes' values. The JSON is taken by value because it is altered here and
// because the loader keeps pointers into it until the end.
GunTemplate::LoadResult GunTemplate::Read(OrderedJson json, const std::string& file, const std::string& name,
                                          const ParticlePresets& presets) {
    TemplateReader reader(file);
    auto gun = std::unique_ptr<GunTemplate>(new GunTemplate());
    gun->name_ = name;
    LoadResult result;
    if (!reader.Object(json, "", {"controller", "cartridge", "palette", "sprites", "objects"},
                       {"controller", "cartridge", "objects"})) {
        result.error = reader.Error();
        return result;
    }
    // Asks first, because reading an absent member of a JSON object that can be changed would add
    // it.
    const OrderedJson palette = json.contains("palette") ? json["palette"] : OrderedJson::object();
    if (!palette.is_object()) {
        reader.Fail("palette", "expected an object of colours");
        result.error = reader.Error();
        return result;
    }
    // Changes the JSON, so it has to be finished before the loader takes pointers to parts in it.
    AddPaletteToObjects(json["objects"], palette);
    if (const auto named = json.find("sprites"); named != json.end() && named->is_object()) {
        for (auto& [spriteName, sprite] : named->items()) {
            AddPalette(sprite, palette);
        }
    }
    const std::optional<std::string> cartridge = reader.String(json["cartridge"], "cartridge");
    if (cartridge) {
        bool known = false;
        for (int i = 0; i < kPoolTypeCount; ++i) {
            if (kPoolTypeNames[static_cast<std::size_t>(i)] == *cartridge) {
                // The position in the table of names is taken as the enum's value, so names and
                // enum must keep the same order.
                gun->cartridge_ = static_cast<PoolType>(i);
                known = true;
            }
        }
        if (!known) {
            reader.Fail("cartridge", "unknown cartridge \"" + *cartridge + "\"");
        }
    }

    // The root is node 0, before any object is read. Top-level objects can thus name 0 as their
    // parent, and the name "Gun" is already taken. It has no placement of its own, since the gun
    // stands wherever it is built.
    GunTemplate::Node root;
    root.name = "Gun";
    gun->nodes_.push_back(root);
    Loader loader(reader, gun->nodes_, presets, gun->sprites_);
    if (!reader.Failed() && json.contains("sprites")) {
        loader.ReadNamedSprites(json["sprites"], "sprites");
    }
    // The loader's return values are not looked at here: a failed step has left its fault with the
    // reader, and each later stage runs only while there is none.
    if (!reader.Failed()) {
        if (!json["objects"].is_array()) {
            reader.Fail("objects", "expected a list of objects");
        } else {
            for (std::size_t i = 0; i < json["objects"].size() && !reader.Failed(); ++i) {
                loader.ReadNode(json["objects"][i], TemplateReader::Index("objects", i), 0);
            }
        }
    }
    if (!reader.Failed()) {
        // Read after the objects, so the controller's values are also the last in the second pass
        // and may refer to any object.
        gun->nodes_[0].cls = loader.ReadClass(json["controller"], "controller", true);
        if (gun->nodes_[0].cls != nullptr) {
            loader.AddPending(0, &json["controller"], "controller");
        }
    }
    if (!reader.Failed()) {
        loader.ReadValues();
    }
    if (reader.Failed()) {
        result.error = reader.Error();
        return result;
    }
    // The prefab keeps a bare pointer to the template. Handing over the unique_ptr below does not
    // move the template itself, so the pointer stays right, but the prefab may only be used while
    // the template lives.
    const GunTemplate* self = gun.get();
    gun->prefab_ = engine::Prefab("Gun", [self](engine::SceneObject& object) { self->Build(object); });
    result.gun = std::move(gun);
    return result;
}

// Works in separate passes: all objects, then their components, then the fields, then the inactive
// flags. A field may refer to any object in the gun, also one later in the list, so nothing is
// wired up until everything exists.
void GunTemplate::Build(engine::SceneObject& root) const {
    engine::Scene& scene = root.scene();
    std::vector<engine::SceneObject*> objects(nodes_.size(), nullptr);
    objects[0] = &root;
    // Starts at 1 because the root is the caller's object, whose own placement is left untouched.
    // The parent has been made by the time its child asks for it, thanks to the order of the list.
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        engine::SceneObject& object =
            scene.CreateObject(node.name, &objects[static_cast<std::size_t>(node.parent)]->transform());
        engine::Transform& tf = object.transform();
        tf.SetLocalPosition(node.position);
        tf.SetLocalEulerAngles(node.euler);
        tf.SetLocalScale(node.scale);
        objects[i] = &object;
    }
    std::vector<engine::Component*> components(nodes_.size(), nullptr);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        engine::SceneObject& object = *objects[i];
        if (node.sprite != nullptr) {
            engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
            renderer.sprite = node.sprite;
            renderer.sortingLayer = kGunLayer;
            renderer.orderInLayer = node.order;
            renderer.flipX = node.flipX;
            renderer.pixelsPerUnit = kPixelsPerUnit;
        }
        if (node.collider) {
            object.AddComponent<engine::BoxCollider>(node.collider->first, node.collider->second);
        }
        if (node.particles) {
            engine::ParticleSystem& particles = object.AddComponent<engine::ParticleSystem>();
            particles.sortingLayer = kEffectsLayer;
            // A gun's effects play once unless told otherwise. Set before the setters run, so that
            // "loop": true in a preset or object still takes effect.
            particles.loop = false;
            for (const auto& setter : node.particles->setters) {
                setter(particles, 1.0f);
            }
        }
        if (node.cls != nullptr) {
            components[i] = &node.cls->add(object);
        }
    }
    // Object references were stored as indices and are resolved here against this gun's own
    // objects, so two guns from one template never share a part.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        if (components[i] == nullptr) {
            continue;
        }
        for (const FieldApplier& field : node.fields) {
            field(*components[i], objects);
        }
        // Only some classes take a cartridge. It is given after the template's fields, so it has
        // the last word.
        if (node.cls->cartridge) {
            node.cls->cartridge(*components[i], cartridgePrefab_);
        }
    }
    // Switched off last, so that every component is added and filled while its object is still
    // active. The root is left out: whether the gun as a whole is active is up to the caller.
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        if (!nodes_[i].active) {
            objects[i]->SetActive(false);
        }
    }
}

// Works out from the template alone, without a scene, where each part that can be handled sits in
// the gun's own space. One pass gathers the transforms, and a second reads them, because a marker
// may come later in the list than the part that names it.
std::vector<GunTemplate::Handle> GunTemplate::Handles() const {
    std::vector<engine::Matrix4x4> toRoot(nodes_.size());
    std::vector<Handle> handles;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        const engine::Matrix4x4 local =
            engine::Matrix4x4::TRS(node.position, engine::Quaternion::Euler(node.euler), node.scale);
        toRoot[i] = i == 0 ? engine::Matrix4x4::Identity() : toRoot[static_cast<std::size_t>(node.parent)] * local;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        if (node.cls == nullptr || node.cls->handle == GunHandle::None || !node.collider) {
            continue;
        }
        engine::Vector3 centre = toRoot[i].MultiplyPoint(node.collider->first);
        // A part with a marker is reported where it sits when inserted, not where the template
        // draws it. Only the shift is applied: with the part at 1, 0, the marker at 3, 2 and the
        // collider's centre at 1.5, 0.5, the handle is at 3.5, 2.5.
        if (node.insertedMarker >= 0) {
            centre = centre + toRoot[static_cast<std::size_t>(node.insertedMarker)].MultiplyPoint({0, 0, 0}) -
                     toRoot[i].MultiplyPoint({0, 0, 0});
        }
        const engine::Vector3 size = node.collider->second;
        // The length of a transformed unit vector gives the scale gathered from all parents: a
        // part at 0.5 inside an object at 2 gives 1. Rotation does not change that length.
        const float scale = toRoot[i].MultiplyVector({1, 0, 0}).Length();
        handles.push_back({node.cls->handle, centre, size * scale});
    }
    return handles;
}

// Lists the sprites as a freshly built gun would show them, in tree order and not in drawing
// order; each piece carries its own order for the caller to sort by. The pieces point to sprites
// the template owns, so they must not be kept longer than the template.
std::vector<GunTemplate::Piece> GunTemplate::RestPieces() const {
    std::vector<engine::Matrix4x4> toRoot(nodes_.size());
    std::vector<bool> shown(nodes_.size(), true);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        const engine::Matrix4x4 local =
            engine::Matrix4x4::TRS(node.position, engine::Quaternion::Euler(node.euler), node.scale);
        if (i == 0) {
            toRoot[i] = engine::Matrix4x4::Identity();
        } else {
            const auto parent = static_cast<std::size_t>(node.parent);
            toRoot[i] = toRoot[parent] * local;
            // An inactive object hides everything below it, as in the scene, even children that
            // are marked active. Its transform is still worked out, so the list stays complete for
            // the nodes that follow.
            shown[i] = shown[parent] && node.active;
        }
        if (node.sprite != nullptr && shown[i]) {
            pieces.push_back({node.sprite, toRoot[i], node.order, node.flipX});
        }
    }
    return pieces;
}
