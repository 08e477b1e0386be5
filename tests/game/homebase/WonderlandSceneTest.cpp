// The home-base scene built from a map: depth, frame yields, icons with their reward clock and
// clicks, walkers on the path graph, and the camera's bounds and glide.

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/Cloud.h"
#include "game/homebase/WonderlandCharacter.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/WonderlandLoader.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Colliders.h"
#include "engine/render/Renderers.h"
#include "game/core/Paths.h"
#include "game/playerui/RewardText.h"
#include "game/ui/StandInArtMaker.h"
#include "tests/game/homebase/HomebaseTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using namespace homebasetest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Checks the home-base scene by running it in a simulated host and reading back what its objects
// did. A typical scene test puts building data through Load, hands a map to OpenScene, then moves
// the clock or presses through the driver and looks at the icons, the server's call counts and the
// shared logic() and data() state. That order matters: the data has to be there before the scene
// opens, since icons are matched to it by slot while they are built. The camera tests need no
// scene and drive a WonderlandControl on two bare objects.
BuildingObjData BuildingRecord(int32_t objId, int32_t id, int32_t pos, float x, float y) {
    BuildingObjData b;
    b.type = 1, b.objId = objId, b.id = id, b.pos = pos, b.x = x, b.y = y;
    return b;
}

// The driver is bound to the host of the base fixture, which is constructed first, so the
// reference is valid for the whole test.
class WonderlandSceneTest : public HomebaseNetTest {
protected:
    testsupport::UiDriver driver{host};
};

// Two bands are pinned down. Kinds 1, 2 and 4 run from -100 at the top of the map (y 40.96) to
// -300 at its foot, so y 0 gives -200; kind 3 runs from -2 to -98 around -50. Heights beyond
// ±40.96 are held at the band's end: y 100 still gives -100, and y -100 gives -98 for kind 3.
TEST(WonderlandLayoutTest, DepthFollowsHeightAndKind) {
    struct Case {
        float y;
        int32_t type;
        float z;
    };
    // clang-format off
    for (const Case& c : std::vector<Case>{{40.96f, 1, -100}, {-40.96f, 1, -300}, {0, 1, -200}, {0, 3, -50},
                                           {40.96f, 3, -2}, {100, 2, -100}, {-100, 4, -300}, {-100, 3, -98}})
    // clang-format on
        EXPECT_FLOAT_EQ(Wonderland::GetLayoutZ(c.y, c.type), c.z) << c.y << " " << c.type;
    // Without a kind the height falls in the -100 to -300 band, as for kind 1.
    EXPECT_FLOAT_EQ(Wonderland::GetLayoutZ(0), -200);
}

