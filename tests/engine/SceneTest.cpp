// Component hooks, activation in the hierarchy, deferred destruction and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Panel.h"
#include "engine/PointerSteps.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/UiRaycaster.h"

using namespace engine;

namespace {

// Records every hook it receives as "name:hook".
struct Recorder : Component {
    // Not owned and dereferenced without a check, so it must point at a log that stays alive until
    // the component has been destroyed, since OnDestroy writes to it as well.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Note(const char* hook) { log->push_back(name + ":" + hook); }
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnDestroy() override { Note("destroy"); }
};

struct SceneTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the runtime, whose teardown still logs
    Runtime rt;

    // Gives the object and its recorder the same name, so a log entry can be traced to the object
    // that Find returns. The scene owns both. When no BuildScope is open and the parents are
    // active, create and enable are already in the log when this returns, which is why tests clear
    // the log before the part they measure.
    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return rt.scene().CreateObject(name, parent).AddComponent<Recorder>(&log, name);
    }
    // Matches whole entries, so "a:start" does not count "ba:start". The cast to int lets tests
    // compare with plain literals without a signed/unsigned mismatch.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(SceneTest, BuildWiresEverythingBeforeAnyCreateThenEnables) {
    {
        // Has to be a named variable: a temporary would close the build at its own semicolon,
        // before the two objects exist. The closing brace is what releases the pending hooks, both
        // creates before either enable.
        const BuildScope build(rt.scene());
        Make("a");
        Make("b");
        EXPECT_TRUE(log.empty()) << "nothing is created while the build is open";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

TEST_F(SceneTest, StartsOnceBeforeFirstUpdateInTheNextFrame) {
    Make("a");
    // Drops the create and enable entries that Make has already logged, so the comparison below
    // holds just what the frames add.
    log.clear();
    // Three frames give one start and three updates, which puts the start in the same frame as the
    // first update and not in a frame of its own.
    rt.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:update", "a:update"}));
}

TEST_F(SceneTest, ComponentSpawnedDuringAnUpdateStartsInTheNextFrame) {
    struct Spawner : Component {
        SceneTest* test = nullptr;
        bool done = false;
        void OnUpdate() override {
            // Spawns once, so the second frame's log holds the hooks of a single late object.
            if (!done) {
                done = true;
                // Create and enable run inside this call, so they land in the log ahead of
                // "spawned". Start and update have to wait for the next frame, even though this
                // one is still running its updates.
                test->Make("late");
                test->log.push_back("spawned");
            }
        }
    };
    // The pointer is set after AddComponent returns, which is early enough because OnUpdate runs
    // first inside RunFrames.
    rt.scene().CreateObject("spawner").AddComponent<Spawner>().test = this;
    rt.RunFrames(1);  // the spawner starts and spawns
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable", "spawned"}));
    log.clear();
    rt.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:update"}));
}

TEST(SpawnTimingTest, WhateverStepSpawnsAnObjectItStartsAndUpdatesFirstInTheNextFrame) {
    // The first start and update of an object spawned in frame N come in frame N + 1, from
    // whichever step of the frame spawned it: a shot from the shoot button and one from a touch
    // on the gun must not run a frame apart.
    struct Shot : Component {
        // -1 stands for "has not happened yet"; the test relies on it to show that the shot did
        // not start in the frame that spawned it.
        std::int64_t started = -1;
        std::int64_t firstUpdate = -1;
        void OnStart() override { started = Time().frameCount; }
        void OnUpdate() override {
            // Keeps the first frame number and ignores later updates.
            if (firstUpdate < 0) {
                firstUpdate = Time().frameCount;
            }
        }
    };
    struct Spawner : Component {
        // Null until Spawn has run, which is what the polling loop waits for. The plain pointer
        // stays usable because nothing in these cases destroys the shot.
        Shot* shot = nullptr;
        std::int64_t frame = -1;
        bool fromStart = false;
        bool fromRoutine = false;
        // The single route to a new shot for all five cases, so they differ just in the step of
        // the frame that calls it. It notes the frame number that the later expectations are
        // counted from.
        void Spawn() {
            frame = Time().frameCount;
            shot = &object().scene().CreateObject("shot").AddComponent<Shot>();
        }
        void OnStart() override {
            if (fromStart) {
                Spawn();
            }
            if (fromRoutine) {
                StartRoutine(Later());
            }
        }
        Routine Later() {
            // The wait puts Spawn after a resumption. Without it the spawn would belong to the
            // routine's opening stretch and not to the step that resumes waiting routines.
            co_await WaitFrame{};
            Spawn();
        }
    };
    struct Case {
        const char* step;
        // Sets up the trigger before the polling loop. It receives the spawner by reference, and
        // the listeners and callbacks keep that reference, which holds because the spawner lives
        // in the same runtime that calls them.
        std::function<void(Runtime&, Spawner&)> arrange;
    };
    const Case cases[] = {
        {"a button's click (UI pointer events)",
         [](Runtime& rt, Spawner& spawner) {
             // The screen and the button both stretch over their parents, so the press at (500,
             // 500) lands on the button without any layout arithmetic.
             SceneObject& panel = rt.scene().CreateObject("Screen");
             panel.AddComponent<RectTransform>(RectLayout::Stretch());
             panel.AddComponent<Panel>();
             panel.AddComponent<UiRaycaster>();
             panel.AddComponent<CanvasGroup>();
             SceneObject& button = rt.scene().CreateObject("btnShoot", &panel.transform());
             button.AddComponent<RectTransform>(RectLayout::Stretch());
             button.AddComponent<Image>();
             button.AddComponent<Button>().AddListener([&spawner] { spawner.Spawn(); });
             // Lets the spawner and the UI objects go through a frame before the pointer is used.
             rt.RunFrames(1);
             testsupport::Press(rt, {500, 500});
             // The release is queued but not run here, so the click comes in a frame run by the
             // polling loop below.
             rt.input().QueuePointerUp({500, 500});
         }},
        {"an OnStart", [](Runtime&, Spawner& spawner) { spawner.fromStart = true; }},
        {"a routine", [](Runtime&, Spawner& spawner) { spawner.fromRoutine = true; }},
        {"a timer", [](Runtime& rt, Spawner& spawner) { rt.tweens().After(0.0, [&spawner] { spawner.Spawn(); }); }},
        {"the dispatcher",
         [](Runtime& rt, Spawner& spawner) { rt.dispatcher().Post([&spawner] { spawner.Spawn(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh runtime per case starts the frame count and the scene anew, so a shot from one
        // case can't be taken for that of the next.
        Runtime rt;
        Spawner& spawner = rt.scene().CreateObject("spawner").AddComponent<Spawner>();
        c.arrange(rt, spawner);
        // Runs a single frame at a time and stops right after the one that spawned, so the next
        // check still sees the shot before its first start. The limit of 10 turns a step that does
        // not spawn into a failed assertion instead of an endless loop.
        while (spawner.shot == nullptr && rt.time().frameCount < 10) {
            rt.RunFrames(1);
        }
        // An assertion and not an expectation, because the following lines dereference the
        // pointer.
        ASSERT_NE(spawner.shot, nullptr);
        EXPECT_EQ(spawner.shot->started, -1) << "spawned in frame " << spawner.frame;
        rt.RunFrames(1);
        // With a spawn in frame 3, for example, both the start and the first update must carry the
        // number 4.
        EXPECT_EQ(spawner.shot->started, spawner.frame + 1);
        EXPECT_EQ(spawner.shot->firstUpdate, spawner.frame + 1);
    }
}

TEST_F(SceneTest, InactiveObjectsGetNoStartOrUpdateAndCreateOnFirstActivation) {
    SceneObject& parent = rt.scene().CreateObject("parent");
    // Switched off before the child is added, so the child is inactive in the hierarchy from its
    // first moment although its own flag is untouched.
    parent.SetActive(false);
    Make("child", &parent.transform());
    rt.RunFrames(2);
    EXPECT_TRUE(log.empty()) << "a component under an inactive parent is not even created";

    parent.SetActive(true);
    // Read before another frame runs: the create that was held back and the enable both happen
    // inside SetActive.
    EXPECT_EQ(log, (std::vector<std::string>{"child:create", "child:enable"}));
    rt.RunFrames(1);
    EXPECT_EQ(Count("child:start"), 1);
    EXPECT_EQ(Count("child:update"), 1);

    parent.SetActive(false);
    EXPECT_EQ(log.back(), "child:disable");
    log.clear();
    rt.RunFrames(2);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    rt.RunFrames(1);
    // Create and start happen once in a component's life, while enable comes back with each
    // activation. The second activation therefore logs enable and goes straight on to update.
    EXPECT_EQ(log, (std::vector<std::string>{"child:enable", "child:update"})) << "no second start";
}

TEST_F(SceneTest, ThePauseReachesOnlyComponentsOfObjectsActiveInTheHierarchy) {
    Make("on");
    // Inactive through its own flag, while "child" below is inactive through its parent; the two
    // cover both ways of being off.
    Make("off").object().SetActive(false);
    SceneObject& parent = rt.scene().CreateObject("parent");
    Make("child", &parent.transform());
    parent.SetActive(false);
    rt.RunFrames(1);
    // Returns the pause and resume entries since the last call and empties the log, so consecutive
    // checks do not see each other's entries. Other hooks, such as update, are filtered out.
    const auto pauses = [this] {
        std::vector<std::string> seen;
        std::copy_if(log.begin(), log.end(), std::back_inserter(seen),
                     [](const std::string& entry) { return entry.ends_with(":pause") || entry.ends_with(":resume"); });
        log.clear();
        return seen;
    };
    // The result is dropped on purpose: this clears what the setup and the first frame logged.
    pauses();

    rt.PushBackground();
    rt.RunFrames(1);
    EXPECT_EQ(pauses(), (std::vector<std::string>{"on:pause"}));
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_EQ(pauses(), (std::vector<std::string>{"on:resume"}));

    // It follows the state at the time, not at creation.
    parent.SetActive(true);
    // Together with the line above this swaps the roles: "child" should now hear the pause and
    // "on" should not, while "off" stays silent throughout.
    rt.scene().Find("on")->SetActive(false);
    rt.PushBackground();
    rt.RunFrames(1);
    EXPECT_EQ(pauses(), (std::vector<std::string>{"child:pause"}));
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_EQ(pauses(), (std::vector<std::string>{"child:resume"}));
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject& a = rt.scene().CreateObject("a");
    SceneObject& b = rt.scene().CreateObject("b", &a.transform());
    SceneObject& c = rt.scene().CreateObject("c", &b.transform());
    b.SetActive(false);
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(c.ActiveInHierarchy());
    // The child's own flag was true all along; the inactive parent b was what held it back. Under
    // a, which is active, nothing does.
    c.transform().SetParent(&a.transform());
    EXPECT_TRUE(c.ActiveInHierarchy()) << "moving out from under an inactive parent activates";
    // After the move a is the direct parent, so switching it off reaches the child without going
    // through b.
    a.SetActive(false);
    EXPECT_FALSE(c.ActiveInHierarchy());
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndKillsHandles) {
    struct Destroyer : Component {
        // A handle and not a plain pointer, so the test in OnUpdate turns false once the object is
        // gone and Destroy is not called on a dead object.
        Ref<SceneObject> victim;
        bool aliveRightAfter = false;
        void OnUpdate() override {
            if (victim) {
                victim->Destroy();
                // Read straight after Destroy: the handle still counts as alive because the call
                // just schedules the removal.
                aliveRightAfter = static_cast<bool>(victim);
            }
        }
    };
    Recorder& victim = Make("victim");
    SceneObject& child = rt.scene().CreateObject("child", &victim.transform());
    Ref<SceneObject> childRef = child;
    Ref<Recorder> victimRef = victim;
    auto& destroyer = rt.scene().CreateObject("destroyer").AddComponent<Destroyer>();
    destroyer.victim = victim.object();
    // From here on the test asks the handles, because the plain references victim and child no
    // longer name live objects after this frame.
    rt.RunFrames(1);
    EXPECT_TRUE(destroyer.aliveRightAfter) << "destroyed only at the end of the frame";
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(victimRef.Get(), nullptr);
    // Destroying an active component disables it first; the two counts make sure that neither hook
    // is skipped or repeated.
    EXPECT_EQ(Count("victim:disable"), 1);
    EXPECT_EQ(Count("victim:destroy"), 1);
    EXPECT_EQ(rt.scene().Find("victim"), nullptr);
    log.clear();
    // One more frame with an empty log shows that no update still reaches the destroyed component.
    rt.RunFrames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneTest, DestroyingManyInOneFrameLeavesTheRestInTheirOrder) {
    // Every other child of a holder and every other root go in one frame; one of them takes the
    // holder of a child destroyed earlier with it from its OnDestroy (a second round).
    struct Chain : Recorder {
        using Recorder::Recorder;
        Ref<SceneObject> next;
        // Logs through the base class first, so the chain's own entry is kept, then asks for
        // another destruction while the scene is already in the middle of destroying.
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (next) {
                next->Destroy();
            }
        }
    };
    SceneObject& holder = rt.scene().CreateObject("holder");
    SceneObject& doomedHolder = rt.scene().CreateObject("doomedHolder");
    Recorder& orphan = Make("orphan", &doomedHolder.transform());
    std::vector<SceneObject*> children;
    std::vector<SceneObject*> roots;
    // Creation alternates between child and root: c0, r0, c1, r1 and so on. The update order
    // checked at the end follows this sequence and not the hierarchy.
    for (int i = 0; i < 6; ++i) {
        children.push_back(&Make("c" + std::to_string(i), &holder.transform()).object());
        roots.push_back(&Make("r" + std::to_string(i)).object());
    }
    Chain& chain = rt.scene().CreateObject("chain").AddComponent<Chain>(&log, "chain");
    chain.next = doomedHolder;
    rt.RunFrames(1);
    log.clear();

    // Goes before the chain, so the orphan is already marked when the chain's OnDestroy brings
    // down its holder. That is the case in which a second destroy hook could slip in.
    orphan.object().Destroy();
    chain.object().Destroy();
    // Takes the even ones, c0, c2, c4 and r0, r2, r4, which leaves gaps between survivors in both
    // lists.
    for (int i = 0; i < 6; i += 2) {
        children[static_cast<std::size_t>(i)]->Destroy();
        roots[static_cast<std::size_t>(i)]->Destroy();
    }
    rt.RunFrames(1);

    std::vector<std::string> kids;
    for (const Transform* t : holder.transform().Children()) {
        kids.push_back(t->object().Name());
    }
    EXPECT_EQ(kids, (std::vector<std::string>{"c1", "c3", "c5"}));
    std::vector<std::string> left;
    for (const SceneObject* o : rt.scene().Roots()) {
        left.push_back(o->Name());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"holder", "r1", "r3", "r5"}));
    // Sixteen objects existed: two holders, the orphan, twelve in the loop and the chain. Nine are
    // gone: the orphan, the chain, doomedHolder and six from the loop. The seven left are holder,
    // three children and three roots.
    EXPECT_EQ(rt.scene().ObjectCount(), 7u);
    EXPECT_EQ(Count("orphan:destroy"), 1) << "destroyed once, not again with its holder";
    EXPECT_EQ(Count("chain:destroy"), 1);
    EXPECT_EQ(Count("c0:destroy") + Count("c2:destroy") + Count("c4:destroy"), 3);
    EXPECT_EQ(Count("c1:destroy") + Count("r1:destroy"), 0);
    log.clear();
    rt.RunFrames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"c1:update", "r1:update", "c3:update", "r3:update", "c5:update", "r5:update"}))
        << "the survivors still update, in creation order";
}

