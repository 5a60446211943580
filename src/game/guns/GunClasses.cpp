// The table of gun classes and their scene values.
#include "game/guns/GunClasses.h"

#include <cmath>
#include <map>
#include <type_traits>

#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "game/guns/TemplateReader.h"
#include "game/guns/controllers/AWMController.h"
#include "game/guns/controllers/Ak47Controller.h"
#include "game/guns/controllers/AnacondaController.h"
#include "game/guns/controllers/BarrettM99Controller.h"
#include "game/guns/controllers/DEController.h"
#include "game/guns/controllers/M2Controller.h"
#include "game/guns/controllers/M9Controller.h"
#include "game/guns/controllers/M4Controller.h"
#include "game/guns/controllers/Mp5Controller.h"
#include "game/guns/controllers/ScarlController.h"
#include "game/guns/controllers/UmpController.h"
#include "game/guns/controllers/UziController.h"
#include "game/guns/controllers/VectorController.h"
#include "game/guns/controllers/Xm8Controller.h"
#include "game/guns/parts/AWMReloadPart.h"
#include "game/guns/parts/AWMTrigger.h"
#include "game/guns/parts/AnacondaBackTrigger.h"
#include "game/guns/parts/AnacondaBulletMag.h"
#include "game/guns/parts/AnacondaMagazine.h"
#include "game/guns/parts/DEBackTrigger.h"
#include "game/guns/parts/DELock.h"
#include "game/guns/parts/DEMagazine.h"
#include "game/guns/parts/DEReloadPart.h"
#include "game/guns/parts/DETrigger.h"
#include "game/guns/parts/M2Magazine.h"
#include "game/guns/parts/M2ReloadPart.h"
#include "game/guns/parts/M9Lock.h"
#include "game/guns/parts/M9Magazine.h"
#include "game/guns/parts/M9ReloadPart.h"
#include "game/guns/parts/M9Trigger.h"
#include "game/guns/parts/UmpLock.h"
#include "game/guns/parts/UziLock.h"
#include "game/guns/parts/UziMagazine.h"
#include "game/guns/parts/UziReloadPart.h"
#include "game/guns/parts/UziTrigger.h"

namespace {

using engine::OrderedJson;

// The cast is to a reference, so a component of another class throws std::bad_cast instead of
// yielding null. C may be a base of the real class, which is how rules for GunBase or PullTrigger
// members serve every class derived from them.
template <typename C>
C& As(engine::Component& component) {
    return dynamic_cast<C&>(component);
}

// Shows the two stages that all the field rules here share. The read function checks the
// template's value and, if it is good, fills `out` with an applier; the applier later writes the
// value into a component. It captures the parsed value, not the JSON, so one read can serve many
// components. The `false` in the rule marks the field as optional.
template <typename C>
FieldRule Float(const char* name, float C::*member) {
    return {name, false,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader, const TemplateScope&,
                     FieldApplier& out) {
                const std::optional<float> number = reader.Number(value, path);
                if (!number) {
                    return false;
                }
                // The second argument is the list of created objects, which only the reference
                // rules need.
                out = [member, v = *number](engine::Component& c, const auto&) { As<C>(c).*member = v; };
                return true;
            }};
}

// A float that must be above zero (durations, speeds).
template <typename C>
FieldRule Positive(const char* name, float C::*member) {
    FieldRule rule = Float(name, member);
    // The capture copies Float's reader before the assignment replaces it. The new reader
    // therefore calls the old one and not itself.
    rule.read = [inner = rule.read](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                                    const TemplateScope& scope, FieldApplier& out) {
        if (!inner(value, path, reader, scope, out)) {
            return false;
        }
        // Runs only after the inner reader has accepted a number, so the conversion can't meet
        // another JSON type. Zero is refused along with negatives: 0 fails, 0.01 passes. By this
        // point `out` is already filled, so the caller must go by the return value and not by
        // whether an applier is present.
        if (value.get<double>() <= 0) {
            reader.Fail(path, "must be above 0");
            return false;
        }
        return true;
    };
    return rule;
}