// The scene, its buildings with their looks, its objects and its walker are template files
// with every part the code reads, and each picture they name has its stand-in.
TEST_F(WonderlandSceneTest, TheHomeBasesTemplatesAreFilesWithTheirPartsAndPictures) {
    RegisterHomebaseComponents();
    StandInArtMaker::Install(host.Assets());
    // Failures are recorded with ADD_FAILURE and a null is returned, so one bad template does not
    // keep the rest from being checked. An ASSERT could not stand here, because it returns without
    // a value.
    auto load = [&](const std::string& address) -> std::shared_ptr<const engine::ObjectTemplate> {
        auto task = host.Assets().LoadTemplate(address);
        if (!host.RunUntil([&] { return task.IsCompleted(); }, 30)) {
            ADD_FAILURE() << address;
            return nullptr;
        }
        // A failed load surfaces as an exception from Result(); catching it lets the failure carry
        // the address of the template concerned.
        try {
            return task.Result();
        } catch (const std::exception& e) {
            ADD_FAILURE() << address << ": " << e.what();
            return nullptr;
        }
    };
    // Every sprite it names has a stand-in; every picture can be pressed.
    auto drawn = [](const engine::GameObject& root, const std::string& address, bool pressed) {
        auto renderers = root.GetComponentsInChildren<engine::SpriteRenderer>(true);
        EXPECT_FALSE(renderers.empty()) << address;
        for (auto* r : renderers)
            if (r->GetGameObject().Name() != "imageProduct")
                EXPECT_TRUE(r->sprite && r->sprite->standIn) << address << " " << r->GetGameObject().Name();
        if (pressed) EXPECT_NE(root.GetComponentInChildren<engine::Collider2D>(true), nullptr) << address;
    };
    // The addresses come from the config rows, so a row added later is checked without touching
    // this test.
    for (const auto& [id, row] : PropBuilding::GetData()) {
        const std::string address = std::string(Paths::BUILDING_PREFAB_ROOT) + row->prefab + ".prefab";
        auto tpl = load(address);
        if (!tpl) continue;
        auto* icon = tpl->Root().GetComponent<BuildingIcon>();
        // This one ends the whole test, unlike the failures recorded by load, because the lines
        // below dereference the icon.
        ASSERT_NE(icon, nullptr) << address;
        EXPECT_TRUE(icon->textName && icon->textLevel && icon->titleObj && icon->imageRoot && icon->redDot) << address;
        ASSERT_NE(icon->buildingControl.Get(), nullptr) << address;
        const BuildingControl& c = *icon->buildingControl;
        EXPECT_TRUE(c.state && c.buttonReceive && c.buttonLevelUp && c.buttonBuild && c.buttonAppearance && c.imageProduct &&
                    c.floatPoint)
            << address;
        // The title stands above the building's foot, the receive and build buttons can be pressed.
        EXPECT_GT(icon->titleObj->GetTransform().LocalPosition().y, 3);
        EXPECT_NE(c.buttonReceive->GetGameObject().GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_NE(c.buttonBuild->GetGameObject().GetComponent<engine::Collider2D>(), nullptr);
        // The building's own template is not asked for a collider on its picture: the two buttons
        // were checked just above, and the picture to press comes with the look templates of the
        // next loop, which pass true.
        drawn(tpl->Root(), address, false);
    }
    for (const auto& [id, row] : PropBuildingAppearance::GetData()) {
        const std::string address = std::string(Paths::BUILDING_APPEARANCE_PREFAB_ROOT) + row->image + ".prefab";
        if (auto tpl = load(address)) drawn(tpl->Root(), address, true);
    }
    for (const auto& [id, row] : PropWonderlandObject::GetData()) {
        const std::string address = std::string(Paths::WOBJ_PREFAB_ROOT) + row->prefab + ".prefab";
        if (auto tpl = load(address)) drawn(tpl->Root(), address, true);
    }
    if (auto floating = load(BuildingIcon::REWARD_TEXT_TEMPLATE)) {
        auto* text = floating->Root().GetComponent<RewardText>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->icon && text->textNum);
    }
    if (auto walker = load(AccountLogic::WONDERLAND_CHARACTER_TEMPLATE)) {
        auto* w = walker->Root().GetComponent<WonderlandCharacter>();
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->bodyRoot.Get(), nullptr);
    }
    if (auto sceneTpl = load("Assets/Prefabs/Wonderland/Wonderland.prefab")) {
        auto* w = sceneTpl->Root().GetComponent<Wonderland>();
        auto* control = sceneTpl->Root().GetComponent<WonderlandControl>();
        ASSERT_TRUE(w && control);
        EXPECT_TRUE(w->objects && w->maskState && w->levelUpEffect);
        // The control pans the very transform that holds the map's objects, so moving it carries
        // the buildings and walkers along. With another transform here a drag would leave the map
        // standing.
        EXPECT_EQ(control->content.Get(), &w->objects->GetTransform());
        // The full size of the map in world units. Half of it, 20.48 by 40.96, is what the camera
        // tests below use as the map's edges and what the layout depth uses as its top and foot.
        EXPECT_FLOAT_EQ(control->contentRectSize.x, 40.96f);
        EXPECT_FLOAT_EQ(control->contentRectSize.y, 81.92f);
        drawn(sceneTpl->Root(), "the scene", true);
    }
}

TEST_F(WonderlandSceneTest, WalkersAreChosenByQualityAndCapped) {
    auto& random = engine::Random::Global();
    // Forty candidates: ten each of 1000, 1001, 1004 and 1002. The first three ids give thirty
    // heroes of quality 3 for twenty places, so not one 1002 may get in. The choice takes a random
    // source, so the test asks who is absent and not who stands where.
    std::vector<int32_t> many;
    for (int i = 0; i < 10; ++i)
        for (int32_t id : {1000, 1001, 1004, 1002}) many.push_back(id);
    auto chosen = Wonderland::ChooseWalkers(many, random);
    ASSERT_EQ(chosen.size(), Wonderland::MAX_WALKERS);
    for (size_t i = 0; i < 20; ++i) EXPECT_NE(chosen[i], 1002) << "quality 3 fills all twenty";

    // Quality 3, then 2, then 1; unknown heroes left out.
    chosen = Wonderland::ChooseWalkers({1005, 1002, 9999, 1000}, random);
    // There is one hero of each quality, so the order is fixed whatever the random source yields.
    // 9999 is dropped without taking a place, and the result is shorter than the cap.
    EXPECT_THAT(chosen, ElementsAre(1000, 1002, 1005));
}

