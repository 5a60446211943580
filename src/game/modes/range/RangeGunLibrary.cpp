// Reading content/range/firstperson.json and building the first-person guns.
#include "game/modes/range/RangeGunLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteComposer.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"
#include "game/core/ShootingRangeAsset.h"
#include "game/guns/GunLibrary.h"
#include "game/guns/GunPictures.h"
#include "game/guns/TemplateReader.h"
#include "game/modes/range/PlayerMovement.h"
#include "game/modes/range/PlayerScope.h"
#include "game/modes/range/PlayerShootingRangeController.h"
#include "game/modes/range/ShootingRangeMode.h"

using engine::OrderedJson;

namespace {

constexpr float kPixelsPerUnit = 100.0f;  // as the gun templates' sprites are drawn
constexpr float kReticleSize = 0.45f;     // first-person units across: about 70 reference px
// The eyepiece: a round window in a dark square as large as the zoom view's, whose corners it covers.
constexpr engine::Vector2 kScopeSize{600.0f, 600.0f};

// Where a node of the template sits in the gun's root space.
engine::Vector3 RootPositionOf(const GunTemplate& gun, const GunTemplate::Node& node) {
    const std::vector<GunTemplate::Node>& nodes = gun.Nodes();
    // The walk goes from the node up to the root, putting each parent's matrix on the left. The
    // root's own placement is left out, since the loop stops at the node without a parent. A node
    // at (1, 0, 0) under an unturned one at (2, 1, 0) with scale 2 comes out at (4, 1, 0).
    engine::Matrix4x4 toRoot = engine::Matrix4x4::Identity();
    for (const GunTemplate::Node* at = &node; at->parent >= 0; at = &nodes[static_cast<std::size_t>(at->parent)]) {
        toRoot = engine::Matrix4x4::TRS(at->position, engine::Quaternion::Euler(at->euler), at->scale) * toRoot;
    }
    return toRoot.MultiplyPoint({0, 0, 0});
}

// A preset made for the simulator's gun, sized for the same gun seen smaller: what a template's
// particle "scale" does.
void ScaleParticles(engine::ParticleSystem& particles, float scale) {
    // Lengths and speeds shrink by the same factor while times stay as they are, so a puff keeps
    // its shape: at 0.5 a particle covers half the distance in the same time.
    particles.sizeMin *= scale;
    particles.sizeMax *= scale;
    particles.speedMin *= scale;
    particles.speedMax *= scale;
    particles.emitRadius *= scale;
    particles.gravity = particles.gravity * scale;
}

// The first node with this name that also carries particles; a node of the same name without them
// is passed over. Null means the gun gets no such effect.
const GunTemplate::Node* NodeNamed(const GunTemplate& gun, const std::string& name) {
    for (const GunTemplate::Node& node : gun.Nodes()) {
        if (node.name == name && node.particles) {
            return &node;
        }
    }
    return nullptr;
}

// An empty result comes with `error` filled in, beginning with the file's name, whether the file
// could not be opened or could not be parsed.
std::optional<OrderedJson> ReadJson(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    std::optional<OrderedJson> json = engine::ParseJson(text.str(), problem);
    if (!json) {
        error = file.string() + ": not valid JSON: " + problem;
    }
    return json;
}

// Reads one gun's values into `out`, stopping at the first bad one. Members read before it are
// already written by then, so on false the caller must drop `out`, as Load does with the whole
// entry.
bool ReadShooter(const OrderedJson& json, const std::string& path, TemplateReader& reader,
                 RangeGunLibrary::Shooter& out) {
    // The second list holds the members read below without a `contains` check; a member taken out
    // of it needs such a check. The others are optional and keep the Shooter's defaults.
    if (!reader.Object(
            json, path,
            {"fireType", "firerate", "scope", "length", "position", "rotation", "rest", "speed", "moveSpeed"},
            {"fireType", "firerate", "length", "position", "rotation"})) {
        return false;
    }
    const std::optional<std::string> fire = reader.String(json["fireType"], TemplateReader::Join(path, "fireType"));
    const std::optional<FireType> type = fire ? ParseFireType(*fire) : std::nullopt;
    if (!type || *type == FireType::None) {
        // The message quotes the text it read, so it is given only when there was a string to
        // quote.
        if (fire) {
            reader.Fail(TemplateReader::Join(path, "fireType"),
                        "expected \"Single\" or \"Auto\", found \"" + *fire + "\"");
        }
        return false;
    }
    out.fireType = *type;
    // Writes `into` only for a number above 0. For `length` this matters beyond looks: a length of
    // 0 would make the picture's scale 0, and the effects in Build divide by that scale.
    const auto positive = [&](const char* member, float& into) {
        const std::string at = TemplateReader::Join(path, member);
        const std::optional<float> v = reader.Number(json[member], at);
        if (v && *v <= 0.0f) {
            reader.Fail(at, "must be above 0");
            return false;
        }
        if (v) {
            into = *v;
        }
        return v.has_value();
    };
    if (!positive("firerate", out.firerate) || !positive("length", out.length)) {
        return false;
    }
    if (json.contains("scope")) {
        const std::optional<bool> scope = reader.Bool(json["scope"], TemplateReader::Join(path, "scope"));
        if (!scope) {
            return false;
        }
        out.hasScope = *scope;
    }
    const std::optional<engine::Vector3> position =
        reader.Vector(json["position"], TemplateReader::Join(path, "position"));
    const std::optional<engine::Vector3> rotation =
        reader.Rotation(json["rotation"], TemplateReader::Join(path, "rotation"));
    if (!position || !rotation) {
        return false;
    }
    out.position = *position;
    out.rotation = *rotation;
    if (json.contains("rest")) {
        const std::optional<engine::Vector3> rest = reader.Vector(json["rest"], TemplateReader::Join(path, "rest"));
        if (!rest) {
            return false;
        }
        // The depth is dropped so the root stays in the first-person plane; the aim point is
        // placed by undoing x and y alone.
        out.rest = {rest->x, rest->y, 0.0f};
    }
    // The value goes through a plain float because `positive` cannot fill an optional. An absent
    // member leaves the optional empty, and Build then keeps the mover's own speed.
    for (const auto& [member, into] : {std::pair{"speed", &out.speed}, std::pair{"moveSpeed", &out.moveSpeed}}) {
        if (json.contains(member)) {
            float value = 0.0f;
            if (!positive(member, value)) {
                return false;
            }
            *into = value;
        }
    }
    return true;
}

}  // namespace