template <typename C>
FieldRule Fire(const char* name, FireType C::*member) {
    return {name, false,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader, const TemplateScope&,
                     FieldApplier& out) {
                const std::optional<std::string> text = reader.String(value, path);
                const std::optional<FireType> type = text ? ParseFireType(*text) : std::nullopt;
                if (!type) {
                    // Fail is called here only for a string that names no fire type; when there
                    // was no string at all, this rule adds no fault of its own. Matching is exact,
                    // so "auto" is refused where "Auto" is accepted.
                    if (text) {
                        reader.Fail(path, "expected \"None\", \"Single\" or \"Auto\", found \"" + *text + "\"");
                    }
                    return false;
                }
                out = [member, v = *type](engine::Component& c, const auto&) { As<C>(c).*member = v; };
                return true;
            }};
}

template <typename C>
FieldRule Bool(const char* name, bool C::*member) {
    return {name, false,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader, const TemplateScope&,
                     FieldApplier& out) {
                const std::optional<bool> flag = reader.Bool(value, path);
                if (!flag) {
                    return false;
                }
                out = [member, v = *flag](engine::Component& c, const auto&) { As<C>(c).*member = v; };
                return true;
            }};
}

// One of the template's named sprites.
template <typename C>
FieldRule SpriteRef(const char* name, const engine::VectorSprite* C::*member, bool required) {
    // Whether the field must be present is the caller's choice here, unlike in the number rules,
    // which are optional throughout.
    return {name, required,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                     const TemplateScope& scope, FieldApplier& out) {
                const std::optional<std::string> text = reader.String(value, path);
                const engine::VectorSprite* sprite = text ? scope.FindSprite(*text) : nullptr;
                if (sprite == nullptr) {
                    if (text) {
                        reader.Fail(path, "no sprite named \"" + *text + "\" in the template's sprites");
                    }
                    return false;
                }
                // The applier and then the component keep a bare pointer to the sprite found in
                // the scope. Neither owns it, so the template's sprites must outlive both.
                out = [member, sprite](engine::Component& c, const auto&) { As<C>(c).*member = sprite; };
                return true;
            }};
}

// The object of that name, or -1 after a fault.
int ObjectNamed(const OrderedJson& value, const std::string& path, TemplateReader& reader,
                const TemplateScope& scope) {
    // Both failures, a value that is no string and a name that matches nothing, come back as -1.
    // Callers just return false on it and don't report a second fault.
    const std::optional<std::string> name = reader.String(value, path);
    if (!name) {
        return -1;
    }
    const int index = scope.FindObject(*name);
    if (index < 0) {
        reader.Fail(path, "no object named \"" + *name + "\" in the template");
    }
    return index;
}

template <typename C>
FieldRule TransformRef(const char* name, engine::Ref<engine::Transform> C::*member, bool required) {
    return {name, required,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                     const TemplateScope& scope, FieldApplier& out) {
                const int index = ObjectNamed(value, path, reader, scope);
                if (index < 0) {
                    return false;
                }
                // What is kept is an index, not a pointer, because one applier may serve many
                // copies of the template. Index 3 picks objects[3] of whichever copy is being
                // filled, so the list passed in must have the same order as the scope's object
                // indices. The index is not range-checked here.
                out = [member, index](engine::Component& c, const std::vector<engine::SceneObject*>& objects) {
                    As<C>(c).*member = objects[static_cast<std::size_t>(index)]->transform();
                };
                return true;
            }};
}

// Whether the object carries an X, or the fault that it does not.
template <typename X>
bool Carries(int index, const std::string& path, TemplateReader& reader, const TemplateScope& scope,
             const char* what) {
    bool ok = false;
    // Particles are asked for through the scope, while any other type is tested on a sample
    // component. The dynamic_cast accepts classes derived from X, so a field that wants a general
    // gun part takes any concrete part. A null sample casts to null and counts as not carrying it.
    // The sample is destroyed when this branch ends.
    if constexpr (std::is_same_v<X, engine::ParticleSystem>) {
        ok = scope.HasParticles(index);
    } else {
        const std::unique_ptr<engine::Component> sample = scope.SampleComponent(index);
        ok = dynamic_cast<X*>(sample.get()) != nullptr;
    }
    if (!ok) {
        reader.Fail(path, std::string("that object carries no ") + what);
    }
    return ok;
}