TEST_F(WonderlandSceneTest, TheSampleMapLoadsAndAMapWithUnknownIdsIsRefused) {
    WonderlandLoader loader;
    auto load = loader.Load();
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 30));
    ASSERT_TRUE(load.Result());
    EXPECT_EQ(logic().mapData.buildings.size(), 3u);
    EXPECT_EQ(logic().mapData.pathNodes.size(), 8u);

    // A copy is spoiled here, so the map held by logic() stays good for the checks that follow.
    MapData broken = logic().mapData;
    broken.commonObjs[0].id = 77;
    EXPECT_THAT(WonderlandLoader::Validate(broken), HasSubstr("unknown object id 77"));
    // The map already loaded is released before other text is put under the same address;
    // otherwise the next Load could be answered with the one still held.
    host.Assets().Release(WonderlandLoader::MAP_ADDRESS);
    host.MemoryAssets().Add(WonderlandLoader::MAP_ADDRESS, "{\"buildings\":[{\"type\":1,\"id\":99,\"objId\":1}]}");
    auto refused = loader.Load();
    ASSERT_TRUE(host.RunUntil([&] { return refused.IsCompleted(); }, 30));
    // A refused map is reported as a false result and not as an exception, so callers must look at
    // the value.
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(logic().mapData.buildings.size(), 3u);  // the old map stays

    // Two buildings on one slot break what the editor keeps, not what the game needs (the
    // later building takes the slot): the map loads with a warning.
    MapData shared = logic().mapData;
    // Just the slot is doubled; the two buildings keep their own objIds, so the warning counted
    // below comes from the slot alone.
    shared.buildings[1].pos = shared.buildings[0].pos;
    host.Assets().Release(WonderlandLoader::MAP_ADDRESS);
    host.MemoryAssets().Add(WonderlandLoader::MAP_ADDRESS, WriteMapData(shared));
    // Cleared so that the count at the end covers this load and nothing the two earlier ones
    // logged.
    log.Clear();
    auto loaded = loader.Load();
    ASSERT_TRUE(host.RunUntil([&] { return loaded.IsCompleted(); }, 30));
    EXPECT_TRUE(loaded.Result());
    // Comparing the whole map also shows that what WriteMapData writes is read back without loss,
    // the doubled slot included.
    EXPECT_EQ(logic().mapData, shared);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is also held by"), 1);
}

// The map holds 25 buildings and 10 other objects, 35 in all. With a yield after each eleventh
// object the build gives up the frame at 11, 22 and 33, and the last two objects follow without a
// further yield.
TEST_F(WonderlandSceneTest, BuildingYieldsAfterEveryEleventhObjectAndLaysOutDepth) {
    std::vector<Proto::BuildingData> buildings;
    MapData map;
    for (int32_t i = 1; i <= 25; ++i) {
        map.buildings.push_back(BuildingRecord(i, 1, i, static_cast<float>(i), 40.96f - i));
        // Slot 25 gets a place on the map but no record from the server, which provokes the error
        // counted at the end.
        if (i < 25) buildings.push_back(BuildingData(i, 1, 1, Now()));
    }
    for (int32_t i = 0; i < 10; ++i) {
        CommonObjData c;
        // Alternates between kind 2 with id 1 and kind 3 with id 11, five of each. The objIds
        // start at 100 to stay clear of the buildings' 1 to 25.
        c.type = i % 2 ? 3 : 2, c.id = i % 2 ? 11 : 1, c.objId = 100 + i, c.y = 0;
        map.commonObjs.push_back(c);
    }
    auto reply = LoadReply({});
    for (const auto& b : buildings) *reply.add_buildings() = b;
    ASSERT_TRUE(Load(0, reply));

    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->FramesYielded(), 3);  // after the 11th, 22nd and 33rd object
    // The building without data is counted too: a missing record is logged, and the icon is still
    // created.
    EXPECT_EQ(scene->buildingIcons.size(), 25u);
    BuildingIcon* first = scene->GetBuildingIcon(1);
    ASSERT_NE(first, nullptr);
    // Building 1 stands at y 40.96 - 1 = 39.96, which gives a depth of about -102.44. The expected
    // value goes through GetLayoutZ, whose numbers are pinned by the layout test above.
    EXPECT_FLOAT_EQ(first->GetTransform().LocalPosition().z, Wonderland::GetLayoutZ(39.96f, 1));
    EXPECT_EQ(scene->GetBuildingIcon(99), nullptr);
    // Slot 25 is on the map but not in the data.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "building is null, pos 25"), 1);
}

// A building's title shows its name and, under it, its level, one line apart.
TEST_F(WonderlandSceneTest, ABuildingsNameAndLevelAreDrawnOnSeparateLines) {
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 2, Now(), Now())})));
    MapData map;
    map.buildings.push_back(BuildingRecord(1, 1, 1, 0, 0));
    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    BuildingIcon* icon = scene->GetBuildingIcon(1);
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->textName->text.empty());
    EXPECT_EQ(icon->textLevel->text, "2级");
    const float nameY = icon->textName->GetTransform().LocalPosition().y;
    const float levelY = icon->textLevel->GetTransform().LocalPosition().y;
    // For two centred lines the distance between the centres must be at least half the sum of
    // their heights, or the glyphs overlap. The font sizes serve as the heights.
    EXPECT_GE(nameY - levelY, (icon->textName->fontSize + icon->textLevel->fontSize) / 2);
}

