// The cost of destroying many objects in one frame, as a scene load does: it must grow with
// their number, not with its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {

struct Idle : Component {};

// `count` plain objects, each a root with one component.
void MakePlain(Runtime& rt, int count, std::vector<SceneObject*>& made) {
    for (int i = 0; i < count; ++i) {
        SceneObject& o = rt.scene().CreateObject("item");
        o.AddComponent<Idle>();
        made.push_back(&o);
    }
}

// `count` objects in pairs under one holder: a drawn body and a hit box beneath it, so the
// world renderer's and the ray caster's lists take part.
void MakeDrawn(Runtime& rt, int count, std::vector<SceneObject*>& made) {
    SceneObject* holder = rt.scene().Find("holder");
    if (holder == nullptr) {
        holder = &rt.scene().CreateObject("holder");
    }
    for (int i = 0; i + 1 < count; i += 2) {
        SceneObject& body = rt.scene().CreateObject("body", &holder->transform());
        body.AddComponent<SpriteRenderer>();
        SceneObject& box = rt.scene().CreateObject("box", &body.transform());
        box.AddComponent<BoxCollider>();
        made.push_back(&body);
    }
}

template <void (*Make)(Runtime&, int, std::vector<SceneObject*>&)>
void BM_DestroyInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    std::vector<SceneObject*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        Make(rt, count, made);
        rt.RunFrames(1);  // started, as a scene's objects are by the time it is left
        for (SceneObject* o : made) {
            o->Destroy();
        }
        state.ResumeTiming();
        rt.Step();  // the frame that destroys them all at its end
    }
    state.counters["objects"] = count;
    state.counters["left"] = static_cast<double>(rt.scene().ObjectCount());
}
BENCHMARK_TEMPLATE(BM_DestroyInOneFrame, MakePlain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DestroyInOneFrame, MakeDrawn)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