template <typename C, typename X>
FieldRule ComponentRef(const char* name, engine::Ref<X> C::*member, bool required, const char* what) {
    return {name, required,
            [member, what](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                           const TemplateScope& scope, FieldApplier& out) {
                const int index = ObjectNamed(value, path, reader, scope);
                // The index test must come first: it keeps -1 from reaching the scope's lookups in
                // Carries.
                if (index < 0 || !Carries<X>(index, path, reader, scope, what)) {
                    return false;
                }
                out = [member, index](engine::Component& c, const std::vector<engine::SceneObject*>& objects) {
                    // Looked up when the applier runs, so the target object must have its
                    // components by then, even if it comes later in the template than the object
                    // being filled.
                    As<C>(c).*member = objects[static_cast<std::size_t>(index)]->GetComponent<X>();
                };
                return true;
            }};
}

// Reads a list of object names into references, keeping the template's order. Repeated names stay
// repeated and an empty list is accepted; `required` only asks that the field be there.
template <typename C, typename X>
FieldRule ComponentList(const char* name, std::vector<engine::Ref<X>> C::*member, bool required, const char* what) {
    return {name, required,
            [member, what](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                           const TemplateScope& scope, FieldApplier& out) {
                if (!value.is_array()) {
                    reader.Fail(path, "expected a list of object names");
                    return false;
                }
                std::vector<int> indices;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    // Each item gets its own path, so a fault points at the bad entry and not at
                    // the whole list.
                    const std::string itemPath = TemplateReader::Index(path, i);
                    const int index = ObjectNamed(value[i], itemPath, reader, scope);
                    if (index < 0 || !Carries<X>(index, itemPath, reader, scope, what)) {
                        // One bad item refuses the whole field, and `out` is left unset, so a
                        // partly read list is never applied.
                        return false;
                    }
                    indices.push_back(index);
                }
                out = [member, indices](engine::Component& c, const std::vector<engine::SceneObject*>& objects) {
                    auto& list = As<C>(c).*member;
                    // The template's list replaces whatever the member held, so applying it twice
                    // doesn't double the entries.
                    list.clear();
                    for (const int index : indices) {
                        list.emplace_back(objects[static_cast<std::size_t>(index)]->GetComponent<X>());
                    }
                };
                return true;
            }};
}

// The base that every other rule builder here starts from. It fixes C inside two factories: `add`
// attaches a new C to an object and returns a reference to it, while `make` returns a
// free-standing one owned by the caller. Handle, check, cartridge and the other members keep
// ClassRule's defaults until the builder sets them.
template <typename C>
ClassRule Class(const char* name, bool isController, std::vector<FieldRule> fields) {
    ClassRule rule;
    rule.name = name;
    rule.isController = isController;
    rule.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<C>(); };
    rule.make = [] { return std::make_unique<C>(); };
    rule.fields = std::move(fields);
    return rule;
}