TEST_F(WonderlandSceneTest, TheRewardClockReadiesFloatsAndChecksOnSchedule) {
    const int64_t opened = Now();
    // Building 1 level 1: 50 gold every 3600 s, special check every 7200 s.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, opened - kHour + 5000, opened - kHour)})));
    MapData map;
    map.buildings.push_back(BuildingRecord(1, 1, 1, 0, 0));
    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    BuildingIcon* icon = scene->GetBuildingIcon(1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->buildingControl->Current(), BuildingControl::STATE_NONE);
    EXPECT_FALSE(icon->canGetReward);

    const int64_t readyAt = data().GetBuilding(1)->lastReceiveTime + kHour;
    // Stops one millisecond short of the due time. The Step(0) after it runs a frame without
    // moving the clock, which shows that the reward is not given early.
    host.Clock().AdvanceMs(static_cast<double>(readyAt - Now() - 1));
    host.Step(0);
    EXPECT_FALSE(icon->canGetReward);
    // The missing millisecond brings the clock exactly to readyAt, so the limit is inclusive:
    // equal counts as ready.
    host.Step(1);
    EXPECT_TRUE(icon->canGetReward);
    EXPECT_EQ(icon->buildingControl->Current(), BuildingControl::STATE_READY);
    // Becoming ready for the first time shows the button and floats nothing; floats belong to
    // intervals passed after that.
    EXPECT_EQ(icon->FloatCount(), 0);

    // Back after three intervals away: one float a frame until the clock has caught up.
    host.Clock().AdvanceMs(3 * kHour);
    // The jump also makes the special check due. The expectation is set before the next frame can
    // send it, and its reply is held so that the request stays in flight for the rest of the test.
    server.Expect(CmdCode::CheckSpecialReward).Hold();
    host.Step(0);
    EXPECT_EQ(icon->FloatCount(), 1);
    host.Step(0);
    host.Step(0);
    EXPECT_EQ(icon->FloatCount(), 3);
    // A fourth frame at the same time adds nothing: the three missed intervals are used up.
    host.Step(0);
    EXPECT_EQ(icon->FloatCount(), 3);
    // Back after a hundred intervals: three floats all the same, then none.
    host.Clock().AdvanceMs(100 * kHour);
    // Ten frames leave room for ten floats, so a total of 6 shows that catching up stops at three
    // and that the remaining 97 intervals are skipped.
    host.RunFrames(10, 0);
    EXPECT_EQ(icon->FloatCount(), 6);

    // The special check is due; only one goes while its reply is awaited.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::CheckSpecialReward) == 1; }));
    EXPECT_TRUE(icon->SpecialCheckInFlight());
    // More than a hundred hours have gone by, enough for dozens of checks at one in two hours.
    // Five more frames send none of them while the first is unanswered.
    host.RunFrames(5);
    EXPECT_EQ(server.Count(CmdCode::CheckSpecialReward), 1);
}

TEST_F(WonderlandSceneTest, ASpecialCheckCountsFromWhenItWasSent) {
    const int64_t start = Now();
    // Collected just now but last checked three hours ago, past the two-hour period, so the
    // special check is due in the first frames and the ordinary reward is not.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, start, start - 3 * kHour)})));
    Proto::CmdCheckSpecialRewardRspMsg reply;
    reply.set_rewardreceived(true);
    // Half an hour in milliseconds. The client is expected to add it to the time it sent the
    // check, which the test undoes further down.
    reply.set_lastcheckdiftime(1800000);
    // Set before the scene opens, because the check may leave as soon as the icon runs.
    server.Expect(CmdCode::CheckSpecialReward).Reply(0, reply);
    MapData map;
    map.buildings.push_back(BuildingRecord(1, 1, 1, 0, 0));
    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    BuildingIcon* icon = scene->GetBuildingIcon(1);
    // The float is the visible sign that the reply was handled; the times read afterwards are
    // those the reply left behind.
    ASSERT_TRUE(host.RunUntilIo([&] { return icon->FloatCount() == 1; }));
    const int64_t check = data().GetBuilding(1)->lastSpecialCheckTime - 1800000;
    EXPECT_GE(check, start);  // the time the check was sent, plus the server's difference
    EXPECT_LT(check, Now());
    // The stored check time now lies ahead of the clock, so no second check has become due.
    EXPECT_EQ(server.Count(CmdCode::CheckSpecialReward), 1);
}

