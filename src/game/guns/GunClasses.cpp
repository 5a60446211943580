// The table of gun classes and their scene values.
#include "game/guns/GunClasses.h"

#include <cmath>
#include <map>
#include <type_traits>

#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "game/guns/TemplateReader.h"
#include "game/guns/controllers/Ak47Controller.h"
#include "game/guns/controllers/M4Controller.h"
#include "game/guns/controllers/Mp5Controller.h"
#include "game/guns/controllers/ScarlController.h"
#include "game/guns/controllers/UmpController.h"
#include "game/guns/controllers/UziController.h"
#include "game/guns/controllers/VectorController.h"
#include "game/guns/controllers/Xm8Controller.h"
#include "game/guns/parts/UmpLock.h"
#include "game/guns/parts/UziLock.h"
#include "game/guns/parts/UziMagazine.h"
#include "game/guns/parts/UziReloadPart.h"
#include "game/guns/parts/UziTrigger.h"

namespace {

using engine::OrderedJson;

template <typename C>
C& As(engine::Component& component) {
    return dynamic_cast<C&>(component);
}

template <typename C>
FieldSpec Float(const char* name, float C::*member) {
    return {name, false,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader, const TemplateScope&,
                     FieldApplier& out) {
                const std::optional<float> number = reader.Number(value, path);
                if (!number) {
                    return false;
                }
                out = [member, v = *number](engine::Component& c, const auto&) { As<C>(c).*member = v; };
                return true;
            }};
}

// A float that must be above zero (durations, speeds).
template <typename C>
FieldSpec Positive(const char* name, float C::*member) {
    FieldSpec spec = Float(name, member);
    spec.read = [member, inner = spec.read](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                                            const TemplateScope& scope, FieldApplier& out) {
        if (!inner(value, path, reader, scope, out)) {
            return false;
        }
        if (value.get<double>() <= 0) {
            reader.Fail(path, "must be above 0");
            return false;
        }
        return true;
    };
    return spec;
}

template <typename C>
FieldSpec Fire(const char* name, FireType C::*member) {
    return {name, false,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader, const TemplateScope&,
                     FieldApplier& out) {
                const std::optional<std::string> text = reader.String(value, path);
                const std::optional<FireType> type = text ? ParseFireType(*text) : std::nullopt;
                if (!type) {
                    if (text) {
                        reader.Fail(path, "expected \"None\", \"Single\" or \"Auto\", found \"" + *text + "\"");
                    }
                    return false;
                }
                out = [member, v = *type](engine::Component& c, const auto&) { As<C>(c).*member = v; };
                return true;
            }};
}

