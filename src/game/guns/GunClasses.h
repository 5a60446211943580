// The gun classes a template may name, with the scene values each takes. A template names a
// class for its root (a controller) and for each moving part; every value it gives is checked
// against the class's table while loading, and references to other objects of the template are
// checked to exist and to carry what the field needs. Building a gun later cannot fail.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonRecord.h"
#include "engine/SceneObject.h"

class TemplateReader;

namespace engine {
class Prefab;
class VectorSprite;
}  // namespace engine

// What a field may ask of the template it is read from.
class TemplateScope {
public:
    virtual ~TemplateScope() = default;
    // The index of the object of that name, or -1.
    [[nodiscard]] virtual int FindObject(std::string_view name) const = 0;
    // A fresh, unattached instance of what that object carries (its part or controller, or its
    // particle system), for type checks; null when it carries nothing.
    [[nodiscard]] virtual std::unique_ptr<engine::Component> SampleComponent(int object) const = 0;
    [[nodiscard]] virtual bool HasParticles(int object) const = 0;
    // One of the template's named sprites, or null.
    [[nodiscard]] virtual const engine::VectorSprite* FindSprite(std::string_view name) const = 0;
};

// Sets one read value on a built component; `objects` are the built objects by index.
using FieldApplier = std::function<void(engine::Component&, const std::vector<engine::SceneObject*>& objects)>;

struct FieldRule {
    std::string name;
    bool required = false;
    // Checks the value and makes its applier; false after a fault reported to the reader.
    std::function<bool(const engine::OrderedJson& value, const std::string& path, TemplateReader& reader,
                       const TemplateScope& scope, FieldApplier& out)>
        read;
};

// What a class's own check sees: the object's values and the template's objects.
struct ClassCheck {
    const engine::OrderedJson& values;  // the members given for the class
    std::string path;                   // where they are
    int object = -1;                    // the object carrying the class
    // Local placement of an object of the template by index, and its parent (-1 for the root).
    std::function<engine::Vector3(int)> localPosition;
    std::function<engine::Vector3(int)> localEuler;
    std::function<int(int)> parentOf;
    const TemplateScope& scope;
};

// What a part is to the player, for the handling marks of the tutorial picture.
enum class GunHandle { None, Magazine, Slide, Selector, Trigger };

struct ClassRule {
    std::string name;
    GunHandle handle = GunHandle::None;
    // The value naming where the part sits when in (a box magazine's "tfEndPos"); empty if none.
    std::string insertedMarker;
    bool isController = false;  // goes on the root; otherwise on an object of the tree
    bool needsCollider = true;  // a part the player touches (not a controller or a mere picture)
    std::function<engine::Component&(engine::SceneObject&)> add;
    std::function<std::unique_ptr<engine::Component>()> make;
    std::vector<FieldRule> fields;
    // Checks across fields; false after a fault reported to the reader.
    std::function<bool(const ClassCheck&, TemplateReader&)> check;
    // Gets the template's cartridge, for the parts that spawn cartridges.
    std::function<void(engine::Component&, const engine::Prefab* cartridge)> cartridge;
};

class GunClasses {
public:
    // The class of that name, or null.
    [[nodiscard]] static const ClassRule* Find(std::string_view name);
    [[nodiscard]] static std::vector<std::string> Names();
};
