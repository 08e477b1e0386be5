// The home base as the client composes it, entered from the main screen's home-base tab with
// the local server's sample account: what is drawn (every renderer with a picture, nothing of
// the map under the top bar, each building's name above it), the walkers' figures, and the
// buildings and their menu pressed where they are drawn.

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdWonderland.pb.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "game/config/PropBuilding.h"
#include "game/core/Game.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIBuildingLevelUp.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/UIWonderlandShop.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandCharacter.h"
#include "game/homebase/WonderlandControl.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UIReward.h"
#include "tests/support/GameClient.h"
#include "tools/gallery/HomeBaseCheck.h"
#include "tools/localserver/SampleAccount.h"

namespace {

using game::UIManager;

localserver::GameServer::Handler SampleAccount() {
    std::string error;
    auto account = localserver::SampleAccount::Load(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json", &error);
    EXPECT_TRUE(account) << error;
    if (!account) return {};
    return account->Handler([](const std::string&) {});
}

class HomeBaseSceneTest : public testing::Test {
protected:
    HomeBaseSceneTest() : client(SampleAccount()) {}

    // Boots to the main screen and presses its home-base tab; the scene once built with its
    // screen over it, every walker's figure and every building's picture in place.
    [[nodiscard]] game::Wonderland* Enter() {
        if (!client.BootToMainScreen()) return nullptr;
        if (!client.Press(UIManager::Instance().GetUI<game::UIMain>()->Ctrl()->buttonWonderland)) return nullptr;
        game::Wonderland* scene = nullptr;
        const bool shown = client.Until([&] {
            scene = game::Game::Instance().Get<game::Wonderland>();
            if (!scene || !scene->Loaded() || !UIManager::Instance().IsLoaded<game::UIWonderland>()) return false;
            for (auto* walker : scene->GetGameObject().GetComponentsInChildren<game::WonderlandCharacter>())
                if (!walker->Figure()) return false;
            for (const auto& [pos, icon] : scene->buildingIcons)
                if (!icon->imageObject) return false;
            return true;
        });
        client.Run(500);
        return shown ? scene : nullptr;
    }
    // A press where the building stands; then until the view has come to rest and the
    // requests it sent are answered.
    void PressBuilding(game::Wonderland& scene, const game::BuildingIcon& icon) {
        ASSERT_TRUE(client.ui.PressInWorld(*icon.imageObject));
        ASSERT_TRUE(client.Until([&] { return !scene.Control()->viewMoving; }));
        client.Run(100);
    }
    // The windows a collection opens (its rewards, then the player's level-up when they
    // raise it), each closed by its close button as a player closes it.
    void CloseRewards() {
        auto* window = client.WaitLoaded<game::UIReward>();
        ASSERT_NE(window, nullptr) << "no reward window";
        client.Run(500);
        ASSERT_TRUE(client.Press(&window->Ctrl()->buttonClose->GetGameObject()));
        ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<game::UIReward>(); }));
        client.Run(1000);
        if (auto* levelUp = UIManager::Instance().GetUI<game::UILevelUp>()) {
            ASSERT_TRUE(client.Until([] { return UIManager::Instance().IsLoaded<game::UILevelUp>(); }));
            client.Run(1500);
            ASSERT_TRUE(client.Press(&levelUp->Ctrl()->buttonClose->GetGameObject()));
            ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<game::UILevelUp>(); }));
        }
    }
    static engine::Vec2 ScreenSize() {
        return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    }

    testsupport::GameClient client;
};

// At the phone's reference shape, a long phone's and a tablet's (whose wider view shows more
// of the map's sides).
class HomeBaseShapeTest : public HomeBaseSceneTest, public testing::WithParamInterface<std::pair<int, int>> {};