// Presses where the buildings stand on the screen, through the event system's world path.
TEST_F(WonderlandSceneTest, PressesWhereBuildingsStandCollectFocusBuildAndPanTheMap) {
    MakeMainCamera();
    // An ASSERT inside a helper leaves just the helper. The wrapper turns such a failure into an
    // end of the test itself.
    ASSERT_NO_FATAL_FAILURE(InitUI());
    ASSERT_NO_FATAL_FAILURE(LoadItems({{16, 1}}));
    // Slot 1 was last collected two hours ago and is ready, slot 2 was collected just now, and
    // slots 3 and 4 are at level 0, which means unbuilt. Together they cover the outcomes a press
    // can have.
    ASSERT_TRUE(Load(0, LoadReply({BuildingData(1, 1, 1, Now() - 2 * kHour, 0, 102), BuildingData(2, 1, 1, Now(), 0, 102),
                                   BuildingData(3, 1, 0, 0, 0, 101), BuildingData(4, 2, 0, 0, 0, 201)})));
    MapData map;
    // The four stand in two rows and two columns within the view, which reaches 6.21 sideways and
    // 11.04 up and down from the centre, so each can be pressed before the map is moved.
    map.buildings = {BuildingRecord(1, 1, 1, -3.5f, -8), BuildingRecord(2, 1, 2, 2.5f, -8), BuildingRecord(3, 1, 3, -3.5f, 0),
                     BuildingRecord(4, 2, 4, 2.5f, 0)};
    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    host.Step(0);
    // Building 1's build price (item 16 × 1) is held; building 2's (item 15) is not.
    EXPECT_EQ(scene->GetBuildingIcon(3)->buildingControl->Current(), BuildingControl::STATE_BUILD);
    EXPECT_EQ(scene->GetBuildingIcon(4)->buildingControl->Current(), BuildingControl::STATE_NONE);

    // A ready building is collected, not focused.
    server.Expect(CmdCode::ReceiveBuildingReward).ReplyWithoutBody(0);
    BuildingIcon* ready = scene->GetBuildingIcon(1);
    ASSERT_TRUE(ready->canGetReward);
    ASSERT_TRUE(driver.PressInWorld(*ready->imageObject));
    ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() == 1; }));
    EXPECT_EQ(server.Count(CmdCode::ReceiveBuildingReward), 1);
    // Collecting takes the press for itself, so neither the copy nor the mask may appear.
    EXPECT_EQ(scene->showBuildingIcon.Get(), nullptr);
    EXPECT_EQ(scene->MaskState(), 0);

    // A built one is focused: its copy before the mask, the view moving to it.
    ASSERT_TRUE(driver.PressInWorld(*scene->GetBuildingIcon(2)->imageObject));
    ASSERT_NE(scene->showBuildingIcon.Get(), nullptr);
    EXPECT_EQ(scene->MaskState(), 1);
    // What is shown is a temporary copy moved to the focus depth; the building on the map keeps
    // its own icon, which later presses still look up by slot.
    EXPECT_TRUE(scene->showBuildingIcon->isTemp);
    EXPECT_FLOAT_EQ(scene->showBuildingIcon->GetTransform().LocalPosition().z, Wonderland::FOCUS_Z);
    EXPECT_EQ(logic().buildingPos, 2);
    EXPECT_EQ(logic().lastBuildingIconPos, 2);
    EXPECT_TRUE(scene->Control()->viewMoving);
    // The glide must be over before the drag below measures positions, or its own movement would
    // be added to the drag's.
    ASSERT_TRUE(host.RunUntil([&] { return !scene->Control()->viewMoving; }, 600));
    // A touch on the map around it ends the focus.
    driver.Touch({60, 60});
    host.Step(0);
    EXPECT_EQ(scene->showBuildingIcon.Get(), nullptr);
    EXPECT_EQ(scene->MaskState(), 0);

    // A drag that starts on a building pans the map and presses nothing.
    const engine::Vec2 before = scene->Control()->ContentPosition();
    const engine::Vec2 from = testsupport::UiDriver::WorldCentre(*scene->GetBuildingIcon(4)->imageObject);
    // With a view 12.42 units wide on a screen 1080 across, 200 points are 2.3 units. The checks
    // accept a shift above 1 and up to 2.5, and none in height.
    driver.Drag(from, from + engine::Vec2{200, 0}, 5);
    const engine::Vec2 after = scene->Control()->ContentPosition();
    EXPECT_GT(after.x - before.x, 1.0f);
    EXPECT_LE(after.x - before.x, 2.5f);
    EXPECT_FLOAT_EQ(after.y, before.y);
    // Slot 4 was under the finger when the drag began; no focus and no window shows that the drag
    // cancelled its press.
    EXPECT_EQ(scene->showBuildingIcon.Get(), nullptr);
    EXPECT_EQ(UIManager::Instance().GetUI("UIBuildingLevelUp"), nullptr);

    // The build sign of an unbuilt building whose price is held opens its level-up window.
    ASSERT_TRUE(driver.PressInWorld(scene->GetBuildingIcon(3)->buildingControl->buttonBuild->GetGameObject()));
    // The slot is set in the same press, before the window has loaded, so the window can read it
    // when it opens.
    EXPECT_EQ(logic().buildingPos, 3);
    ASSERT_TRUE(host.RunUntil([] { return UIManager::Instance().IsLoaded("UIBuildingLevelUp"); }, 30));
}