// The object of that name, or -1 after a fault.
int ObjectNamed(const OrderedJson& value, const std::string& path, TemplateReader& reader,
                const TemplateScope& scope) {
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
FieldSpec TransformRef(const char* name, engine::Ref<engine::Transform> C::*member, bool required) {
    return {name, required,
            [member](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                     const TemplateScope& scope, FieldApplier& out) {
                const int index = ObjectNamed(value, path, reader, scope);
                if (index < 0) {
                    return false;
                }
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
FieldSpec ComponentRef(const char* name, engine::Ref<X> C::*member, bool required, const char* what) {
    return {name, required,
            [member, what](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                           const TemplateScope& scope, FieldApplier& out) {
                const int index = ObjectNamed(value, path, reader, scope);
                if (index < 0 || !Carries<X>(index, path, reader, scope, what)) {
                    return false;
                }
                out = [member, index](engine::Component& c, const std::vector<engine::SceneObject*>& objects) {
                    As<C>(c).*member = objects[static_cast<std::size_t>(index)]->GetComponent<X>();
                };
                return true;
            }};
}

template <typename C, typename X>
FieldSpec ComponentList(const char* name, std::vector<engine::Ref<X>> C::*member, bool required, const char* what) {
    return {name, required,
            [member, what](const OrderedJson& value, const std::string& path, TemplateReader& reader,
                           const TemplateScope& scope, FieldApplier& out) {
                if (!value.is_array()) {
                    reader.Fail(path, "expected a list of object names");
                    return false;
                }
                std::vector<int> indices;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const std::string itemPath = TemplateReader::Index(path, i);
                    const int index = ObjectNamed(value[i], itemPath, reader, scope);
                    if (index < 0 || !Carries<X>(index, itemPath, reader, scope, what)) {
                        return false;
                    }
                    indices.push_back(index);
                }
                out = [member, indices](engine::Component& c, const std::vector<engine::SceneObject*>& objects) {
                    auto& list = As<C>(c).*member;
                    list.clear();
                    for (const int index : indices) {
                        list.emplace_back(objects[static_cast<std::size_t>(index)]->GetComponent<X>());
                    }
                };
                return true;
            }};
}

template <typename C>
ClassSpec Class(const char* name, bool isController, std::vector<FieldSpec> fields) {
    ClassSpec spec;
    spec.name = name;
    spec.isController = isController;
    spec.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<C>(); };
    spec.make = [] { return std::make_unique<C>(); };
    spec.fields = std::move(fields);
    return spec;
}

// The string a member names, or empty.
std::string NamedIn(const OrderedJson& values, const char* member) {
    const auto found = values.find(member);
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

template <typename C>
ClassSpec Controller(const char* name) {
    ClassSpec spec = Class<C>(name, true,
                              {
                                  TransformRef("gunBody", &GunBase::gunBody, true),
                                  TransformRef("tfScale", &GunBase::tfScale, true),
                                  Float("offsetScale", &GunBase::offsetScale),
                                  Fire("fireType", &AutomaticController::fireType),
                                  ComponentList("gunElementList", &AutomaticController::gunElementList, true,
                                                "gun part"),
                                  Positive("hitchTime", &AutomaticController::hitchTime),
                                  Positive("rehitchTime", &AutomaticController::rehitchTime),
                                  ComponentRef("fxFire", &AutomaticController::fxFire, false, "particles"),
                                  ComponentRef("fxSmoke", &AutomaticController::fxSmoke, false, "particles"),
                              });
    spec.check = [](const ClassCheck& check, TemplateReader& reader) {
        // The recoil stops every tween on the body, which would freeze a zoom running on it.
        if (NamedIn(check.values, "gunBody") == NamedIn(check.values, "tfScale")) {
            reader.Fail(TemplateReader::Join(check.path, "tfScale"), "must not be gunBody");
            return false;
        }
        return true;
    };
    return spec;
}

bool NearZero(engine::Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) < 1e-5f; }

ClassSpec ReloadPart() {
    ClassSpec spec = Class<UziReloadPart>("UziReloadPart", false,
                                          {
                                              Float("rotateGunSpeed", &UziReloadPart::rotateGunSpeed),
                                              Float("targetPos", &UziReloadPart::targetPos),
                                              Positive("dragSpeed", &UziReloadPart::dragSpeed),
                                              Positive("triggerSpeed", &UziReloadPart::triggerSpeed),
                                              TransformRef("tfBulletPos", &UziReloadPart::tfBulletPos, true),
                                              TransformRef("tfBulletEndPos", &UziReloadPart::tfBulletEndPos, true),
                                              TransformRef("tfCharging", &UziReloadPart::tfCharging, false),
                                              Float("offsetY", &UziReloadPart::offsetY),
                                              Float("offsetChargingX", &UziReloadPart::offsetChargingX),
                                              Positive("reloadAutoDuration", &UziReloadPart::reloadAutoDuration),
                                          });
    spec.check = [](const ClassCheck& check, TemplateReader& reader) {
        const UziReloadPart defaults;
        const auto target = check.values.find("targetPos");
        const float targetPos = target != check.values.end() ? target->get<float>() : defaults.targetPos;
        if (!(check.localPosition(check.object).x < targetPos)) {
            reader.Fail(TemplateReader::Join(check.path, "targetPos"),
                        "the part rests at or behind its back position, so it could never be racked");
            return false;
        }
        const int bulletPos = check.scope.FindObject(NamedIn(check.values, "tfBulletPos"));
        const int bulletEnd = check.scope.FindObject(NamedIn(check.values, "tfBulletEndPos"));
        // The casing flies in the chamber marker's own space, from its origin to the landing marker.
        if (!NearZero(check.localPosition(bulletPos)) || !NearZero(check.localEuler(bulletPos))) {
            reader.Fail(TemplateReader::Join(check.path, "tfBulletPos"),
                        "must sit at its parent's origin, unturned");
            return false;
        }
        if (check.parentOf(bulletEnd) != check.parentOf(bulletPos)) {
            reader.Fail(TemplateReader::Join(check.path, "tfBulletEndPos"), "must be a sibling of tfBulletPos");
            return false;
        }
        return true;
    };
    spec.cartridge = [](engine::Component& c, const engine::Prefab* cartridge) {
        As<UziReloadPart>(c).bulletPrefab = cartridge;
    };
    spec.handle = GunHandle::Slide;
    return spec;
}

const std::map<std::string, ClassSpec, std::less<>>& Table() {
    static const std::map<std::string, ClassSpec, std::less<>> table = [] {
        std::map<std::string, ClassSpec, std::less<>> t;
        const auto add = [&t](ClassSpec spec) {
            std::string key = spec.name;
            t.emplace(std::move(key), std::move(spec));
        };
        add(Controller<Ak47Controller>("Ak47Controller"));
        add(Controller<M4Controller>("M4Controller"));
        add(Controller<ScarlController>("ScarlController"));
        add(Controller<Xm8Controller>("Xm8Controller"));
        add(Controller<Mp5Controller>("Mp5Controller"));
        add(Controller<UmpController>("UmpController"));
        add(Controller<UziController>("UziController"));
        add(Controller<VectorController>("VectorController"));
        ClassSpec magazine = Class<UziMagazine>("UziMagazine", false,
                                                {
                                                    TransformRef("tfMagazine", &UziMagazine::tfMagazine, true),
                                                    TransformRef("tfEndPos", &UziMagazine::tfEndPos, true),
                                                    TransformRef("tfStartPos", &UziMagazine::tfStartPos, true),
                                                    Positive("reloadSpeed", &UziMagazine::reloadSpeed),
                                                });
        magazine.handle = GunHandle::Magazine;
        magazine.insertedMarker = "tfEndPos";
        add(std::move(magazine));
        add(ReloadPart());
        ClassSpec trigger = Class<UziTrigger>("UziTrigger", false,
                                              {
                                                  Float("rotateAngle", &UziTrigger::rotateAngle),
                                                  Positive("rotateEndSpeed", &UziTrigger::rotateEndSpeed),
                                              });
        trigger.handle = GunHandle::Trigger;
        add(std::move(trigger));
        ClassSpec sliding = Class<UziLock>("UziLock", false,
                                           {
                                               TransformRef("tfSelector", &FireSelector::tfSelector, true),
                                               Float("offsetX", &UziLock::offsetX),
                                               Positive("speed", &FireSelector::speed),
                                           });
        sliding.handle = GunHandle::Selector;
        add(std::move(sliding));
        ClassSpec rotating = Class<UmpLock>("UmpLock", false,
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

const ClassSpec* GunClasses::Find(std::string_view name) {
    const auto& table = Table();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

std::vector<std::string> GunClasses::Names() {
    std::vector<std::string> names;
    for (const auto& [name, spec] : Table()) {
        names.push_back(name);
    }
    return names;
}