TEST_F(SceneTest, FindPrefersActiveObjectsAndSkipsIdlePooledOnes) {
    // Created first and a root, so a search that went by order or depth alone would return this
    // one. The active object below must win although it is younger and nested.
    SceneObject& inactive = rt.scene().CreateObject("x");
    inactive.SetActive(false);
    SceneObject& holder = rt.scene().CreateObject("holder");
    SceneObject& active = rt.scene().CreateObject("x", &holder.transform());
    EXPECT_EQ(rt.scene().Find("x"), &active);
    // Being idle in a pool hides the object from Find even though it is still active, so the
    // search falls back to the inactive one.
    active.SetPooledIdle(true);
    EXPECT_EQ(rt.scene().Find("x"), &inactive);
}

TEST_F(SceneTest, SceneLoadKeepsSurvivorsAndBuildsTheNewScene) {
    // Registers just the builder; "fresh" comes into being when the load is activated. The lambda
    // keeps a pointer to the fixture, whose log outlives the runtime.
    rt.RegisterScene("Next",
                     [this](Scene& scene) { scene.CreateObject("fresh").AddComponent<Recorder>(&log, "fresh"); });
    Recorder& keeper = Make("keeper");
    keeper.object().MarkSurvivesLoad();
    Ref<Recorder> gone = Make("gone");
    log.clear();

    auto load = rt.LoadSceneAsync("Next");
    // Has to be set before the first frame runs, or the load could finish before the test sees it
    // waiting.
    load->allowSceneActivation = false;
    rt.RunFrames(3);
    EXPECT_FLOAT_EQ(load->progress, 0.9f) << "held at 0.9 until allowed";
    EXPECT_FALSE(load->isDone);
    // While the load is held back, the old scene stays whole.
    EXPECT_TRUE(gone);

    load->allowSceneActivation = true;
    // A single frame is enough to swap the scenes: the unmarked object is destroyed, the survivor
    // stays and the new scene is built.
    rt.RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(gone);
    EXPECT_NE(rt.scene().Find("keeper"), nullptr);
    EXPECT_NE(rt.scene().Find("fresh"), nullptr);
    EXPECT_EQ(rt.ActiveSceneName(), "Next");
    EXPECT_EQ(Count("gone:destroy"), 1);
    EXPECT_EQ(Count("fresh:create"), 1);
}