TEST_F(WonderlandSceneTest, WalkersStayOnTheGraph) {
    WonderlandLoader loader;
    auto load = loader.Load();
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 30));
    ASSERT_TRUE(load.Result());
    std::vector<int32_t> heroes;
    // Thirty heroes over seven ids, more than the cap, so the scene has to fill up to MAX_WALKERS.
    for (int i = 0; i < 30; ++i) heroes.push_back(1000 + i % 7);
    testsupport::StandIn<game::HomeBaseHeroPort>().ownedHeroIds = [heroes] { return heroes; };
    MapData map = logic().mapData;
    // Without buildings the empty reply fits the map and no missing record is logged; the path
    // nodes are kept for the walkers.
    map.buildings.clear();
    ASSERT_TRUE(Load(0, LoadReply({})));
    ASSERT_NO_FATAL_FAILURE(LoadWalkerPool());
    Wonderland* scene = OpenScene(map);
    ASSERT_NE(scene, nullptr);
    auto walkers = scene->GetGameObject().GetComponentsInChildren<WonderlandCharacter>();
    EXPECT_EQ(walkers.size(), Wonderland::MAX_WALKERS);
    const PathGraph& graph = *scene->pathNodes;
    auto near = [&](engine::Vec3 p) {
        // On a node's circle or on the way between two linked nodes' circles; a leg starts where
        // the last frame left the walker, up to one frame's walk (0.275 units) short of its node.
        for (const auto& n : graph.nodes)
            for (size_t m : n.neighbours) {
                const auto& o = graph.nodes[m];
                // The larger of the two circles counts, plus 0.28 to cover the 0.275 units walked
                // in one 250 ms frame.
                const float r = std::max(n.diameter, o.diameter) / 2 + 0.28f;
                const engine::Vec2 a = n.position.XY(), b = o.position.XY(), d = b - a;
                const float len2 = d.x * d.x + d.y * d.y;
                // Projects the point onto the line from a to b and holds it between the ends. For
                // a (0,0), b (4,0) and p (2,0.5) this gives t = 8/16 = 0.5, the nearest point
                // (2,0) and a distance of 0.5. Squares are compared, so no root is needed.
                const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f);
                const float dx = p.x - (a.x + d.x * t), dy = p.y - (a.y + d.y * t);
                if (dx * dx + dy * dy <= r * r) return true;
            }
        return false;
    };
    bool paused = false;
    // 1200 frames of 250 ms are five minutes, time for walkers to cover many legs and to rest
    // along the way.
    for (int frame = 0; frame < 1200; ++frame) {
        host.Step(250);
        for (auto* w : walkers) {
            ASSERT_TRUE(w->pathNode && *w->pathNode < graph.nodes.size());
            ASSERT_TRUE(w->nextPathNode);
            const auto& ways = graph.nodes[*w->pathNode].neighbours;
            // The next node must be linked to the present one, so a walker cannot cut across the
            // map even where its position would happen to look right.
            ASSERT_NE(std::find(ways.begin(), ways.end(), *w->nextPathNode), ways.end());
            ASSERT_TRUE(near(w->GetTransform().LocalPosition())) << frame;
            paused |= w->state == 0;
            if (w->state == 0) {
                // State 0 is the pause. Its length is drawn from 5000 to 7999 ms, both ends
                // allowed.
                ASSERT_GE(w->endTime - w->startTime, 5000);
                ASSERT_LE(w->endTime - w->startTime, 7999);
            }
        }
    }
    // Without this the limits on the pause could pass because no walker had paused.
    EXPECT_TRUE(paused);
    // A dead end sends the walker back where it came from; a purely vertical leg keeps its facing.
    auto* w = walkers.front();
    w->prevPathNode = 0;
    w->pathNode = 1;  // the second node links only to the first
    ASSERT_EQ(graph.nodes[1].neighbours, std::vector<size_t>{0});
    w->WalkNext();
    EXPECT_EQ(w->nextPathNode, std::optional<size_t>(0));
    const int32_t facing = w->faceSide;
    w->startPoint = {1, 1, 0};
    w->endPoint = {1, 5, 0};
    w->WalkPrepare();
    EXPECT_EQ(w->faceSide, facing);
    // Sideways legs turn the figure's root, not the walker.
    w->startPoint = {1, 1, 0};
    w->endPoint = {-2, 1, 0};
    // The leg runs from x 1 to x -2, so the facing turns to -1. The mirroring sits in bodyRoot's
    // scale, which leaves the walker's own scale positive.
    w->WalkPrepare();
    EXPECT_EQ(w->faceSide, -1);
    EXPECT_LT(w->bodyRoot->GetTransform().LocalScale().x, 0);
    EXPECT_GT(w->GetTransform().LocalScale().x, 0);
}