INSTANTIATE_TEST_SUITE_P(Screens, HomeBaseShapeTest, testing::Values(std::pair{1242, 2208}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

TEST_P(HomeBaseShapeTest, TheSampleHomeBaseIsDrawnWithEveryBuildingNamedAndClearOfTheTopBar) {
    client.host.Screen().SetSize(GetParam().first, GetParam().second);
    game::Wonderland* scene = Enter();
    ASSERT_NE(scene, nullptr);
    for (const auto& problem : gallery::CheckHomeBase(ScreenSize())) ADD_FAILURE() << problem.element << ": " << problem.what;
    // The top bar is the band the screens over the scene cover: the currency bars and the
    // production panel, down to 320 reference units.
    const float scale = std::min(ScreenSize().x / 1242, ScreenSize().y / 2208);
    EXPECT_NEAR(gallery::TopBarBottom(ScreenSize()), ScreenSize().y - 320 * scale, 8);

    // Every building of the account stands on the map with its name: a built one on its
    // title and in its picture, one not built yet on its site's sign.
    const auto* buildings = game::WonderlandDataManager::Instance().Buildings();
    ASSERT_NE(buildings, nullptr);
    ASSERT_EQ(scene->buildingIcons.size(), buildings->size());
    for (const auto& [pos, building] : *buildings) {
        SCOPED_TRACE(pos);
        game::BuildingIcon* icon = scene->GetBuildingIcon(pos);
        ASSERT_NE(icon, nullptr);
        const std::string name = game::PropBuilding::Get(building->buildingId)->name;
        auto* picture = icon->imageObject->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->sprite && picture->sprite->standIn);
        EXPECT_THAT(picture->sprite->standIn->says, testing::HasSubstr(name));
        EXPECT_THAT(picture->sprite->standIn->says,
                    testing::StartsWith(building->level == 0 ? "building site " : "building "));
        if (building->level > 0 && !game::PropBuilding::Get(building->buildingId)->simple) {
            EXPECT_TRUE(icon->titleObj->ActiveInHierarchy());
            EXPECT_EQ(icon->textName->text, name);
            EXPECT_EQ(icon->textLevel->text, "一级");
        }
    }
    // The walkers are the player's heroes, each drawn as its figure and bobbing as it walks.
    auto walkers = scene->GetGameObject().GetComponentsInChildren<game::WonderlandCharacter>();
    ASSERT_FALSE(walkers.empty());
    for (auto* walker : walkers) {
        engine::SkeletonAnimation* figure = walker->Figure();
        ASSERT_NE(figure, nullptr);
        auto* drawn = figure->GetGameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(drawn, nullptr);
        ASSERT_TRUE(drawn->sprite && drawn->sprite->standIn);
        EXPECT_THAT(drawn->sprite->standIn->says, testing::StartsWith("hero "));
        if (walker->state == 1) EXPECT_EQ(figure->AnimationName(), "walk");
    }
    bool bobbed = false;
    for (int frame = 0; frame < 40 && !bobbed; ++frame) {
        client.Run(16);
        for (auto* walker : walkers)
            if (walker->state == 1 && walker->Figure()->GetGameObject().GetComponent<engine::SpriteRenderer>()->pose.offset.y != 0)
                bobbed = true;
    }
    EXPECT_TRUE(bobbed);
}

// The scene's checks name what a player would find wrong: each fault made on the shown scene
// is reported at its object, and the scene is clean again once it is undone.
TEST_F(HomeBaseSceneTest, TheChecksReportAPictureOrNameMissingATitleUnderItsBuildingAndABuildingUnderTheTopBar) {
    game::Wonderland* scene = Enter();
    ASSERT_NE(scene, nullptr);
    game::BuildingIcon* workshop = scene->GetBuildingIcon(1);
    ASSERT_TRUE(workshop && workshop->titleObj->ActiveInHierarchy());
    auto* picture = workshop->imageObject->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    engine::Transform& building = workshop->GetGameObject().GetTransform();
    engine::Transform& title = workshop->titleObj->GetTransform();
    const engine::Vec3 standing = building.Position(), raised = title.LocalPosition();
    const auto sprite = picture->sprite;
    const std::string level = workshop->textLevel->text;
    const float nameSize = workshop->textName->fontSize;
    // Just under the screen's top edge, where the currency bar is.
    const engine::Vec3 underBar = engine::Camera::Main()->ScreenToWorldPoint({ScreenSize().x / 2, ScreenSize().y - 20, 0});

    struct Fault {
        const char* name;
        std::function<void()> make, undo;
        std::string element, what;
    };
    const Fault faults[] = {
        {"picture", [&] { picture->sprite = nullptr; }, [&] { picture->sprite = sprite; }, "", "has no picture"},
        {"level", [&] { workshop->textLevel->text.clear(); }, [&] { workshop->textLevel->text = level; }, "/textLevel", "text is empty"},
        {"tiny name", [&] { workshop->textName->fontSize = nameSize / 4; }, [&] { workshop->textName->fontSize = nameSize; },
         "/textName", "is not readable"},
        {"title under it", [&] { title.SetLocalPosition({raised.x, -raised.y, raised.z}); }, [&] { title.SetLocalPosition(raised); },
         "/textName", "is not above the picture"},
        {"under the bar", [&] { building.SetPosition({underBar.x, underBar.y, standing.z}); }, [&] { building.SetPosition(standing); },
         "", "lies under the top bar"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.make();
        const auto problems = gallery::CheckHomeBase(ScreenSize());
        fault.undo();
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
            return p.element.find(workshop->GetGameObject().Name()) != std::string::npos &&
                   p.element.find(fault.element) != std::string::npos && p.what.find(fault.what) != std::string::npos;
        });
        EXPECT_TRUE(found) << problems.size() << " problems, the first: "
                           << (problems.empty() ? "" : problems.front().element + ": " + problems.front().what);
    }
    for (const auto& problem : gallery::CheckHomeBase(ScreenSize())) ADD_FAILURE() << problem.element << ": " << problem.what;
}