// A name that was not registered gives a null handle, so a caller has to check the result before
// touching its members.
TEST_F(SceneTest, LoadingAnUnknownSceneIsAnErrorNotACrash) { EXPECT_EQ(rt.LoadSceneAsync("Nowhere"), nullptr); }

TEST_F(SceneTest, ShutdownQuitsThenDestroysEverything) {
    struct Quitter : Component {
        std::vector<std::string>* log = nullptr;
        void OnQuit() override { log->push_back("quit"); }
        // Asks the runtime whether it is quitting, so the entry tells destruction during shutdown
        // from an ordinary one. It also proves that the flag is set before the objects go.
        void OnDestroy() override { log->push_back(Runtime::Current().IsQuitting() ? "destroy:quitting" : "destroy"); }
    };
    // The log on the left is the component's own pointer, the one on the right the fixture's
    // vector.
    rt.scene().CreateObject("q").AddComponent<Quitter>().log = &log;
    rt.RunFrames(1);
    rt.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"quit", "destroy:quitting"}));
    // The runtime object itself is still alive after Shutdown and can be asked about its now empty
    // scene.
    EXPECT_EQ(rt.scene().ObjectCount(), 0u);
}

TEST(RefTest, CastsAndComparesByIdentity) {
    Runtime rt;
    struct Base : Component {};
    struct Derived : Base {};
    Derived& d = rt.scene().CreateObject("d").AddComponent<Derived>();
    const Ref<Base> base = static_cast<Base&>(d);
    // The handle's static type is Base, but the object behind it is a Derived, so the downcast
    // succeeds.
    const Ref<Derived> back = RefCast<Derived>(base);
    EXPECT_TRUE(back);
    // The two handles have different types; they are equal because they refer to the same
    // component.
    EXPECT_TRUE(back == base);
    struct Other : Component {};
    // The object is no Other, so the cast gives an empty handle that tests false. Going through
    // Component first makes this a question of the object's real type and not of related handle
    // types.
    EXPECT_FALSE(RefCast<Other>(Ref<Component>(static_cast<Component&>(d))));
    EXPECT_FALSE(Ref<Base>{});
}

}  // namespace