// ---- camera -------------------------------------------------------------------------------------

class WonderlandControlTest : public HomebaseNetTest {
protected:
    // Builds the least a control needs: a root, a content object under it and the map's size. The
    // step at the end lets the control take its view size from the screen, so tests call this
    // before reading a value.
    void Make() {
        auto& root = host.Scene().CreateObject("map");
        auto& content = host.Scene().CreateObject("content", &root);
        control = &root.AddComponent<WonderlandControl>();
        control->content = &content.GetTransform();
        control->contentRectSize = {40.96f, 81.92f};
        host.Step(16);
    }
    // Owned by the scene's root object; null until Make has run.
    WonderlandControl* control = nullptr;
};

TEST_F(WonderlandControlTest, TheViewFitsTheScreenAndZoomStaysInBounds) {
    Make();
    EXPECT_FLOAT_EQ(control->viewRectSize.x, 12.42f);
    EXPECT_FLOAT_EQ(control->viewRectSize.y, 22.08f);
    engine::Screen::Of(host.Engine()).SetSize(1080, 2400);
    host.Step(16);
    // The width stays at 12.42 and the height follows the screen's shape: 12.42 × 2400 / 1080 =
    // 27.6. The earlier 22.08 is the same rule at 9:16.
    EXPECT_FLOAT_EQ(control->viewRectSize.y, 27.6f);

    host.InputInjector().Wheel(-1);
    host.Step(16);
    // Already at the smallest zoom, so turning the wheel back changes nothing.
    EXPECT_EQ(control->scale, 1);
    for (int i = 0; i < 4; ++i) {
        host.InputInjector().Wheel(1);
        host.Step(16);
    }
    // Four notches from 1 would lead to 5; the zoom stops at 3.
    EXPECT_EQ(control->scale, 3);
    control->UpdateScale(2);
    control->UpdateBounds();
    // At zoom 2 the view covers half the width of the map it did before, 12.42 / 2 = 6.21. The
    // bounds are worked out from the scale, so they are updated after it.
    EXPECT_FLOAT_EQ(control->viewBounds.size.x, 6.21f);
}

TEST_F(WonderlandControlTest, TheMapAlwaysCoversTheViewAndAFlingSettles) {
    Make();
    control->UpdateBounds();
    // Far past the right edge: held so the content's left edge meets the view's.
    control->FitBounds({100, 0});
    // Half the map less half the view: 20.48 - 6.21 = 14.27 is the furthest the content may shift
    // before a gap shows. In height the same sum gives 40.96 - 11.04 = 29.92.
    EXPECT_FLOAT_EQ(control->ContentPosition().x, 20.48f - 6.21f);
    control->FitBounds({0, -100});
    EXPECT_FLOAT_EQ(control->ContentPosition().y, -(40.96f - 11.04f));

    control->FitBounds({0, 0});
    control->velocity = {5, 0};
    std::vector<float> speeds;
    // Ends when the speed is exactly zero, which the control must set itself since decay alone
    // just gets smaller. The limit of 200 keeps a control that does not settle from hanging the
    // test.
    for (int i = 0; i < 200 && control->velocity.x != 0; ++i) {
        host.Step(100);
        speeds.push_back(control->velocity.x);
    }
    EXPECT_EQ(control->velocity.x, 0);
    ASSERT_GE(speeds.size(), 2u);
    // 0.135 of the speed is left after one second, so a 100 ms step keeps 0.135^0.1, about 0.82.
    // Comparing two later speeds leaves the starting value out of it.
    EXPECT_NEAR(speeds[1] / speeds[0], std::pow(0.135f, 0.1f), 1e-3);
    EXPECT_LE(control->ContentPosition().x, 20.48f - 6.21f + 1e-4f);

    // A fling towards the edge stops there.
    control->velocity = {1000, 0};
    // At 1000 units a second this step would carry the map far past 14.27, so the bound is hit
    // within one frame. The speed has to drop to zero there, or the map would keep pushing against
    // its edge.
    host.Step(100);
    EXPECT_EQ(control->velocity.x, 0);
    EXPECT_FLOAT_EQ(control->ContentPosition().x, 20.48f - 6.21f);
}