// The string a member names, or empty.
std::string NamedIn(const OrderedJson& values, const char* member) {
    // A missing member and one that isn't a string both give an empty name, so the result alone
    // can't tell them apart.
    const auto found = values.find(member);
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The values every controller takes, and those of its own kind.
template <typename C>
ClassRule Controller(const char* name, std::vector<FieldRule> own) {
    // The field builders take their class from the member pointer, not from the controller.
    // &GunBase::gunBody makes a rule that casts to GunBase, so the same list works for every
    // controller that derives from these bases.
    std::vector<FieldRule> fields = {
        TransformRef("gunBody", &GunBase::gunBody, true),
        TransformRef("tfScale", &GunBase::tfScale, true),
        Float("offsetScale", &GunBase::offsetScale),
        ComponentList("gunElementList", &PartsController::gunElementList, true, "gun part"),
        Positive("hitchTime", &PartsController::hitchTime),
        Positive("rehitchTime", &PartsController::rehitchTime),
        ComponentRef("fxFire", &PartsController::fxFire, false, "particles"),
        ComponentRef("fxSmoke", &PartsController::fxSmoke, false, "particles"),
    };
    // The controller's own fields follow the shared ones. `own` was taken by value, so its rules
    // can be moved out.
    for (FieldRule& field : own) {
        fields.push_back(std::move(field));
    }
    ClassRule rule = Class<C>(name, true, std::move(fields));
    rule.check = [](const ClassCheck& check, TemplateReader& reader) {
        // The recoil stops every tween on the body, which would freeze a zoom running on it.
        if (NamedIn(check.values, "gunBody") == NamedIn(check.values, "tfScale")) {
            reader.Fail(TemplateReader::Join(check.path, "tfScale"), "must not be gunBody");
            return false;
        }
        return true;
    };
    return rule;
}

// Adds up the three sizes, so the limit is on the total and not on each axis: (0.000004, 0.000004,
// 0) sums to 0.000008 and passes, while (0.000006, 0.000006, 0) sums to 0.000012 and fails.
bool NearZero(engine::Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) < 1e-5f; }

// Builds the rule for a part that is racked back and throws a casing. `withCharging` adds the two
// charging fields; without it the rule doesn't list them, and the members keep the values the
// class gives them.
template <typename C>
ClassRule ReloadPart(const char* name, bool withCharging) {
    std::vector<FieldRule> fields = {
        Float("rotateGunSpeed", &ReloadPartBase::rotateGunSpeed),
        Float("targetPos", &ReloadPartBase::targetPos),
        Positive("dragSpeed", &ReloadPartBase::dragSpeed),
        Positive("triggerSpeed", &ReloadPartBase::triggerSpeed),
        TransformRef("tfBulletPos", &ReloadPartBase::tfBulletPos, true),
        TransformRef("tfBulletEndPos", &ReloadPartBase::tfBulletEndPos, true),
        Float("offsetY", &ReloadPartBase::offsetY),
        Positive("reloadAutoDuration", &ReloadPartBase::reloadAutoDuration),
    };
    if (withCharging) {
        fields.push_back(TransformRef("tfCharging", &ReloadPartBase::tfCharging, false));
        fields.push_back(Float("offsetChargingX", &ReloadPartBase::offsetChargingX));
    }
    ClassRule rule = Class<C>(name, false, std::move(fields));
    rule.check = [](const ClassCheck& check, TemplateReader& reader) {
        // A default-built C supplies targetPos when the template leaves it out, so the check below
        // uses the value the part will really have.
        const C defaults;
        const auto target = check.values.find("targetPos");
        // Read without a type test, so the field rules must have accepted targetPos before this
        // check runs.
        const float targetPos = target != check.values.end() ? target->get<float>() : defaults.targetPos;
        // The part must rest at a smaller local X than targetPos. Resting at 0.2 with a target of
        // 0.5 passes; resting at 0.5 fails, since there is no travel left. Written as a negated
        // `<`, the test also refuses a NaN.
        if (!(check.localPosition(check.object).x < targetPos)) {
            reader.Fail(TemplateReader::Join(check.path, "targetPos"),
                        "the part rests at or behind its back position, so it could never be racked");
            return false;
        }
        // Both markers are required fields resolved by name. The indices are used below without a
        // test for -1, so this too relies on the field rules having passed.
        const int bulletPos = check.scope.FindObject(NamedIn(check.values, "tfBulletPos"));
        const int bulletEnd = check.scope.FindObject(NamedIn(check.values, "tfBulletEndPos"));
        // The casing flies in the chamber marker's own space, from its origin to the landing marker.
        if (!NearZero(check.localPosition(bulletPos)) || !NearZero(check.localEuler(bulletPos))) {
            reader.Fail(TemplateReader::Join(check.path, "tfBulletPos"), "must sit at its parent's origin, unturned");
            return false;
        }
        // The chamber marker adds no offset or turn to its parent's space, so a sibling's local
        // position can serve directly as the landing point. Under another parent the same numbers
        // would mean a different place.
        if (check.parentOf(bulletEnd) != check.parentOf(bulletPos)) {
            reader.Fail(TemplateReader::Join(check.path, "tfBulletEndPos"), "must be a sibling of tfBulletPos");
            return false;
        }
        return true;
    };
    // The cartridge prefab comes through this hook and not through a template field. The part
    // stores the pointer without owning it.
    rule.cartridge = [](engine::Component& c, const engine::Prefab* cartridge) {
        As<ReloadPartBase>(c).bulletPrefab = cartridge;
    };
    rule.handle = GunHandle::Slide;
    return rule;
}