// The walkers are set down on nodes of their own, and stand apart: two that stopped on one
// spot are reported by the checks, and a walker does not pause where another stands.
TEST_F(HomeBaseSceneTest, WalkersStartOnNodesOfTheirOwnAndNeverStandInsideEachOther) {
    game::Wonderland* scene = Enter();
    ASSERT_NE(scene, nullptr);
    auto walkers = scene->GetGameObject().GetComponentsInChildren<game::WonderlandCharacter>();
    ASSERT_GE(walkers.size(), 2u);
    ASSERT_NE(walkers.front()->Graph(), nullptr);
    ASSERT_LE(walkers.size(), walkers.front()->Graph()->nodes.size());
    // Half a second in, a walker is on its way from the node it started on (it takes seconds
    // from one node to the next): the one it came from, or still the one it is at.
    std::set<size_t> started;
    for (const auto* walker : walkers) {
        ASSERT_TRUE(walker->pathNode.has_value());
        started.insert(walker->prevPathNode.value_or(*walker->pathNode));
    }
    EXPECT_EQ(started.size(), walkers.size());

    game::WonderlandCharacter& first = *walkers[0];
    game::WonderlandCharacter& second = *walkers[1];
    const engine::Vec3 spot = first.GetTransform().LocalPosition();
    // The others walk on, out of the way of what is asked below.
    for (auto* other : walkers) {
        other->state = 1;
        other->stop = false;
    }
    first.state = second.state = 0;
    second.GetTransform().SetLocalPosition({spot.x + 0.3f, spot.y, spot.z});
    const auto problems = gallery::CheckHomeBase(ScreenSize());
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const auto& p) { return p.what.find("stands inside the walker") != std::string::npos; }));
    // Where one stands, another walks on rather than pausing; a figure's width away it may.
    EXPECT_TRUE(second.Crowded(spot));
    EXPECT_FALSE(second.Crowded({spot.x + game::WonderlandCharacter::FIGURE_WIDTH * 1.5f, spot.y, spot.z}));
}

TEST_F(HomeBaseSceneTest, ABuildingPressedWhereItStandsCollectsThenOpensItsMenuWhoseButtonsOpenTheirWindows) {
    game::Wonderland* scene = Enter();
    ASSERT_NE(scene, nullptr);
    auto* view = UIManager::Instance().GetUI<game::UIWonderland>()->Ctrl();
    game::BuildingIcon* workshop = scene->GetBuildingIcon(1);
    game::BuildingIcon* shop = scene->GetBuildingIcon(2);
    ASSERT_TRUE(workshop && shop);

    // The workshop's production waits (collected two hours before): the first press collects it.
    ASSERT_TRUE(workshop->canGetReward);
    EXPECT_TRUE(workshop->buildingControl->buttonReceive->GetGameObject().ActiveInHierarchy());
    const int64_t collectedBefore = game::WonderlandDataManager::Instance().GetBuilding(1)->lastReceiveTime;
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *workshop));
    ASSERT_TRUE(client.Until([&] { return game::WonderlandDataManager::Instance().GetBuilding(1)->lastReceiveTime > collectedBefore; }));
    EXPECT_FALSE(view->buildingOp->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(CloseRewards());

    // The second opens its menu on it: its name and level, and what it offers.
    client.Run(100);
    ASSERT_FALSE(workshop->canGetReward);
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *workshop));
    ASSERT_TRUE(view->buildingOp->ActiveInHierarchy());
    EXPECT_EQ(view->textBuildingName->Text(), "工坊");
    EXPECT_EQ(view->textBuildingLevel->Text(), "一级");
    EXPECT_TRUE(view->buttonCraft->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view->buttonShop->GetGameObject().ActiveInHierarchy());
    // Its buttons' captions are the text table's.
    std::vector<std::string> captions;
    for (auto* label : view->buildingOp->GetComponentsInChildren<engine::Label>())
        if (!label->Text().empty()) captions.push_back(label->Text());
    EXPECT_THAT(captions, testing::IsSupersetOf({std::string("升级"), std::string("外观"), std::string("制作")}));
    // The view has moved to it: the rules but the starting camera's hold.
    for (const auto& problem : gallery::CheckHomeBase(ScreenSize(), false)) ADD_FAILURE() << problem.element << ": " << problem.what;
    ASSERT_TRUE(client.Press(&view->buttonLevelUp->GetGameObject()));
    auto* levelUp = client.WaitLoaded<game::UIBuildingLevelUp>();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->Ctrl()->textTitle->Text(), "建筑升级");
    EXPECT_FALSE(view->buildingOp->ActiveSelf());
    ASSERT_TRUE(client.Press(&levelUp->Ctrl()->buttonClose->GetGameObject()));
    ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<game::UIBuildingLevelUp>(); }));

    // The shop's menu opens its shop.
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *shop));
    if (!view->buildingOp->ActiveSelf()) {
        // Its production was collected first.
        ASSERT_NO_FATAL_FAILURE(CloseRewards());
        ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *shop));
    }
    ASSERT_TRUE(view->buildingOp->ActiveInHierarchy());
    EXPECT_EQ(view->textBuildingName->Text(), "杂货铺");
    ASSERT_TRUE(client.Press(&view->buttonShop->GetGameObject()));
    auto* shopWindow = client.WaitLoaded<game::UIWonderlandShop>();
    ASSERT_NE(shopWindow, nullptr);
    EXPECT_EQ(shopWindow->pos, 2);
}