TEST_F(WonderlandControlTest, AProgrammedMoveStopsWhereTheClampAllows) {
    Make();
    control->MoveViewTo({-50, 3});
    // The target itself is clamped when the move is asked for, -50 becoming -14.27. Left at -50
    // the content could not reach it and viewMoving would stay set.
    EXPECT_FLOAT_EQ(control->viewTargetPos.x, -(20.48f - 6.21f));
    EXPECT_FLOAT_EQ(control->viewTargetPos.y, 3);
    ASSERT_TRUE(host.RunUntil([&] { return !control->viewMoving; }, 600));
    EXPECT_FLOAT_EQ(control->ContentPosition().x, -(20.48f - 6.21f));
    EXPECT_FLOAT_EQ(control->ContentPosition().y, 3);
}

}  // namespace

namespace {

TEST_F(WonderlandSceneTest, ASceneClosedWhileBuildingStopsQuietly) {
    MapData map;
    auto reply = LoadReply({});
    // Forty buildings need several frames at eleven a frame, which leaves a moment when the scene
    // is open but unfinished.
    for (int32_t i = 1; i <= 40; ++i) {
        map.buildings.push_back(BuildingRecord(i, 1, i, 0, 0));
        *reply.add_buildings() = BuildingData(i, 1, 1, Now());
    }
    ASSERT_TRUE(Load(0, reply));
    RegisterHomebaseComponents();
    Game::Instance().Register<Wonderland>("Assets/Prefabs/Wonderland/Wonderland.prefab");
    // Set before Open, because the scene takes its map from logic() as it is built. The steps are
    // written out here since OpenScene hands back a finished scene.
    logic().mapData = map;
    auto open = Game::Instance().Open<Wonderland>();
    ASSERT_TRUE(host.RunUntil([&] { return open.IsCompleted(); }, 30));
    open.Result();
    host.Step(0);
    Wonderland* scene = Game::Instance().Get<Wonderland>();
    ASSERT_NE(scene, nullptr);
    // Proves that the close below really falls in the middle of the build; otherwise the test
    // would pass without testing it.
    ASSERT_FALSE(scene->Loaded());
    const size_t built = scene->buildingIcons.size();
    EXPECT_LT(built, 40u);
    log.Clear();
    Game::Instance().Close();
    // Gives a build still waiting for its next frame ten chances to resume. It must find itself
    // ended and neither log an error nor bring objects back.
    host.RunFrames(10);
    EXPECT_EQ(Game::Instance().Get<Wonderland>(), nullptr);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
    EXPECT_EQ(host.Scene().Find("Wonderland"), nullptr);
}

TEST_F(WonderlandSceneTest, CloudsDriftLeftAndComeBackAtTheRightWithANewSpeed) {
    ASSERT_TRUE(Load(0, LoadReply({})));
    // An empty map is enough, because the clouds come with the scene's template and not with the
    // map.
    Wonderland* scene = OpenScene(MapData{});
    ASSERT_NE(scene, nullptr);
    std::vector<Cloud*> clouds = scene->GetGameObject().GetComponentsInChildren<Cloud>();
    ASSERT_EQ(clouds.size(), 3u);
    for (Cloud* cloud : clouds) {
        const engine::Vec3 p = cloud->GetTransform().LocalPosition();
        EXPECT_GE(p.x, Cloud::minX);
        EXPECT_LE(p.x, Cloud::maxX);
        EXPECT_GE(p.y, Cloud::minY);
        EXPECT_LE(p.y, Cloud::maxY);
        EXPECT_GE(cloud->speed, Cloud::minSpeed);
        EXPECT_LE(cloud->speed, Cloud::maxSpeed);
    }
    Cloud& cloud = *clouds[0];
    cloud.speed = 0.4f;
    cloud.GetTransform().SetLocalPosition({0, 3, 5});
    // 0.4 units a second for half a second moves the cloud 0.2 to the left. The height is kept,
    // while the depth of 5 set above is put back to 0.
    host.Step(500);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().x, -0.2f);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().y, 3);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().z, 0);

    // At or past the left edge it reappears at the right edge, at the same height.
    cloud.GetTransform().SetLocalPosition({Cloud::minX + 0.05f, 3, 0});
    // The step covers 0.4 × 0.25 = 0.1 units from 0.05 inside the edge, so the cloud ends past it
    // and is set to maxX exactly, without carrying the overshoot over.
    host.Step(250);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().x, Cloud::maxX);
    EXPECT_FLOAT_EQ(cloud.GetTransform().LocalPosition().y, 3);
    EXPECT_NE(cloud.speed, 0.4f);
    EXPECT_GE(cloud.speed, Cloud::minSpeed);
    EXPECT_LE(cloud.speed, Cloud::maxSpeed);
}

}  // namespace
