// Activation and destruction of scene objects.
#include "engine/SceneObject.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this), life_(std::make_shared<Liveness>()) {}

SceneObject::~SceneObject() { life_->alive = false; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_->Register(c);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    const bool now = activeSelf_ && (parent == nullptr || parent->object().activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (!now) {
        // Children first go dark, then this object: OnDisable order does not matter to the
        // game, but routines must stop before anything else can run.
        for (Transform* child : transform_.Children()) {
            child->object().RefreshActiveInHierarchy();
        }
        for (auto& c : components_) {
            scene_->Disable(*c);
        }
        return;
    }
    for (auto& c : components_) {
        scene_->Enable(*c);
    }
    // A hook above may have changed the hierarchy; walk a copy of the children.
    const std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) {
        child->object().RefreshActiveInHierarchy();
    }
}

void SceneObject::Destroy() { scene_->QueueDestroy(*this); }

void SceneObject::MarkSurvivesLoad() { transform_.Root().object().survivesLoad_ = true; }

bool SceneObject::SurvivesLoad() const {
    const Transform* t = &transform_;
    while (t->Parent() != nullptr) {
        t = t->Parent();
    }
    return t->object().survivesLoad_;
}

}  // namespace engine