// Builds the rule for a box magazine that moves between a start and an end marker. All three
// transforms are required; only the speed may be left to the class.
template <typename C>
ClassRule Magazine(const char* name) {
    ClassRule rule = Class<C>(name, false,
                              {
                                  TransformRef("tfMagazine", &BoxMagazine::tfMagazine, true),
                                  TransformRef("tfEndPos", &BoxMagazine::tfEndPos, true),
                                  TransformRef("tfStartPos", &BoxMagazine::tfStartPos, true),
                                  Positive("reloadSpeed", &BoxMagazine::reloadSpeed),
                              });
    rule.handle = GunHandle::Magazine;
    // This is the name of a field, not of an object: the marker is whichever object the template
    // gives for tfEndPos. It must stay equal to the field name listed above.
    rule.insertedMarker = "tfEndPos";
    return rule;
}

template <typename C>
ClassRule Trigger(const char* name, std::vector<FieldRule> own = {}) {
    // Values from PullTrigger, shared by the triggers built here. rotateAngle may have either
    // sign, as it sets the direction of the swing, but the speed must be above zero.
    std::vector<FieldRule> fields = {
        Float("rotateAngle", &PullTrigger::rotateAngle),
        Positive("rotateEndSpeed", &PullTrigger::rotateEndSpeed),
    };
    for (FieldRule& field : own) {
        fields.push_back(std::move(field));
    }
    ClassRule rule = Class<C>(name, false, std::move(fields));
    rule.handle = GunHandle::Trigger;
    return rule;
}

// Builds the rule for a safety lever that turns. It is filed under the Selector handle, the same
// one the sliding and rotating selectors use.
template <typename C>
ClassRule Lever(const char* name) {
    ClassRule rule = Class<C>(name, false,
                              {
                                  Float("rotateAngle", &SafetyLever::rotateAngle),
                                  Positive("rotateSpeed", &SafetyLever::rotateSpeed),
                              });
    rule.handle = GunHandle::Selector;
    return rule;
}

// The belt takes the Magazine handle as box magazines do, but it shares none of their fields and
// names no inserted marker. It also needs a reference to its feed cover.
ClassRule Belt() {
    ClassRule rule = Class<M2Magazine>(
        "M2Magazine", false,
        {
            TransformRef("container", &M2Magazine::container, true),
            Positive("reloadSpeed", &M2Magazine::reloadSpeed),
            Positive("offsetYBullet", &M2Magazine::offsetYBullet),
            Float("targetPosYBulletsContainer", &M2Magazine::targetPosYBulletsContainer),
            ComponentRef("reloadPart", &M2Magazine::reloadPart, true, "feed cover"),
        });
    rule.check = [](const ClassCheck& check, TemplateReader& reader) {
        constexpr float kLongestLoad = 2.5f;  // seconds a player waits for the belt at most
        const auto speed = check.values.find("reloadSpeed");
        // Here reloadSpeed is compared as a time in seconds, so a larger value means a slower
        // load: 2.5 passes and 2.6 is refused. A template that omits it keeps the class's own
        // value, which is not checked.
        if (speed != check.values.end() && speed->get<float>() > kLongestLoad) {
            reader.Fail(TemplateReader::Join(check.path, "reloadSpeed"), "the belt must load within 2.5 s");
            return false;
        }
        return true;
    };
    rule.cartridge = [](engine::Component& c, const engine::Prefab* cartridge) { As<M2Magazine>(c).bullet = cartridge; };
    rule.handle = GunHandle::Magazine;
    return rule;
}

