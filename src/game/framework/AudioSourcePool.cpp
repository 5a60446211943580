// The sound-source recycler and its plain template.
#include "game/framework/AudioSourcePool.h"

#include "engine/SceneObject.h"

// Chooses the template once, at construction: a null or empty prefab gives way to the plain one.
AudioSourcePool::AudioSourcePool(const engine::Prefab* audioPrefab)
    : PoolPolling<engine::AudioSource>(audioPrefab != nullptr && !audioPrefab->IsEmpty() ? *audioPrefab
                                                                                         : PlainSource()) {}

const engine::Prefab& AudioSourcePool::PlainSource() {
    // Static because the recycler keeps only a pointer to its template, which must outlive it.
    static const engine::Prefab plain{"AudioSource",
                                      [](engine::SceneObject& root) { root.AddComponent<engine::AudioSource>(); }};
    return plain;
}