// All or nothing: one bad gun fails the whole load, and the caller gets either a library or an
// error. For each gun it reads the values, draws the picture at rest, finds the effect places and
// has Build make the prefab; the tutorial picture comes last, once the entries are known.
RangeGunLibrary::LoadResult RangeGunLibrary::Load(const std::filesystem::path& contentFolder, const GunLibrary& guns,
                                                  const engine::SpriteLibrary& sprites) {
    LoadResult result;
    const std::filesystem::path file = contentFolder / kFile;
    const std::optional<OrderedJson> json = ReadJson(file, result.error);
    if (!json) {
        return result;
    }
    TemplateReader reader(file.string());
    if (!reader.Object(*json, "", {"guns"}, {"guns"}) || !json->at("guns").is_object()) {
        // The reader may have recorded its own, more exact problem already; this message covers
        // only a "guns" member that is not an object.
        if (!reader.Failed()) {
            reader.Fail("guns", "expected an object from gun model to its first-person values");
        }
        result.error = reader.Error();
        return result;
    }
    auto library = std::make_unique<RangeGunLibrary>();
    for (const auto& [name, values] : json->at("guns").items()) {
        const std::string path = TemplateReader::Join("guns", name);
        const std::optional<GunType> type = ParseGunType(name);
        if (!type) {
            reader.Fail(path, "no gun model is called \"" + name + "\"");
            break;
        }
        // The entry lives on the heap because Build's prefab keeps a pointer to it. Moving the
        // unique_ptr into the map later leaves that address unchanged.
        auto entry = std::make_unique<Entry>();
        // The values are checked before the template is looked up, so a mistake is reported even
        // for a gun that has no template yet.
        if (!ReadShooter(values, path, reader, entry->shooter)) {
            break;
        }
        const GunTemplate* gun = guns.Find(*type);
        if (gun == nullptr) {
            continue;  // drawn later: the range shows the gun but cannot take it out yet
        }
        std::string problem;
        entry->picture = GunPictures::AtRest(*gun, problem);
        if (!entry->picture) {
            reader.Fail(path, "the gun's template " + problem);
            break;
        }
        // Both pointers lead into the gun's template, and the prefab reads their particle setters
        // while building. The GunLibrary's templates must therefore outlive the use of these
        // prefabs.
        entry->flashNode = NodeNamed(*gun, "fxFire");
        entry->smokeNode = NodeNamed(*gun, "fxSmoke");
        if (entry->flashNode != nullptr) {
            entry->muzzle = RootPositionOf(*gun, *entry->flashNode);
        }
        entry->smoke = entry->smokeNode != nullptr ? RootPositionOf(*gun, *entry->smokeNode) : entry->muzzle;
        library->Build(*type, *entry, sprites);
        library->entries_[*type] = std::move(entry);
    }
    // A break in the loop ends here. The library built so far is dropped with the guns that were
    // read well.
    if (reader.Failed()) {
        result.error = reader.Error();
        return result;
    }
    const GunPictures* demo = guns.Pictures(GunType::M4A1);
    // Starts from the M4A1 and, if that has no carousel picture, goes through the entries in
    // GunType order until one has. The loop can also run out on a gun without one, hence the
    // second check below.
    for (auto it = library->entries_.begin(); (demo == nullptr || !demo->review) && it != library->entries_.end();
         ++it) {
        demo = guns.Pictures(it->first);
    }
    if (demo != nullptr && demo->review) {
        engine::SpriteComposer composer;
        engine::SpritePlacement mirrored;
        mirrored.mirror = true;
        composer.Add(*demo->review, mirrored);
        // The canvas keeps the original's size. A failed composition is not a load error: the
        // tutorial picture just stays null.
        engine::SpriteLoadResult composed = composer.Compose(demo->review->Size());
        if (composed.Ok()) {
            library->tutorialPicture_ = std::make_unique<engine::VectorSprite>(std::move(*composed.sprite));
        }
    }
    result.library = std::move(library);
    return result;
}