// A level-up confirmed from the building's menu: the map dims around the building and its
// burst shows, and both go by themselves shortly after, without a tap. The window names the
// building's chance production as such: the level-up itself pays nothing.
TEST_F(HomeBaseSceneTest, ALevelUpShowsItsBurstOverTheBuildingAndEndsByItself) {
    game::Wonderland* scene = Enter();
    ASSERT_NE(scene, nullptr);
    auto* view = UIManager::Instance().GetUI<game::UIWonderland>()->Ctrl();
    game::BuildingIcon* workshop = scene->GetBuildingIcon(1);
    ASSERT_NE(workshop, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *workshop));
    if (!view->buildingOp->ActiveInHierarchy()) {
        // Its waiting production was collected first.
        ASSERT_NO_FATAL_FAILURE(CloseRewards());
        client.Run(100);
        ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *workshop));
    }
    ASSERT_TRUE(view->buildingOp->ActiveInHierarchy());
    ASSERT_TRUE(client.Press(&view->buttonLevelUp->GetGameObject()));
    auto* window = client.WaitLoaded<game::UIBuildingLevelUp>();
    ASSERT_NE(window, nullptr);
    auto* levelUp = window->Ctrl();
    std::vector<std::string> captions;
    for (auto* label : levelUp->GetGameObject().GetComponentsInChildren<engine::Label>())
        if (label->GetGameObject().ActiveInHierarchy()) captions.push_back(label->Text());
    EXPECT_THAT(captions, testing::Contains("概率产出"));
    EXPECT_THAT(captions, testing::Not(testing::Contains("特殊奖励")));

    client.server.Expect(game::CmdCode::LevelUpBuilding).Reply(0, game::Proto::CmdLevelUpBuildingRspMsg());
    ASSERT_TRUE(client.Press(&levelUp->buttonLevelUp->GetGameObject()));
    ASSERT_TRUE(levelUp->popup->ActiveInHierarchy());
    ASSERT_TRUE(client.Press(&levelUp->buttonConfirm->GetGameObject()));
    ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<game::UIBuildingLevelUp>(); }));
    EXPECT_EQ(game::WonderlandDataManager::Instance().GetBuilding(1)->level, 2);
    ASSERT_TRUE(scene->levelUpEffect);
    EXPECT_TRUE(scene->levelUpEffect->ActiveSelf()) << "the burst shows over the building";
    EXPECT_EQ(scene->MaskState(), 1);
    // Nothing is pressed from here on.
    const int64_t shownAt = client.host.Clock().MonotonicUs();
    ASSERT_TRUE(client.Until([&] { return !scene->levelUpEffect->ActiveSelf(); }));
    EXPECT_GE(client.host.Clock().MonotonicUs() - shownAt, 1000 * 1000) << "the burst was there to be seen";
    EXPECT_LE(client.host.Clock().MonotonicUs() - shownAt, 3000 * 1000);
    EXPECT_EQ(scene->MaskState(), 0) << "the map is no longer dimmed";
    EXPECT_EQ(scene->showBuildingIcon.Get(), nullptr);
    // The map takes presses again: the building's menu opens on it.
    client.Run(100);
    ASSERT_NO_FATAL_FAILURE(PressBuilding(*scene, *workshop));
    EXPECT_TRUE(view->buildingOp->ActiveInHierarchy());
}

}  // namespace
