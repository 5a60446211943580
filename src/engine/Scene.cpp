// Creation, start, update and destruction of components in the engine's fixed order.
#include "engine/Scene.h"

#include <algorithm>
#include <deque>

#include "engine/Runtime.h"

namespace engine {

Scene::~Scene() {
    // The runtime tears the scene down with hooks before this; whatever is left goes quietly.
    for (auto& object : objects_) {
        for (auto& c : object->components_) {
            c->life_->alive = false;
        }
        object->life_->alive = false;
    }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    roots_.push_back(&object.transform_);
    if (parent != nullptr) {
        object.transform_.SetParent(parent, false);
    }
    return object;
}

void Scene::Register(Component& component) {
    components_.push_back(&component);
    if (buildDepth_ > 0) {
        awaitingBuild_.push_back(&component);
        return;
    }
    if (component.object().ActiveInHierarchy()) {
        Enable(component);
    }
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    RunBuildPass(0);
}

void Scene::BeginOwnBuild() {
    ownBuilds_.push_back(awaitingBuild_.size());
    ++buildDepth_;
}

void Scene::EndOwnBuild() {
    const std::size_t first = ownBuilds_.back();
    ownBuilds_.pop_back();
    --buildDepth_;
    // What the enclosing build added before this one opened stays waiting for it.
    RunBuildPass(first);
}

void Scene::RunBuildPass(std::size_t first) {
    // Components added by the hooks below join this same pass: keep the build open meanwhile.
    ++buildDepth_;
    for (std::size_t i = first; i < awaitingBuild_.size(); ++i) {
        Component* c = awaitingBuild_[i];
        if (!c->destroyed_ && c->object().ActiveInHierarchy()) {
            Create(*c);
        }
    }
    for (std::size_t i = first; i < awaitingBuild_.size(); ++i) {
        Component* c = awaitingBuild_[i];
        if (!c->destroyed_ && c->created_ && !c->enabled_ && c->object().ActiveInHierarchy()) {
            c->enabled_ = true;
            c->OnEnable();
        }
    }
    awaitingBuild_.resize(std::min(first, awaitingBuild_.size()));
    --buildDepth_;
}

void Scene::Create(Component& c) {
    if (c.created_ || c.destroyed_) {
        return;
    }
    c.created_ = true;
    c.createdFrame_ = runtime_->time().frameCount;
    pendingStart_.push_back(&c);
    c.OnCreate();
}

void Scene::Enable(Component& c) {
    if (c.destroyed_ ||
        (buildDepth_ > 0 && std::find(awaitingBuild_.begin(), awaitingBuild_.end(), &c) != awaitingBuild_.end())) {
        return;
    }
    Create(c);
    if (!c.enabled_ && c.object().ActiveInHierarchy()) {
        c.enabled_ = true;
        c.OnEnable();
    }
}

void Scene::StopRoutines(Component& c) {
    // Most components never start one: they need not walk every running routine.
    if (c.ownsRoutines_) {
        c.ownsRoutines_ = false;
        runtime_->routines().StopOwnedBy(&c);
    }
}

void Scene::Disable(Component& c) {
    StopRoutines(c);
    if (c.enabled_) {
        c.enabled_ = false;
        c.OnDisable();
    }
}

void Scene::StartPending() {
    // Only what existed when this frame began starts now: what this step creates waits, and so
    // does what the frame's UI events created before it (a button's click spawns in step 1).
    const std::int64_t frame = runtime_->time().frameCount;
    startScratch_.swap(pendingStart_);
    for (Component* c : startScratch_) {
        if (c->destroyed_ || c->started_) {
            continue;
        }
        if (c->createdFrame_ >= frame || !c->object().ActiveInHierarchy()) {
            pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->OnStart();
    }
    startScratch_.clear();
}

void Scene::UpdateAll() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->wantsUpdate_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
            c->OnUpdate();
        }
    }
}

void Scene::BroadcastPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
            c->OnPause(paused);
        }
    }
}

void Scene::BroadcastQuit() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
            c->OnQuit();
        }
    }
}

void Scene::QueueDestroy(SceneObject& object) {
    if (object.pendingDestroy_) {
        return;
    }
    object.pendingDestroy_ = true;
    toDestroy_.push_back(&object);
}

void Scene::DestroyPending() {
    // OnDestroy handlers may destroy more: keep going until nothing is left.
    while (!toDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(toDestroy_);
        for (SceneObject* object : batch) {
            if (object->life_->alive) {
                DestroyNow(*object);
            }
        }
    }
    Compact();
}

void Scene::DestroyNow(SceneObject& root) {
    // The whole subtree, parent before children. A child destroyed earlier in this frame's
    // destruction is still listed under its parent until Compact: it and its subtree are gone.
    std::vector<SceneObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform_.children_) {
            if (child->object().life_->alive) {
                subtree.push_back(&child->object());
            }
        }
    }
    for (SceneObject* object : subtree) {
        object->pendingDestroy_ = true;
        for (auto& c : object->components_) {
            Disable(*c);
        }
    }
    for (SceneObject* object : subtree) {
        for (auto& c : object->components_) {
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            StopRoutines(*c);
        }
    }
    for (SceneObject* object : subtree) {
        for (auto& c : object->components_) {
            c->life_->alive = false;
        }
        object->life_->alive = false;
    }
    // Taking the root out of its parent's list waits for Compact, which does it for every
    // destroyed root at once: one at a time, each removal walks the whole list.
    destroyedRoots_.push_back(&root.transform_);
    needsCompact_ = true;
}

void Scene::Compact() {
    if (!needsCompact_) {
        return;
    }
    needsCompact_ = false;
    const auto deadComponent = [](const Component* c) { return !c->life_->alive; };
    std::erase_if(components_, deadComponent);
    std::erase_if(pendingStart_, deadComponent);
    std::erase_if(awaitingBuild_, deadComponent);

    const auto deadTransform = [](const Transform* t) { return !t->object().life_->alive; };
    bool rootsChanged = false;
    std::vector<Transform*>& parents = parentScratch_;
    parents.clear();
    for (Transform* t : destroyedRoots_) {
        if (t->parent_ == nullptr) {
            rootsChanged = true;
        } else if (t->parent_->object().life_->alive) {
            parents.push_back(t->parent_);
        }
    }
    destroyedRoots_.clear();
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents) {
        std::erase_if(parent->children_, deadTransform);
    }
    if (rootsChanged) {
        std::erase_if(roots_, deadTransform);
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->life_->alive; });
}

void Scene::DestroyAll(bool keepSurvivors) {
    for (Transform* root : std::vector<Transform*>(roots_)) {
        if (!keepSurvivors || !root->object().survivesLoad_) {
            QueueDestroy(root->object());
        }
    }
    DestroyPending();
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (Transform* t : roots_) {
        result.push_back(&t->object());
    }
    return result;
}

SceneObject* Scene::Find(std::string_view name) const {
    SceneObject* inactiveMatch = nullptr;
    std::deque<Transform*> open(roots_.begin(), roots_.end());
    while (!open.empty()) {
        Transform* t = open.front();
        open.pop_front();
        SceneObject& o = t->object();
        if (o.pooledIdle_ || o.pendingDestroy_) {
            continue;
        }
        if (o.name_ == name) {
            if (o.activeInHierarchy_) {
                return &o;
            }
            if (inactiveMatch == nullptr) {
                inactiveMatch = &o;
            }
        }
        for (Transform* child : t->children_) {
            open.push_back(child);
        }
    }
    return inactiveMatch;
}

}  // namespace engine
