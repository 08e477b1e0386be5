/*
 * Drives a headless engine host frame by frame and checks a scene's lifecycle order, destruction,
 * cloning, lookups, activity and parenting. The fixture owns the host and a string log, and points
 * a file-level pointer at that log, through which the recording components write their hook calls.
 * A typical test builds objects, clears the log to drop the wake-up entries, steps the host and
 * compares the whole sequence, so an extra, missing or reordered call fails it. Other tests hold
 * refs across a destroy or a clone and check what they then resolve to.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Null outside a running test. The fixture sets it before the test body and clears it before its
// own members die.
std::vector<std::string>* journal = nullptr;

// Writes every lifecycle call as "<tag>.<hook>".
class Recorder : public Component {
public:
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}

protected:
    // Tolerates a null journal because hooks can run when no test is listening, such as while the
    // host is being torn down.
    void Note(const char* hook) {
        if (journal) journal->push_back(tag + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Carries a plain value and two refs, so a clone can be checked for copied state as well as for
// where its refs point.
class Counter : public Component {
public:
    int value = 0;
    Ref<GameObject> target;  // a node of its own tree, or outside it
    Ref<Counter> peer;
    // Called on the copy while a tree is cloned. A ref to something inside the copied tree becomes
    // the copy's counterpart, and a ref to something outside comes back unchanged. A ref left out
    // here would still point into the original.
    void RemapReferences(const CloneContext& context) override {
        target = context.Remap(target);
        peer = context.Remap(peer);
    }
};

// Destroys another object from inside its Update.
class Killer : public Component {
public:
    Ref<GameObject> victim;

protected:
    // Destroy is deferred to the end of the frame, so a victim later in the update order still
    // gets its turn. On later frames the ref tests false and nothing is called.
    void Update() override {
        if (victim) Destroy(victim.Get());
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Must happen before the members are destroyed: the log is declared after the host and so dies
    // first, and a hook fired by the dying host would otherwise write into a dead vector.
    void TearDown() override { journal = nullptr; }
    Scene& scene() { return Scene::Of(host.Engine()); }
    testsupport::HeadlessHost host;
    std::vector<std::string> log;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndOnDestroyOnce) {
    GameObject& obj = scene().CreateObject("obj");
    auto& rec = obj.AddComponent<Recorder>("a");
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));  // on add, before any frame
    log.clear();

    // Two frames, so that Start is seen to run once while Update and LateUpdate repeat.
    host.Step();
    host.Step();
    EXPECT_THAT(log, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
    log.clear();

    Ref<GameObject> ref = obj;
    // The same object is queued twice, then its component is queued as well. The three requests
    // must collapse into a single OnDisable and OnDestroy.
    scene().Destroy(obj);
    scene().Destroy(obj);
    scene().Destroy(rec);
    host.Step();
    DestroyImmediate(ref.Get());  // gone already: nothing happens
    host.Step();
    // The frame still updates it; the end of the frame destroys it, once.
    EXPECT_THAT(log, ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

// Awake waits for the first time the object is active in the hierarchy, even though the child
// itself was never switched off.
TEST_F(SceneTest, InactiveObjectWakesAtFirstActivation) {
    GameObject& parent = scene().CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene().CreateObject("child", &parent);
    child.AddComponent<Recorder>("c");
    host.Step();
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
    log.clear();
    host.Step();
    // Switching off and on after the first frame gives OnDisable and OnEnable alone. Awake and
    // Start belong to the first activation and don't repeat, and the step in between adds nothing.
    child.SetActive(false);
    host.Step();
    child.SetActive(true);
    EXPECT_THAT(log, ElementsAre("c.Start", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnEnable"));
}

TEST_F(SceneTest, DisabledComponentSkipsStartAndUpdateUntilEnabled) {
    GameObject& obj = scene().CreateObject("obj");
    auto& rec = obj.AddComponent<Recorder>("a");
    // The component has already woken on being added, so what is held back here is Start and the
    // updates. Start then runs in the first frame after enabling.
    rec.SetEnabled(false);
    log.clear();
    host.Step();
    EXPECT_TRUE(log.empty());
    rec.SetEnabled(true);
    host.Step();
    EXPECT_THAT(log, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

// Order follows when the components were added, not when their objects were created: "second" is
// the older object, yet its component runs between the two on "first". The phases don't interleave
// either, so all Starts come before the first Update.
TEST_F(SceneTest, UpdatesRunInCreationOrder) {
    GameObject& second = scene().CreateObject("second");
    GameObject& first = scene().CreateObject("first");
    first.AddComponent<Recorder>("1");
    second.AddComponent<Recorder>("2");
    first.AddComponent<Recorder>("3");
    second.SetAsFirstSibling();  // sibling order does not change the update order
    log.clear();
    host.Step();
    EXPECT_THAT(log, ElementsAre("1.Start", "2.Start", "3.Start", "1.Update", "2.Update", "3.Update", "1.LateUpdate",
                                 "2.LateUpdate", "3.LateUpdate"));
}

// Components with some of the lifecycle's frame work, each writing what it is called for.
class StartOnly : public Component {
public:
    std::string tag;
    explicit StartOnly(std::string t = "s") : tag(std::move(t)) {}

protected:
    // Writes without a null check, unlike Recorder, so it may be stepped only while the fixture
    // has the journal set. The same holds for the other single-hook classes below.
    void Start() override { journal->push_back(tag + ".Start"); }
};
class UpdateOnly : public Component {
public:
    std::string tag;
    explicit UpdateOnly(std::string t = "u") : tag(std::move(t)) {}
    // Public, unlike the others: where an override is declared does not matter.
    void Update() override { journal->push_back(tag + ".Update"); }
};
// Overrides nothing itself. The scene must still see that it has an Update, inherited from a class
// between it and Component.
class InheritsUpdate : public UpdateOnly {
public:
    InheritsUpdate() : UpdateOnly("i") {}
};
class LateOnly : public Component {
protected:
    // Calling the empty-handed base version must not make the scene treat this component as having
    // no late update; the later frames check that it keeps being visited.
    void LateUpdate() override {
        Component::LateUpdate();  // the base's own, called from the override
        journal->push_back("l.LateUpdate");
    }
};
// Has no hooks at all, so it must never add to the visited count.
class Quiet : public Component {
public:
    int value = 0;
};

// Changes the scene from inside its Update, frame by frame.
class Director : public Component {
public:
    // Must be set before the first step, since calling an empty std::function throws.
    std::function<void(int frame)> script;

protected:
    // Pre-increment makes the first frame number 1, matching the case labels in the script.
    void Update() override { script(++frame); }

private:
    int frame = 0;
};

TEST_F(SceneTest, TheFrameLoopVisitsOnlyComponentsWithFrameWorkKeepingTheLifecycleOrder) {
    GameObject& a = scene().CreateObject("a");
    a.AddComponent<Recorder>("a");
    scene().CreateObject("s").AddComponent<StartOnly>("s");
    auto& u = scene().CreateObject("u").AddComponent<UpdateOnly>("u");
    scene().CreateObject("l").AddComponent<LateOnly>();
    GameObject& later = scene().CreateObject("later");
    later.SetActive(false);
    later.AddComponent<StartOnly>("t");
    auto& director = scene().CreateObject("d").AddComponent<Director>();
    GameObject& inherits = scene().CreateObject("i");
    inherits.AddComponent<InheritsUpdate>();
    for (int i = 0; i < 3; ++i) scene().CreateObject("quiet").AddComponent<Quiet>();
    // The director sits between "l" and "i" in update order, so each change hits components whose
    // turn has passed as well as ones still to come. A change to an earlier one shows next frame,
    // and a change to a later one shows in the same frame.
    director.script = [&](int frame) {
        switch (frame) {
            case 2:  // a new component in the middle of the frame, one before this one disabled
                scene().CreateObject("n").AddComponent<Recorder>("n");
                u.SetEnabled(false);
                scene().CreateObject("quiet").AddComponent<Quiet>();
                break;
            case 3:  // an object after this one deactivated, one before it enabled again
                inherits.SetActive(false);
                u.SetEnabled(true);
                later.SetActive(true);
                break;
            case 4:  // an object before this one destroyed, one after it activated again
                Destroy(&a);
                inherits.SetActive(true);
                break;
            default:
                break;
        }
    };
    log.clear();
    // Transforms and the quiet components have no frame work; a component that has Start
    // alone is visited until it has started (one on an inactive object, until it wakes).
    EXPECT_EQ(scene().VisitedCount(), 7u);

    // In frame 2, "n" wakes at once but gets no Start, Update or LateUpdate until frame 3, and "u"
    // had already updated before being disabled. In frame 3, "i" is switched off before its turn,
    // while "u" is enabled too late for its own. In frame 4, "i" is back in time to update, "t"
    // finally starts, and "a" still gets its LateUpdate before it is destroyed.
    const std::vector<std::vector<std::string>> frames = {
        {"a.Start", "s.Start", "a.Update", "u.Update", "i.Update", "a.LateUpdate", "l.LateUpdate"},
        {"a.Update", "u.Update", "n.Awake", "n.OnEnable", "i.Update", "a.LateUpdate", "l.LateUpdate"},
        {"n.Start", "a.Update", "n.Update", "a.LateUpdate", "l.LateUpdate", "n.LateUpdate"},
        {"t.Start", "a.Update", "u.Update", "i.Update", "n.Update", "a.LateUpdate", "l.LateUpdate", "n.LateUpdate",
         "a.OnDisable", "a.OnDestroy"},
        {"u.Update", "i.Update", "n.Update", "l.LateUpdate", "n.LateUpdate"},
    };
    // From 7, "s" leaves after starting (6), then "n" joins (7). The disabled "u" and the still
    // unstarted "t" keep counting through frame 3. In frame 4 "t" starts and "a" is destroyed,
    // leaving u, l, d, i and n (5).
    const size_t visited[] = {6, 7, 7, 5, 5};
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        host.Step();
        EXPECT_EQ(log, frames[f]);
        EXPECT_EQ(scene().VisitedCount(), visited[f]);
        log.clear();
    }
}

TEST_F(SceneTest, DestroyedObjectRefsTestFalseAtTheEndOfTheFrame) {
    GameObject& victim = scene().CreateObject("victim");
    GameObject& child = scene().CreateObject("child", &victim);
    auto& counter = child.AddComponent<Counter>();
    GameObject& killerObj = scene().CreateObject("killer");
    killerObj.AddComponent<Killer>().victim = victim;
    // Added after the Killer on purpose: the victim's update then comes after the destroy request,
    // which proves that the request is deferred.
    victim.AddComponent<Recorder>("v");
    log.clear();

    Ref<GameObject> victimRef = victim;
    Ref<GameObject> childRef = child;
    Ref<Counter> counterRef = counter;
    host.Step();
    // The victim was updated in the frame it was destroyed in, after the killer.
    EXPECT_THAT(log, ElementsAre("v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(counterRef);
    EXPECT_EQ(counterRef.Get(), nullptr);
    // Get() reports a dead ref as null, but going through the arrow throws instead of
    // dereferencing it.
    EXPECT_THROW((void)counterRef->value, std::logic_error);
    // Only the killer's object remains, because the child went with its parent.
    EXPECT_EQ(scene().ObjectCount(), 1u);
}

TEST_F(SceneTest, TaskAwaitingADestroyedObjectsTokenEnds) {
    GameObject& obj = scene().CreateObject("owner");
    bool cleanedUp = false;
    bool reachedEnd = false;
    // The coroutine reaches the captured flags through this lambda object, so the lambda has to
    // outlive the task. Declaring it before the task ensures that. The token is taken by value and
    // lives in the coroutine's own frame.
    auto body = [&](CancelToken token) -> Task<void> {
        // Its destructor runs when the coroutine's locals are unwound, which shows that
        // cancellation releases them and doesn't just abandon the suspended frame.
        struct Cleanup {
            bool* flag;
            ~Cleanup() { *flag = true; }
        } cleanup{&cleanedUp};
        // Still pending after the three frames run below, so it is the cancelled token that ends
        // the wait. Cancellation leaves the body from here, and the line after it must not run.
        co_await Delay(60000, token);
        reachedEnd = true;
    };
    auto task = body(obj.LifetimeToken());
    host.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());

    DestroyImmediate(&obj);
    // Completion is awaited within a small bound, as the task need not finish inside
    // DestroyImmediate itself.
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 3));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(cleanedUp);
    EXPECT_FALSE(reachedEnd);
}

TEST_F(SceneTest, InstantiateCopiesTreeStateAndRemapsInnerRefs) {
    auto tmpl = GameObject::CreateDetached("Enemy");
    tmpl->SetLayer(5);
    tmpl->GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& head = tmpl->CreateChild("Head");
    // Gives the child a state that differs from the default, so the copy can be seen to keep it.
    head.SetActive(false);
    GameObject& outside = scene().CreateObject("outside");
    auto& c = tmpl->AddComponent<Counter>();
    c.value = 42;
    // One ref points inside the template's tree and the other outside it, covering both outcomes
    // of remapping.
    c.target = head;
    c.peer = outside.AddComponent<Counter>();
    tmpl->AddComponent<Recorder>("t");
    EXPECT_TRUE(log.empty());  // templates have no lifecycle

    GameObject& parent = scene().CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    // The copy lands under an active parent, so its Recorder wakes during this call, without a
    // frame being run.
    GameObject& copy = Instantiate(*tmpl, &parent);
    EXPECT_THAT(log, ElementsAre("t.Awake", "t.OnEnable"));
    EXPECT_EQ(copy.Name(), "Enemy(Clone)");
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vec3(1, 2, 3));  // local placement kept
    // The parent's 10 plus the kept local 1 gives x = 11.
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(11, 2, 3));
    auto* cc = copy.GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cc, &c);
    EXPECT_EQ(cc->value, 42);
    EXPECT_EQ(cc->target.Get(), copy.FindChild("Head"));  // inside the tree: the copy's own
    EXPECT_FALSE(copy.FindChild("Head")->ActiveSelf());
    EXPECT_EQ(cc->peer.Get(), outside.GetComponent<Counter>());  // outside: unchanged
    cc->value = 7;
    EXPECT_EQ(c.value, 42);

    // A copy of a component hands back the copy's component of the same place.
    Counter& again = scene().Instantiate(*cc);
    EXPECT_EQ(again.value, 7);
    EXPECT_EQ(again.GetGameObject().Name(), "Enemy(Clone)(Clone)");
}

TEST_F(SceneTest, HierarchySiblingsAndFinds) {
    GameObject& root = scene().CreateObject("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = root.CreateChild("b");
    GameObject& c = root.CreateChild("c");
    GameObject& deep = b.CreateChild("deep");
    deep.AddComponent<Counter>().value = 3;

    c.SetAsFirstSibling();
    EXPECT_THAT(root.Children(), ElementsAre(&c, &a, &b));
    // An index past the end is clamped: c, a, b becomes c, b, a, with "a" at index 2.
    a.SetSiblingIndex(99);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
    EXPECT_EQ(root.FindChild("b/deep"), &deep);
    EXPECT_EQ(root.FindChild("b/missing"), nullptr);
    // An empty path segment matches nothing; it isn't skipped.
    EXPECT_EQ(root.FindChild("b//deep"), nullptr);
    // A scene path starts with the root's own name, whereas FindChild starts below the object it
    // is called on. A bare name also finds a nested object.
    EXPECT_EQ(scene().Find("root/b/deep"), &deep);
    EXPECT_EQ(scene().Find("deep"), &deep);

    b.SetActive(false);
    EXPECT_EQ(scene().Find("deep"), nullptr);  // only active objects
    EXPECT_EQ(root.FindChild("b/deep"), &deep);
    // Component searches skip inactive objects unless passed true, while FindChild above ignores
    // activity altogether.
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(true)->value, 3);
    EXPECT_EQ(scene().FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(scene().FindObjectsOfType<Counter>(true).size(), 1u);

    // A refused move returns false and leaves the parent as it was.
    EXPECT_FALSE(root.SetParent(&deep));  // no cycles
    EXPECT_EQ(root.Parent(), nullptr);
    // Leaving the inactive "b" is enough to make it active, since its own flag was never cleared.
    ASSERT_TRUE(deep.SetParent(nullptr));
    EXPECT_EQ(scene().Find("deep"), &deep);  // a root now, active again
}

// An object's activity in the hierarchy is remembered between changes; every kind of change
// above it must show at once, and only the active components update.
TEST_F(SceneTest, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    GameObject& top = scene().CreateObject("top");
    GameObject& middle = top.CreateChild("middle");
    GameObject& leaf = middle.CreateChild("leaf");
    GameObject& off = scene().CreateObject("off");
    off.SetActive(false);
    auto& counted = leaf.AddComponent<Recorder>("leaf");
    // Gets Start out of the way before the cases begin.
    host.Step();
    log.clear();

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool active;
    };
    // The cases build on one another and must stay in this order. "Made a root", for example,
    // turns the leaf active because the case before it left its root inactive.
    const std::vector<Case> cases = {
        {"the top made inactive", [&] { top.SetActive(false); }, false},
        {"the top made active again", [&] { top.SetActive(true); }, true},
        {"moved under an inactive root", [&] { middle.SetParent(&off); }, false},
        {"that root made active", [&] { off.SetActive(true); }, true},
        {"its root made inactive again", [&] { off.SetActive(false); }, false},
        {"made a root", [&] { middle.SetParent(nullptr); }, true},
        {"itself made inactive", [&] { leaf.SetActive(false); }, false},
        {"itself made active", [&] { leaf.SetActive(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        (void)leaf.ActiveInHierarchy();  // remembered before the change
        c.apply();
        EXPECT_EQ(leaf.ActiveInHierarchy(), c.active);
        EXPECT_EQ(counted.IsActiveAndEnabled(), c.active);
        // Drops the OnEnable or OnDisable that the change itself caused, so what follows comes
        // from the frame alone.
        log.clear();
        host.Step();
        EXPECT_EQ(std::count(log.begin(), log.end(), "leaf.Update"), c.active ? 1 : 0);
    }

    // A copy made of an inactive tree is inactive below, and wakes with its root.
    middle.SetActive(false);
    // The leaf's own flag is still on in the copy. It reads as inactive purely because of the
    // copied root above it, so activating that root is enough.
    GameObject& copy = scene().Instantiate(middle);
    ASSERT_NE(copy.FindChild("leaf"), nullptr);
    GameObject& copiedLeaf = *copy.FindChild("leaf");
    EXPECT_FALSE(copy.ActiveInHierarchy());
    EXPECT_FALSE(copiedLeaf.ActiveInHierarchy());
    copy.SetActive(true);
    EXPECT_TRUE(copiedLeaf.ActiveInHierarchy());
}

namespace {
class Shape : public Component {};
class Square : public Shape {};
// Not a Component, so it can be reached from one only by a cast across to another base.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedSquare : public Square, public Tagged {};
}  // namespace

// Lookups by kind find derived kinds and interfaces a component has beside its base, the same
// on every ask, and nothing of another kind.
TEST_F(SceneTest, ComponentLookupsByKindFindDerivedKindsAndInterfaces) {
    GameObject& object = scene().CreateObject("object");
    object.AddComponent<Counter>();
    auto& square = object.AddComponent<Square>();
    auto& tagged = object.AddComponent<TaggedSquare>();
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        // With several matches, the first one added wins, and a derived kind counts as a match.
        EXPECT_EQ(object.GetComponent<Shape>(), &square);
        EXPECT_EQ(object.GetComponents<Square>(), (std::vector<Square*>{&square, &tagged}));
        EXPECT_EQ(object.GetComponent<TaggedSquare>(), &tagged);
        // The Tagged part need not share the component's address. Comparing with static_cast and
        // then reading the tag shows that the pointer was adjusted to the right base.
        Tagged* found = ObjectCast<Tagged>(static_cast<Component*>(&tagged));
        ASSERT_EQ(found, static_cast<Tagged*>(&tagged));
        EXPECT_EQ(found->tag, 7);
        EXPECT_EQ(ObjectCast<Tagged>(static_cast<Component*>(&square)), nullptr);
        EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    }
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalPlacement) {
    GameObject& from = scene().CreateObject("from");
    from.GetTransform().SetLocalPosition({5, 0, 0});
    GameObject& to = scene().CreateObject("to");
    to.GetTransform().SetLocalPosition({0, 3, 0});
    to.GetTransform().SetLocalRotation(90);
    to.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& obj = from.CreateChild("obj");
    obj.GetTransform().SetLocalPosition({1, 0, -1});

    // Keeps the world position (5+1, 0, -1). Under "to", that means taking off the offset (6, -3),
    // turning it back by 90 degrees (-3, -6) and halving it (-1.5, -3). The local scale becomes
    // 1/2 to cancel the parent's 2.
    ASSERT_TRUE(obj.SetParent(&to, true));
    Vec3 world = obj.GetTransform().Position();
    EXPECT_NEAR(world.x, 6, 1e-5);
    EXPECT_NEAR(world.y, 0, 1e-5);
    EXPECT_NEAR(world.z, -1, 1e-5);
    EXPECT_NEAR(obj.GetTransform().LocalScale().x, 0.5f, 1e-5);

    // Without keeping the world placement, the local x of -1.5 is simply read under "from", so the
    // object jumps to x = 3.5.
    ASSERT_TRUE(obj.SetParent(&from, false));
    Vec3 local = obj.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -1.5f, 1e-5);  // the local values stay as they were under "to"
    EXPECT_NEAR(obj.GetTransform().Position().x, 5 + local.x, 1e-5);
}

TEST_F(SceneTest, ClearKeepsObjectsKeptAcrossLoads) {
    GameObject& kept = scene().CreateObject("kept");
    GameObject& keptChild = kept.CreateChild("child");
    scene().KeepAcrossLoads(keptChild);  // keeps its whole root
    GameObject& level = scene().CreateObject("level");
    level.AddComponent<Recorder>("l");
    Ref<GameObject> levelRef = level;
    int cleared = 0;
    scene().AddClearListener([&] { ++cleared; });

    auto tmpl = GameObject::CreateDetached("Next");
    // Clears the scene at once, with no frame needed, and then adds a copy of the template as a
    // new root after the kept ones.
    GameObject& next = scene().Load(*tmpl);
    EXPECT_FALSE(levelRef);
    EXPECT_THAT(log, ElementsAre("l.Awake", "l.OnEnable", "l.OnDisable", "l.OnDestroy"));
    EXPECT_EQ(cleared, 1);
    EXPECT_THAT(scene().Roots(), ElementsAre(&kept, &next));
    EXPECT_TRUE(kept.IsKeptAcrossLoads());
}

TEST_F(SceneTest, ExceptionInOneComponentDoesNotStopTheOthers) {
    // Added before the good component, so the throw comes while the other's Update is still due in
    // the same pass.
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture capture;
    scene().CreateObject("bad").AddComponent<Thrower>();
    scene().CreateObject("good").AddComponent<Recorder>("g");
    log.clear();
    host.Step();
    EXPECT_THAT(log, ElementsAre("g.Start", "g.Update", "g.LateUpdate"));
    EXPECT_EQ(capture.Count(LogLevel::Exception, "boom"), 1);
}

TEST_F(SceneTest, ObjectMayDestroyItselfFromItsOwnCallbacks) {
    struct SelfDestroyer : Component {
        int updates = 0;
        void Update() override {
            DestroyImmediate(&GetGameObject());
            ++updates;  // still safe: the memory goes at the end of the frame's destroy phase
        }
        // Runs from within the destruction that Update began, so this second request re-enters it
        // and must do nothing more.
        void OnDestroy() override { DestroyImmediate(&GetGameObject()); }
    };
    GameObject& obj = scene().CreateObject("self");
    // Added before the self-destroyer, so the child updates first. It then goes with its parent
    // during the update phase, which is why no LateUpdate is expected.
    obj.CreateChild("child").AddComponent<Recorder>("c");
    Ref<SelfDestroyer> ref = obj.AddComponent<SelfDestroyer>();
    log.clear();
    host.Step();
    EXPECT_FALSE(ref);
    EXPECT_THAT(log, ElementsAre("c.Start", "c.Update", "c.OnDisable", "c.OnDestroy"));
    host.Step();
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(SceneTest, ComponentDestroyedAloneLeavesItsObject) {
    GameObject& obj = scene().CreateObject("obj");
    auto& rec = obj.AddComponent<Recorder>("a");
    Ref<Recorder> ref = rec;
    scene().DestroyImmediate(rec);
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(obj.IsAlive());
    LogCapture capture;
    // An object can't lose its transform: the request logs an error and changes nothing.
    scene().DestroyImmediate(obj.GetTransform());
    EXPECT_EQ(capture.Count(LogLevel::Error, "transform"), 1);
    EXPECT_TRUE(obj.GetTransform().IsAlive());
}

}  // namespace