// The table is built on the first call and is constant from then on, so pointers to its rules stay
// valid while the program runs. The transparent std::less<> lets Find search with a string_view
// without making a string.
const std::map<std::string, ClassRule, std::less<>>& Table() {
    static const std::map<std::string, ClassRule, std::less<>> table = [] {
        std::map<std::string, ClassRule, std::less<>> t;
        const auto add = [&t](ClassRule rule) {
            // The name is copied out first because the rule is moved in the same call. emplace
            // keeps an existing entry, so a second rule with a name already in the table would be
            // dropped without a word.
            std::string key = rule.name;
            t.emplace(std::move(key), std::move(rule));
        };
        // Makes a new list on each call, since Controller moves the rules out of the one it gets.
        const auto automatic = [] { return std::vector<FieldRule>{Fire("fireType", &AutomaticController::fireType)}; };
        add(Controller<Ak47Controller>("Ak47Controller", automatic()));
        add(Controller<M4Controller>("M4Controller", automatic()));
        add(Controller<ScarlController>("ScarlController", automatic()));
        add(Controller<Xm8Controller>("Xm8Controller", automatic()));
        add(Controller<Mp5Controller>("Mp5Controller", automatic()));
        add(Controller<UmpController>("UmpController", automatic()));
        add(Controller<UziController>("UziController", automatic()));
        add(Controller<VectorController>("VectorController", automatic()));
        add(Controller<AWMController>("AWMController", automatic()));
        add(Controller<BarrettM99Controller>("BarrettM99Controller", automatic()));
        add(Controller<M2Controller>("M2Controller", automatic()));
        // From here the controllers take no fireType from the template. The M9 has a recoil
        // strength of its own to set, and the other two take only the shared values.
        add(Controller<M9Controller>("M9Controller", {Float("hitchStregth", &PartsController::hitchStregth)}));
        add(Controller<DEController>("DEController", {}));
        add(Controller<AnacondaController>("AnacondaController", {}));
        add(Magazine<UziMagazine>("UziMagazine"));
        add(Magazine<DEMagazine>("DEMagazine"));
        add(Magazine<M9Magazine>("M9Magazine"));
        add(Belt());
        add(ReloadPart<UziReloadPart>("UziReloadPart", true));
        add(ReloadPart<AWMReloadPart>("AWMReloadPart", true));
        add(ReloadPart<DEReloadPart>("DEReloadPart", false));
        add(ReloadPart<M9ReloadPart>("M9ReloadPart", false));
        // Built from Class and not ReloadPart because the cover turns on a hinge. It has no casing
        // markers, no rest-position check and no cartridge hook; on this gun the belt receives the
        // cartridge.
        ClassRule cover = Class<M2ReloadPart>("M2ReloadPart", false,
                                              {
                                                  Float("targetAngle", &M2ReloadPart::targetAngle),
                                                  Positive("rotateSpeed", &M2ReloadPart::rotateSpeed),
                                              });
        cover.handle = GunHandle::Slide;
        add(std::move(cover));
        add(Trigger<UziTrigger>("UziTrigger"));
        add(Trigger<M9Trigger>("M9Trigger"));
        // The hammer is optional, so a template may leave it out. If it is named, the object must
        // carry the right component.
        add(Trigger<DETrigger>("DETrigger", {ComponentRef("backTrigger", &DETrigger::backTrigger, false, "DE hammer")}));
        // Built apart from the Trigger helper because its angle and speed are AWMTrigger's own
        // members. Its speed is a plain Float, so the sign is not restricted.
        ClassRule swing = Class<AWMTrigger>("AWMTrigger", false,
                                            {
                                                Float("rotateAngle", &AWMTrigger::rotateAngle),
                                                Float("rotateSpeed", &AWMTrigger::rotateSpeed),
                                            });
        swing.handle = GunHandle::Trigger;
        add(std::move(swing));
        // No handle is set here, so this hammer keeps the ClassRule default, unlike the revolver's
        // hammer below.
        add(Class<DEBackTrigger>("DEBackTrigger", false, {Positive("duration", &DEBackTrigger::duration)}));
        ClassRule hammer = Class<AnacondaBackTrigger>("AnacondaBackTrigger", false,
                                                      {
                                                          Bool("isLock", &AnacondaBackTrigger::isLock),
                                                          Float("rotateAngle", &AnacondaBackTrigger::rotateAngle),
                                                          Positive("rotateSpeed", &AnacondaBackTrigger::rotateSpeed),
                                                      });
        hammer.handle = GunHandle::Selector;
        add(std::move(hammer));
        add(Lever<DELock>("DELock"));
        add(Lever<M9Lock>("M9Lock"));
        // The cylinder ties the revolver's parts together: it needs both the speed loader and the
        // hammer, each on an object in the same template.
        ClassRule cylinder = Class<AnacondaMagazine>(
            "AnacondaMagazine", false,
            {
                TransformRef("tfRotate", &AnacondaMagazine::tfRotate, true),
                Float("rotateAngle", &AnacondaMagazine::rotateAngle),
                TransformRef("tfDrop", &AnacondaMagazine::tfDrop, true),
                ComponentRef("bulletMag", &AnacondaMagazine::bulletMag, true, "speed loader"),
                ComponentRef("backTrigger", &AnacondaMagazine::backTrigger, true, "revolver hammer"),
            });
        cylinder.handle = GunHandle::Magazine;
        add(std::move(cylinder));
        ClassRule loader = Class<AnacondaBulletMag>(
            "AnacondaBulletMag", false,
            {
                Float("targetPosX", &AnacondaBulletMag::targetPosX),
                Positive("duration", &AnacondaBulletMag::duration),
                SpriteRef("spriteFullbullet", &AnacondaBulletMag::spriteFullbullet, true),
                SpriteRef("spriteEmptybullet", &AnacondaBulletMag::spriteEmptybullet, true),
            });
        // The only class in the table that drops the collider requirement. It has no handle set
        // either.
        loader.needsCollider = false;
        add(std::move(loader));
        // This selector and the next share FireSelector's transform and speed. They differ in the
        // one offset each adds: offsetX for this one, offsetZ for the other.
        ClassRule sliding = Class<UziLock>("UziLock", false,
                                           {
                                               TransformRef("tfSelector", &FireSelector::tfSelector, true),
                                               Float("offsetX", &UziLock::offsetX),
                                               Positive("speed", &FireSelector::speed),
                                           });
        sliding.handle = GunHandle::Selector;
        add(std::move(sliding));
        ClassRule rotating = Class<UmpLock>("UmpLock", false,
                                            {
                                                TransformRef("tfSelector", &FireSelector::tfSelector, true),
                                                Float("offsetZ", &UmpLock::offsetZ),
                                                Positive("speed", &FireSelector::speed),
                                            });
        rotating.handle = GunHandle::Selector;
        add(std::move(rotating));
        return t;
    }();
    return table;
}

}  // namespace

const ClassRule* GunClasses::Find(std::string_view name) {
    const auto& table = Table();
    const auto found = table.find(name);
    // An unknown name gives null, with no fault reported here. A found rule belongs to the table,
    // so the caller must not free it.
    return found == table.end() ? nullptr : &found->second;
}

std::vector<std::string> GunClasses::Names() {
    std::vector<std::string> names;
    // Names come out in the map's order, which compares character codes: capitals sort before
    // small letters, so "AWMController" precedes "Ak47Controller".
    for (const auto& [name, rule] : Table()) {
        names.push_back(name);
    }
    return names;
}
