/*
 * Leaves of a badge tree read global flags when an event fires, and a changed state then travels
 * through the parents to the root and to the widgets bound on the way. Tree and LongTree set the
 * flags and the id list, register node factories and then initialise the one shared RedDotRoot, in
 * that order, since the nodes are made from those data. Tests change the data first and fire the
 * event second. Handler counts on events and nodes show who is still listening after a rebuild, a
 * clear or a destruction. The closing tests cover the daily markers, whose last check is kept as
 * text in the preferences.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/ui/RedDot.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/RedDotRoot.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace game;
using testsupport::HeadlessHost;

namespace {
// A leaf over a flag the test sets, refreshed by the store's change event.
bool packOn = false, monthCardOn = false;
// The leaf keeps a reference, so the flag must outlive it; the globals above do. Changing the flag
// alone does nothing until the event makes the leaf compute its state again.
struct FlagLeaf : RedDotLeafNode {
    explicit FlagLeaf(bool& flag) : flag(flag) {}
    bool IsRedDot() override { return flag; }
    void OnInit() override {
        RedDotLeafNode::OnInit();
        // Subscribing here and not in the constructor means that a node listens only once it is
        // initialised. The handler counts of the long-branch tests rest on this.
        Subscribe(Events::OnStoreChanged, [this] { UpdateState(); });
    }
    bool& flag;
};

// One child per owned id, rebuilt when the hero list changes.
std::vector<int64_t> owned;
// Each id becomes a path segment: 7 yields "Hero/7" with one leaf, "Hero/7/LevelUp".
struct OwnedBranch : RedDotBranchNode {
    std::vector<int64_t> GetChildValues() override { return owned; }
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override {
        std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> kids;
        // Id 7 shares the flag of Store/Pack and every other id that of Store/MonthCard, so one
        // flag can light a leaf under two top branches at once.
        kids.emplace_back("LevelUp", std::make_unique<FlagLeaf>(value == 7 ? packOn : monthCardOn));
        return RedDotUtils::Build(std::move(kids));
    }
    void OnInit() override {
        RedDotBranchNode::OnInit();
        // A change to `owned` reaches the tree only through this event.
        Subscribe(Events::OnHeroNew, [this] { ReconstructNode(); });
    }
};

struct Tree {
    HeadlessHost host;
    std::vector<std::pair<bool, int>> storeEvents, rootEvents;
    Tree() {
        packOn = monthCardOn = false;
        owned = {7, 9};
        auto& r = RedDotRoot::Instance();
        r.RegisterNode("Store/Pack", [] { return std::make_unique<FlagLeaf>(packOn); });
        r.RegisterNode("Store/MonthCard", [] { return std::make_unique<FlagLeaf>(monthCardOn); });
        r.RegisterNode("Hero", [] { return std::make_unique<OwnedBranch>(); });
        r.Init();
        // The recorders subscribe after Init: the path exists only then, and the first computation
        // stays out of the recorded events.
        r.Path("Store")->OnStateChanged.Subscribe([this](bool s, int32_t c) { storeEvents.push_back({s, c}); });
        r.root->OnStateChanged.Subscribe([this](bool s, int32_t c) { rootEvents.push_back({s, c}); });
    }
};
}  // namespace

TEST(BadgeTreeTest, PathsNameTheFixedTree) {
    Tree t;
    auto& r = RedDotRoot::Instance();
    EXPECT_NE(dynamic_cast<FlagLeaf*>(r.Path("Store/Pack")), nullptr);
    EXPECT_EQ(r.Path("Store/Nothing"), nullptr);
    // A path must be whole and start just below the root. A leaf's own name, an empty path and a
    // trailing slash all find nothing.
    EXPECT_EQ(r.Path("Pack"), nullptr);
    EXPECT_EQ(r.Path(""), nullptr);
    EXPECT_EQ(r.Path("Store/Pack/"), nullptr);
    // Every path of the table exists; unregistered leaves stand unlit.
    for (const auto& node : RedDotRoot::FixedTree()) EXPECT_NE(r.Path(node.path), nullptr) << node.path;
    EXPECT_FALSE(r.Path("Home/BattlePass/BattlePassTask/BattlePassTaskWeekly")->GetRedDotState());
    std::vector<std::string> top;
    for (auto& [tag, child] : r.root->children) top.push_back(tag);
    // The vectors are compared in sequence, so the order of the top branches is checked along with
    // their names.
    EXPECT_EQ(top, (std::vector<std::string>{"Wonderland", "Hero", "Explore", "Friend", "PlayerSetting", "Home", "BigMap",
                                             "Challenge", "Mail", "Store"}));
    EXPECT_NE(r.Path("Hero/7/LevelUp"), nullptr);
    // A factory is refused for a node that the fixed tree gives children of its own.
    EXPECT_FALSE(r.RegisterNode("Store", [] { return std::make_unique<RedDotNode>(); }));  // a grouping node
    r.Clear();
    EXPECT_EQ(r.Path("Store/Pack"), nullptr);
}

TEST(BadgeTreeTest, ALeafChangeRunsUpTheTreeOnce) {
    Tree t;
    auto* pack = static_cast<FlagLeaf*>(RedDotRoot::Instance().Path("Store/Pack"));
    int leafEvents = 0;
    pack->OnStateChanged.Subscribe([&](bool, int32_t) { ++leafEvents; });
    packOn = true;
    Events::OnStoreChanged.Fire();
    EXPECT_EQ(leafEvents, 1);
    EXPECT_EQ(t.storeEvents, (std::vector<std::pair<bool, int>>{{true, 1}}));
    // The hero leaf of id 7 shares the flag and lit too: the root hears each of its two lit
    // children once, and counts both.
    EXPECT_EQ(t.rootEvents.size(), 2u);
    EXPECT_EQ(t.rootEvents.back(), (std::pair<bool, int>{true, 2}));

    Events::OnStoreChanged.Fire();  // unchanged: nothing fires
    EXPECT_EQ(leafEvents, 1);
    // This lights Store/MonthCard and the hero leaf of id 9. A parent counts its lit children and
    // does not add up their counts: a sum at the root would be 2 + 2 = 4, while the expected count
    // is 2.
    monthCardOn = true;
    Events::OnStoreChanged.Fire();
    // Store counts its two lit leaves; the root still counts Store once, and Hero once.
    EXPECT_EQ(t.storeEvents.back(), (std::pair<bool, int>{true, 2}));
    EXPECT_EQ(t.rootEvents.back().second, 2);
}

TEST(BadgeTreeTest, AWidgetFollowsItsNodeUntilBoundElsewhere) {
    Tree t;
    testsupport::UiDriver ui{t.host};
    engine::GameObject& canvas = ui.Canvas();
    engine::GameObject& dot = ui.Box("dot", canvas, {0, 0}, {20, 20});
    auto& holder = dot.AddComponent<CompositeStateHolder>();
    // State 0 is the unlit look and 1 the lit one, so the holder needs two.
    holder.states->resize(2);
    auto& widget = dot.AddComponent<RedDot>();
    widget.redDotState = engine::Ref<CompositeStateHolder>(&holder);

    packOn = true;
    Events::OnStoreChanged.Fire();
    // The flag was lit before the widget was bound, so Bind itself must show the node's present
    // state instead of waiting for the next change.
    widget.Bind(RedDotRoot::Instance().Path("Store"));
    EXPECT_EQ(holder.CurrentState(), 1);
    packOn = false;
    Events::OnStoreChanged.Fire();
    EXPECT_EQ(holder.CurrentState(), 0);
    // Binding to null ends the following of Store: the flag lights Store again below, and the
    // widget stays at 0.
    widget.Bind(RedDotRoot::Instance().Path("No/Such"));
    packOn = true;
    Events::OnStoreChanged.Fire();
    EXPECT_EQ(holder.CurrentState(), 0);
    // Rebinding many times keeps one subscription.
    for (int i = 0; i < 50; ++i) widget.Bind(RedDotRoot::Instance().Path("Store/Pack"));
    EXPECT_EQ(RedDotRoot::Instance().Path("Store/Pack")->OnStateChanged.HandlerCount(), 2u);  // parent + widget
    EXPECT_EQ(holder.CurrentState(), 1);
    // Only the parent's handler may remain once the widget is gone.
    t.host.Scene().DestroyImmediate(dot);
    EXPECT_EQ(RedDotRoot::Instance().Path("Store/Pack")->OnStateChanged.HandlerCount(), 1u);
}

// A badge in a part of a window never shown is never awakened, and so never hears its
// destruction: it must stop following its node all the same.
TEST(BadgeTreeTest, ABadgeThatWasNeverShownStopsFollowingItsNodeWhenItGoes) {
    Tree t;
    testsupport::UiDriver ui{t.host};
    engine::GameObject& canvas = ui.Canvas();
    engine::GameObject& hidden = ui.Box("hidden", canvas, {0, 0}, {20, 20});
    // The parent is made inactive before the badge is added, which is what keeps the badge from
    // waking.
    hidden.SetActive(false);
    engine::GameObject& dot = ui.Box("dot", hidden, {0, 0}, {20, 20});
    auto& holder = dot.AddComponent<CompositeStateHolder>();
    holder.states->resize(2);
    auto& widget = dot.AddComponent<RedDot>();
    widget.redDotState = engine::Ref<CompositeStateHolder>(&holder);
    RedDotNode* node = RedDotRoot::Instance().Path("Store/Pack");
    widget.Bind(node);
    // The count is taken after Bind, so exactly the badge's own handler must be missing later.
    const size_t following = node->OnStateChanged.HandlerCount();
    t.host.Scene().DestroyImmediate(hidden);
    t.host.RunFrames(1);  // the objects destroyed are deleted at the frame's end
    EXPECT_EQ(node->OnStateChanged.HandlerCount(), following - 1);
    // Flipping the flag guarantees a real change, so the node does raise its event and would reach
    // a handler left behind.
    packOn = !packOn;
    Events::OnStoreChanged.Fire();  // calls no badge that is gone
}

TEST(BadgeTreeTest, BranchRebuildAndClearReleaseEverySubscription) {
    Tree t;
    auto& r = RedDotRoot::Instance();
    size_t base = Events::OnStoreChanged.HandlerCount();  // 2 store leaves + 2 hero leaves
    EXPECT_EQ(base, 4u);
    // One leaf per hero beside the two of the store: three ids give 2 + 3 = 5 handlers, and the
    // single id further down gives 2 + 1 = 3. A rebuild that kept its old children listening would
    // give more.
    owned = {7, 9, 11};
    Events::OnHeroNew.Fire();
    EXPECT_NE(r.Path("Hero/11/LevelUp"), nullptr);
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 5u);
    owned = {9};
    Events::OnHeroNew.Fire();
    EXPECT_EQ(r.Path("Hero/7"), nullptr);
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 3u);

    // A fresh tree after Clear computes its leaves from the data as it is now.
    r.Clear();
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 0u);
    EXPECT_EQ(Events::OnHeroNew.HandlerCount(), 0u);
    // No event is fired here, so the lit state can only come from Init reading the flag. The
    // factories registered before Clear are still in use.
    packOn = true;
    r.Init();
    EXPECT_TRUE(r.Path("Store/Pack")->GetRedDotState());
    EXPECT_TRUE(r.Path("Store")->GetRedDotState());
    EXPECT_EQ(r.Path("Store")->GetRedDotCount(), 1);
}

namespace {
// A roster longer than a branch initialises at once, its one lit child (7) the last.
struct LongTree {
    HeadlessHost host;
    // The driver is built from the host and must be declared after it.
    testsupport::UiDriver ui{host};
    CompositeStateHolder* heroBadge = nullptr;
    // Forty children are left waiting, whatever the size of the first batch.
    static constexpr size_t kHeroes = RedDotRoot::kChildrenAtOnce + 40;
    LongTree() {
        // The flag is on before Init, so id 7 is lit from the moment it joins.
        packOn = true;
        monthCardOn = false;
        owned.clear();
        // The loop adds kHeroes - 1 ids from 101 upwards, and 7 completes the number. Starting
        // above 100 keeps 6, 7 and 8 out of the sequence, which the tests use as an unknown, the
        // lit and a new hero.
        for (size_t i = 1; i < kHeroes; ++i) owned.push_back(100 + static_cast<int64_t>(i));
        owned.push_back(7);
        auto& r = RedDotRoot::Instance();
        r.RegisterNode("Store/Pack", [] { return std::make_unique<FlagLeaf>(packOn); });
        r.RegisterNode("Store/MonthCard", [] { return std::make_unique<FlagLeaf>(monthCardOn); });
        r.RegisterNode("Hero", [] { return std::make_unique<OwnedBranch>(); });
        r.Init();
        engine::GameObject& dot = ui.Box("dot", ui.Canvas(), {0, 0}, {20, 20});
        heroBadge = &dot.AddComponent<CompositeStateHolder>();
        heroBadge->states->resize(2);
        auto& widget = dot.AddComponent<RedDot>();
        widget.redDotState = engine::Ref<CompositeStateHolder>(heroBadge);
        // Bound straight after Init, the badge can show the lit hero only if a later join is
        // reported up the tree.
        widget.Bind(r.Path("Hero"));
    }
    size_t HeroChildren() { return RedDotRoot::Instance().Path("Hero")->children.size(); }
};
}  // namespace

TEST(BadgeTreeTest, ALongBranchJoinsItsChildrenInTheFramesAfterInitAndTheirBadgesFollow) {
    LongTree t;
    auto& r = RedDotRoot::Instance();
    const size_t atOnce = RedDotRoot::kChildrenAtOnce;
    // With forty waiting, the lit child at the end of the list cannot be in the first batch.
    ASSERT_EQ(r.ChildrenWaiting(), LongTree::kHeroes - atOnce);
    // Only the children initialised listen: two store leaves and the first heroes.
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 2 + atOnce);
    EXPECT_EQ(t.heroBadge->CurrentState(), 0) << "the lit hero has not joined yet";
    ASSERT_TRUE(t.host.RunUntil([&] { return r.ChildrenWaiting() == 0; }, 600));
    EXPECT_EQ(t.heroBadge->CurrentState(), 1) << "the hero badge did not hear its lit child join";
    EXPECT_EQ(r.Path("Hero")->GetRedDotCount(), 1);
    EXPECT_EQ(t.HeroChildren(), LongTree::kHeroes);
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 2 + LongTree::kHeroes);
    // A joined child follows its data as any other.
    packOn = false;
    // The change passes from the leaf of id 7 through its hero node to the branch and the badge,
    // though that child joined frames after Init.
    Events::OnStoreChanged.Fire();
    EXPECT_EQ(t.heroBadge->CurrentState(), 0);
    EXPECT_FALSE(r.Path("Hero")->GetRedDotState());
}

TEST(BadgeTreeTest, APathToAWaitingChildJoinsItWholeAtOnce) {
    LongTree t;
    auto& r = RedDotRoot::Instance();
    const size_t waiting = r.ChildrenWaiting();
    // Asking for a path joins the waiting child on the spot, down to its leaf, without a frame
    // having to run.
    RedDotNode* leaf = r.Path("Hero/7/LevelUp");
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->GetRedDotState());
    // Just the child asked for leaves the queue, 40 to 39, and the badge already hears of it.
    EXPECT_EQ(r.ChildrenWaiting(), waiting - 1);
    EXPECT_EQ(t.heroBadge->CurrentState(), 1);
    EXPECT_EQ(r.Path("Hero/7/LevelUp"), leaf) << "joined twice";
    // Id 6 is not owned, so the lookup finds nothing and takes no child from the queue.
    EXPECT_EQ(r.Path("Hero/6"), nullptr);
    EXPECT_EQ(r.ChildrenWaiting(), waiting - 1);
    ASSERT_TRUE(t.host.RunUntil([&] { return r.ChildrenWaiting() == 0; }, 600));
    // Had id 7 stayed queued after its early join, it would be added a second time here and both
    // counts would be one too high.
    EXPECT_EQ(t.HeroChildren(), LongTree::kHeroes);
    EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 2 + LongTree::kHeroes);
}

TEST(BadgeTreeTest, ARebuildOrAClearWhileChildrenWaitLeavesEachChildOnceAndNoneListening) {
    {
        // Each case has its own scope because both use the one RedDotRoot: the first fixture ends
        // before the second registers its nodes.
        LongTree t;
        auto& r = RedDotRoot::Instance();
        ASSERT_GT(r.ChildrenWaiting(), 0u);
        owned.push_back(8);  // a new hero: the branch makes every child itself
        Events::OnHeroNew.Fire();
        EXPECT_EQ(r.ChildrenWaiting(), 0u);
        // The frames give an entry left over in the queue time to join, which would show as a
        // duplicate in the counts below.
        t.host.RunFrames(5);
        EXPECT_EQ(t.HeroChildren(), LongTree::kHeroes + 1);
        EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 2 + LongTree::kHeroes + 1);
        owned = {7};  // and a roster grown short again
        Events::OnHeroNew.Fire();
        t.host.RunFrames(5);
        EXPECT_EQ(t.HeroChildren(), 1u);
        // Two store leaves and the one hero left make 3. That hero is 7, so the branch is lit.
        EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 3u);
        EXPECT_TRUE(r.Path("Hero")->GetRedDotState());
    }
    {
        LongTree t;
        auto& r = RedDotRoot::Instance();
        ASSERT_GT(r.ChildrenWaiting(), 0u);
        r.Clear();
        EXPECT_EQ(r.ChildrenWaiting(), 0u);
        t.host.RunFrames(5);  // nothing joins a tree that is gone
        EXPECT_EQ(Events::OnStoreChanged.HandlerCount(), 0u);
        EXPECT_EQ(r.Path("Hero"), nullptr);
    }
}

namespace {
// Turns a local wall-clock time into the millisecond timestamp that the markers store and the test
// clock takes. The last two zeros are the seconds and milliseconds.
int64_t Local(int y, int mo, int d, int h, int mi) { return TimeUtils::ToTimeStamp({y, mo, d, h, mi, 0, 0}); }
}  // namespace

TEST(BadgeTreeTest, DailyMarkerNeedsACheckOncePerGameDay) {
    testsupport::HostOptions options;
    // The zone is fixed because the game day turns at a local hour; the cases below would
    // otherwise depend on the machine.
    options.timeZone = "Asia/Shanghai";
    HeadlessHost host(options);
    auto& store = host.Engine().Attach(std::make_unique<engine::Preferences>());
    auto& checks = RedDotDailyChecks::Instance();
    EXPECT_EQ(checks.formLessonDailyCheck.saveKey, "FormLessonCheckTime");
    EXPECT_EQ(checks.drawNormalDailyCheck.saveKey, "DrawNormalCheckTime");

    // Nothing stored: a check is needed, and "0" is written.
    RedDotDailyCheck& draw = checks.drawNormalDailyCheck;
    EXPECT_TRUE(draw.NeedCheck());
    EXPECT_EQ(store.GetString("DrawNormalCheckTime"), "0");
    int marked = 0;
    draw.OnCheckMarked.Subscribe([&] { ++marked; });
    draw.MarkChecked();
    // A second mark on the same game day raises no event, so the count stays at 1.
    draw.MarkChecked();
    EXPECT_EQ(marked, 1);
    // The exact comparison works because no frame runs between marking and reading, so the host's
    // clock has not moved.
    EXPECT_EQ(store.GetString("DrawNormalCheckTime"), std::to_string(TimeUtils::GetTimeStamp()));
    EXPECT_FALSE(draw.NeedCheck());
    draw.MarkUnchecked();
    EXPECT_EQ(store.GetString("DrawNormalCheckTime"), "0");
    EXPECT_TRUE(draw.NeedCheck());

    // 03:59 and 04:00 of the same local date are different game days; 04:00 and 23:00 the same.
    struct Case {
        int64_t stored, now;
        bool need;
    };
    // The third case crosses midnight but not 04:00, from 23:00 to 03:30, and stays in one game
    // day; an hour later, at 04:30, a check is due again.
    for (Case c : {Case{Local(2026, 3, 10, 3, 59), Local(2026, 3, 10, 4, 0), true},
                   Case{Local(2026, 3, 10, 4, 0), Local(2026, 3, 10, 23, 0), false},
                   Case{Local(2026, 3, 10, 23, 0), Local(2026, 3, 11, 3, 30), false},
                   Case{Local(2026, 3, 10, 23, 0), Local(2026, 3, 11, 4, 30), true}}) {
        RedDotDailyCheck marker("Challenge");
        // The text is stored after the marker is constructed, so NeedCheck has to read the store
        // when called.
        store.SetString(marker.saveKey, std::to_string(c.stored));
        host.Clock().SetUtcMs(c.now);
        host.Step();
        EXPECT_EQ(marker.NeedCheck(), c.need) << c.stored << " → " << c.now;
    }
    // A stored text that is no number counts as never marked, and is rewritten.
    for (const char* bad : {"", "abc", "12x", "99999999999999999999"}) {
        RedDotDailyCheck marker("DungeonGold");
        store.SetString(marker.saveKey, bad);
        EXPECT_TRUE(marker.NeedCheck()) << bad;
        EXPECT_EQ(marker.dayCheckTime, 0);
        EXPECT_EQ(store.GetString(marker.saveKey), "0");
    }
}

TEST(BadgeTreeTest, DailyMarkerSurvivesARestartThroughTheStoreFile) {
    HeadlessHost host;
    // The process id in the name keeps test runs side by side from sharing a file; one left by an
    // earlier run is removed first.
    auto file = std::filesystem::temp_directory_path() / ("badge-prefs-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    {
        host.Engine().Attach(std::make_unique<engine::Preferences>(file));
        RedDotDailyCheck marker("DungeonExp");
        marker.MarkChecked();
    }
    // The block ends the marker, while the store was handed to the engine. A second store on the
    // same file therefore sees only what the mark has already written to disk.
    engine::Preferences reader(file);
    EXPECT_EQ(reader.GetString("DungeonExpCheckTime"), std::to_string(TimeUtils::GetTimeStamp()));
    std::filesystem::remove(file);
}