// Looks the two sprites up once and stores a builder that puts the gun together in a scene. The
// builder reads `entry` and the sprites through pointers, so the entry must stay at its address
// and the sprite library must outlive the prefab.
void RangeGunLibrary::Build(GunType type, Entry& entry, const engine::SpriteLibrary& sprites) {
    const engine::VectorSprite* reticle = sprites.Find("range/reticle");
    const engine::VectorSprite* eyepiece = sprites.Find("range/scope");
    Entry* e = &entry;
    entry.prefab = engine::Prefab(std::string("Gun_") + std::string(GunTypeName(type)), [e, reticle, eyepiece](
                                                                                            engine::SceneObject& root) {
        engine::Scene& scene = root.scene();
        root.SetName("Gun");
        const Shooter& values = e->shooter;
        root.transform().SetLocalPosition(values.rest);
        PlayerShootingRangeController& controller = root.AddComponent<PlayerShootingRangeController>();
        PlayerMovement& movement = root.AddComponent<PlayerMovement>();
        // Only values given in the file replace the component's own.
        if (values.speed) {
            movement.speed = *values.speed;
        }
        if (values.moveSpeed) {
            movement.moveSpeed = *values.moveSpeed;
        }
        controller.fireType = values.fireType;
        controller.firerate = values.firerate;
        controller.hasScope = values.hasScope;
        controller.playerMovement = movement;

        // The picture, turned into the range: its centre at `position`, `length` long.
        const engine::VectorSprite& picture = *e->picture;
        const engine::Rect bounds = picture.Bounds();
        // A picture 300 pixels wide is 3 units at 100 pixels per unit, so a length of 6 needs a
        // scale of 600 / 300 = 2. The floor of 1 keeps an empty picture from dividing by zero.
        const float scale = values.length * kPixelsPerUnit / std::max(bounds.width, 1.0f);
        const engine::Quaternion turn = engine::Quaternion::Euler(values.rotation);
        // The middle of the drawn area measured from the pivot, in units before scaling: bounds
        // from 0 to 300 with the pivot at 100 give x = 0.5.
        const engine::Vector3 centre{(bounds.x + bounds.width * 0.5f - picture.PivotPoint().x) / kPixelsPerUnit,
                                     (bounds.y + bounds.height * 0.5f - picture.PivotPoint().y) / kPixelsPerUnit, 0.0f};
        engine::SceneObject& view = scene.CreateObject("tfView", &root.transform());
        // An object is placed by its pivot, but `position` means the picture's centre. The
        // centre's offset is therefore scaled and turned as the view will be, then taken away.
        // With an offset of 0.5, scale 2 and no turn, the pivot goes 1 unit left of `position`.
        view.transform().SetLocalPosition(values.position - turn * (centre * scale));
        view.transform().SetLocalRotation(turn);
        view.transform().SetLocalScale(engine::Vector3::One() * scale);
        engine::SpriteRenderer& drawn = view.AddComponent<engine::SpriteRenderer>();
        drawn.sprite = &picture;
        drawn.sortingLayer = GunTemplate::kGunLayer;
        drawn.pixelsPerUnit = kPixelsPerUnit;
        controller.tfView = view.transform();

        // Flash and smoke at the template's places, sized for the gun as it is seen here: their
        // objects undo the view's scale so that the presets' world sizes can be scaled instead.
        const float worldScale = scale * ShootingRangeMode::kGunPlaneScale;
        // Makes one effect, or returns null when the template has no such node, which leaves the
        // controller's reference empty. `at` is in the template's root space, which is also the
        // picture's space before scaling, so it can serve as a local position under the view.
        const auto effect = [&](const char* name, const GunTemplate::Node* node,
                                engine::Vector3 at) -> engine::ParticleSystem* {
            if (node == nullptr) {
                return nullptr;
            }
            engine::SceneObject& object = scene.CreateObject(name, &view.transform());
            object.transform().SetLocalPosition(at);
            // Cancels the scale inherited from the view and the gun plane together: if those
            // multiply to 0.2, this is 5 and the product is 1. The particles are then sized by
            // ScaleParticles alone, not twice.
            object.transform().SetLocalScale(engine::Vector3::One() * (1.0f / worldScale));
            engine::ParticleSystem& particles = object.AddComponent<engine::ParticleSystem>();
            particles.sortingLayer = GunTemplate::kEffectsLayer;
            particles.loop = false;
            for (const auto& setter : node->particles->setters) {
                setter(particles, 1.0f);
            }
            // Has to follow the setters, since it multiplies the values they have put in.
            ScaleParticles(particles, worldScale);
            return &particles;
        };
        controller.fxFire = effect("fxFire", e->flashNode, e->muzzle);
        controller.fxSmoke = effect("fxSmoke", e->smokeNode, e->smoke);

        // The aim point on the line of sight while the root rests, and its reticle.
        engine::SceneObject& aim = scene.CreateObject("shootPoint", &root.transform());
        // The root rests at `rest`, so the opposite offset puts the aim point at the plane's
        // origin. The default rest of (0, -2.365) gives (0, 2.365), and the two add up to zero. As
        // a child it then moves with the root when the aim does.
        aim.transform().SetLocalPosition({-values.rest.x, -values.rest.y, 0.0f});
        controller.shootPoint = aim.transform();
        // Without the sprite the gun has no visible reticle, but the aim point exists and shots
        // still go through it.
        if (reticle != nullptr) {
            engine::SceneObject& mark = scene.CreateObject("imgReticle", &aim.transform());
            engine::SpriteRenderer& ring = mark.AddComponent<engine::SpriteRenderer>();
            ring.sprite = reticle;
            ring.sortingLayer = kReticleLayer;
            // Chosen so the ring is `kReticleSize` wide whatever the sprite's size: 90 pixels need
            // 90 / 0.45 = 200 pixels per unit.
            ring.pixelsPerUnit = reticle->Size().x / kReticleSize;
        }

        if (values.hasScope) {
            PlayerScope& scope = root.AddComponent<PlayerScope>();
            engine::SceneObject& overlay = scene.CreateObject("tfScope", &root.transform());
            overlay.AddComponent<engine::RectTransform>(
                engine::RectLayout{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {}, kScopeSize});
            // Under the gameplay screen's buttons and texts, over the world.
            overlay.AddComponent<engine::Panel>(engine::UiLayer::Screens, -1);
            engine::SceneObject& rim = scene.CreateObject("imgEyepiece", &overlay.transform());
            rim.AddComponent<engine::RectTransform>(
                engine::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kScopeSize});
            engine::Image& image = rim.AddComponent<engine::Image>();
            image.sprite = eyepiece;
            // The eyepiece covers a large part of the screen and must not catch presses meant for
            // other controls.
            image.raycastTarget = false;
            // With no eyepiece sprite the image is made clear, so no plain square hides the view.
            image.color = eyepiece != nullptr ? engine::Color::White() : engine::Color::Clear();
            scope.tfScope = overlay.transform();
        }
    });
}

// The prefab belongs to the library's entry, so the pointer is good only while the library lives.
// Null means the file did not name the gun or the gun had no template.
const engine::Prefab* RangeGunLibrary::Find(GunType type) const {
    const auto found = entries_.find(type);
    return found == entries_.end() ? nullptr : &found->second->prefab;
}

const RangeGunLibrary::Shooter* RangeGunLibrary::Values(GunType type) const {
    const auto found = entries_.find(type);
    return found == entries_.end() ? nullptr : &found->second->shooter;
}

// The prefab comes from this library, the pictures from `guns`, so a record can get a picture and
// icon while its prefab is null. The records hold plain pointers, and both libraries must outlive
// them. A gun without pictures keeps the picture and icon its record already had.
void RangeGunLibrary::Link(ShootingRangeAsset& range, const GunLibrary& guns) const {
    for (ShootingRangeContent& content : range.dataList) {
        content.gunPrefab.simulator = Find(content.gunType);
        if (const GunPictures* pictures = guns.Pictures(content.gunType)) {
            content.template_ = pictures->review.get();
            content.spriteIcon = pictures->icon.get();
        }
    }
}
