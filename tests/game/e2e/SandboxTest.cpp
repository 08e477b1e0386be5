/*
 * Drives the client through its own windows for the sandbox tests, pressing buttons and dragging
 * beads, and holds what is shown against the requests sent and the client's data. General helpers
 * close popups, copy the shown board, choose a drag and play a battle to its result. The
 * new-account helpers build the opening of the game on these: first stage, stages on the map, the
 * guardian's battle, the quest claim and the guides. They share one running client, so each relies
 * on the screen and data left by the step before. Helpers that return a value report with EXPECT
 * and return early, since gtest's ASSERT needs a void function.
 */
#include "tests/game/e2e/SandboxTest.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Bead.h"
#include "game/battle/BattleField.h"
#include "game/battle/Character.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/campaign/PlotMap.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstGameplay.h"
#include "game/config/PropHero.h"
#include "game/config/PropReward.h"
#include "game/core/LoadManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/UIMainQuest.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ObjAttribute.h"
#include "game/hero/UINewHero.h"
#include "game/playerui/CostCell.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UICostConfirm.h"
#include "game/playerui/UIReward.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/core/Game.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroCard.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandControl.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/shop/UIDraw.h"
#include "tests/support/BattleRoutes.h"

namespace e2e {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// The hero the open reveal shows, 0 when none is open.
int32_t RevealedHero() {
    // The id comes from the parameter the window was opened with and not from what is drawn. A
    // parameter of another type also gives 0.
    auto* reveal = game::UIManager::Instance().GetUI<game::UINewHero>();
    auto* param = reveal ? dynamic_cast<game::UINewHeroParam*>(reveal->OpenParam().get()) : nullptr;
    return param ? param->heroId : 0;
}

}  // namespace

// The rewards are copied before ClosePopups takes the window away. Only this first reward window
// is recorded; later ones in the queue are just closed, while reveals and levels are noted as they
// come.
SandboxTest::Shown SandboxTest::CloseRewards() {
    Shown shown;
    auto* reward = UntilShown<game::UIReward>();
    EXPECT_NE(reward, nullptr) << "no reward popup";
    if (!reward) return shown;
    // A reward is kept as type, parameter and amount, so 400 gold reads {3, 4, 400}.
    for (const auto& object : reward->rewardResult->GetRewardObjects())
        shown.rewards.emplace_back(object.rewardInfo.rewardType, object.rewardInfo.rewardParam, object.rewardInfo.rewardNum);
    ClosePopups(shown);
    return shown;
}

void SandboxTest::ClosePopups(Shown& shown) {
    // The popups queued one behind another (a level reached comes after the rewards that
    // reached it) show until the last is closed.
    for (int i = 0; i < 12 && game::RewardLogic::Instance().rewardShowing; ++i) {
        // Half a second is given for the next popup to open. A pass that finds none simply tries
        // again, and the limit of 12 passes keeps a popup that will not close from holding the
        // test forever.
        Play(500);
        if (auto* reveal = ViewOf<game::UINewHero>()) {
            // The hero is noted before the press, because RevealedHero gives 0 once the window is
            // closed.
            shown.revealed.push_back(RevealedHero());
            if (!Press(reveal->buttonCloseNewHero)) return;
            // Waiting until the reveal is gone keeps the next pass from recording the same hero
            // twice.
            EXPECT_TRUE(Until([this] { return ViewOf<game::UINewHero>() == nullptr; }));
            continue;
        }
        if (auto* open = ViewOf<game::UIReward>()) {
            if (!Press(open->buttonClose)) return;
        } else if (ViewOf<game::UILevelUp>()) {
            // The level is read while the window is still open, for the same reason as the hero
            // above.
            shown.levels.push_back(game::UIManager::Instance().GetUI<game::UILevelUp>()->toLevel);
            if (!Press(ViewOf<game::UILevelUp>()->buttonClose)) return;
        }
    }
    // The windows being gone is not enough: rewardShowing must be false too, or another popup of
    // the queue could still be on its way.
    EXPECT_TRUE(Until([this] {
        return ViewOf<game::UIReward>() == nullptr && ViewOf<game::UILevelUp>() == nullptr &&
               !game::RewardLogic::Instance().rewardShowing;
    })) << "a popup stays";
}

std::vector<SandboxTest::Reward> SandboxTest::GroupRewards(int32_t rewardId) {
    std::vector<Reward> rewards;
    for (const game::PropReward* row : game::PropReward::GetById(rewardId)) {
        // A caller needs exact amounts to compare with, and a row whose minimum and maximum differ
        // has none. Such a row fails the test here, though its minimum is still added.
        EXPECT_EQ(row->minNum, row->maxNum) << "group " << rewardId << " draws its amounts";
        rewards.emplace_back(row->rewardType, row->rewardParam, row->minNum);
    }
    return rewards;
}

std::string SandboxTest::BarAmount(const engine::GameObject& root, int32_t currency) {
    // Type 3 with the currency's id as parameter is how these bars name a currency, the same pair
    // as in a reward. The result is the text as drawn, so a caller compares strings; with no
    // active matching bar it is empty.
    for (const game::ResourceBar* bar : root.GetComponentsInChildren<game::ResourceBar>())
        if (bar->GetGameObject().ActiveInHierarchy() && bar->rewardType == 3 && bar->rewardParam == currency && bar->textNum)
            return bar->textNum->Text();
    return {};
}

localserver::battle::Board SandboxTest::ShownBoard() {
    namespace battle = localserver::battle;
    // The board is rebuilt from the beads of the scene, so a drag is chosen on what is shown and
    // not on the server's data.
    battle::Board board;
    game::Gameplay* scene = Battle();
    for (int y = 0; y < battle::kHeight; ++y)
        for (int x = 0; x < battle::kWidth; ++x) {
            // A cell without a bead, or a missing scene, becomes a block, so every cell of the
            // returned board is filled in.
            const game::Bead* bead = scene ? scene->BeadAt(x, y) : nullptr;
            board.At({x, y}) = bead ? battle::Bead{bead->id, bead->strengthen} : battle::Bead{battle::kBlock, false};
        }
    return board;
}

int32_t SandboxTest::TurnCommand() {
    using game::ConstGameplay;
    // PlayRoute counts this command to learn that a drag was sent. A type not listed falls to the
    // trial's command, so a battle with its own turn command needs a case here; otherwise the
    // count would not rise and the drag would be reported as unsent.
    switch (game::GameplayLogic::Instance().battleType) {
        case ConstGameplay::BATTLE_TYPE_CHALLENGE: return CmdCode::GameTurnChallenge;
        case ConstGameplay::BATTLE_TYPE_DUNGEON: return CmdCode::GameTurnDungeon;
        case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: return CmdCode::GameTurnTrainCombat;
        case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: return CmdCode::GameTurnComboChallenge;
        case ConstGameplay::BATTLE_TYPE_FORM_LESSON: return CmdCode::GameTurnFormLesson;
        case ConstGameplay::BATTLE_TYPE_GUIDE: return CmdCode::GameTurnGuide;
        default: return CmdCode::GameTurnTrial;
    }
}

bool SandboxTest::ResultShown() {
    // Battle kinds end in different windows, and any of the five counts as a result.
    return ViewOf<game::UIBattleEnd>() || ViewOf<game::UIBattleEndChallenge>() || ViewOf<game::UIBattleEndDungeon>() ||
           ViewOf<game::UIBattleEndLesson>() || ViewOf<game::UIBattleEndTrial>();
}

void SandboxTest::PlayRoute(const localserver::battle::Route& route, const std::function<void()>& watch) {
    // The drag needs the bead picked up as its first cell; the route keeps that start apart from
    // the path.
    std::vector<std::pair<int32_t, int32_t>> cells{{route.start.x, route.start.y}};
    for (const auto& c : route.path) cells.emplace_back(c.x, c.y);
    const int32_t cmd = TurnCommand();
    // The count is taken before the drag, and growth is awaited rather than a fixed number, so the
    // same code serves the first turn and the tenth.
    const int sent = Count(cmd);
    client.DragOnBoard(cells);
    ASSERT_FALSE(Battle()->dragBead) << "the carried bead stays after the release";
    ASSERT_TRUE(Until([&] { return Count(cmd) > sent; }, 5000)) << "the drag sent no turn";
    ASSERT_TRUE(Until(
        [&] {
            // Both callbacks run at each check while the turn plays out, so a test can look at
            // states that are gone when the turn ends.
            if (watch) watch();
            if (onFrame) onFrame();
            game::Gameplay* scene = Battle();
            // A turn ends in one of two ways: a result window opens, or the scene is in a stage
            // and back in its Prepare phase. Without the first, the turn that wins or loses the
            // battle would run into the time limit.
            return ResultShown() || (scene && scene->inStage && scene->phase == game::GamePhase::Prepare);
        },
        120000))
        << "the turn never ended";
}

std::optional<localserver::battle::Route> SandboxTest::RouteFor(const std::set<int32_t>& elements) {
    namespace battle = localserver::battle;
    const battle::Board board = ShownBoard();
    // Each group of the team's elements, the beads beyond three a little more.
    const auto ours = [&elements](const battle::Board& moved) {
        // A group of three scores 8 and each bead beyond that adds 1. One group of five is worth
        // 10 while two groups of three are worth 16, so a second group usually beats a longer one.
        // Groups of elements no hero has score nothing.
        int value = 0;
        for (const auto& group : battle::Groups(moved))
            if (elements.count(moved.At(group.front()).element)) value += 8 + static_cast<int>(group.size()) - 3;
        return value;
    };
    // The first choice is a drag that serves the team. When there is none, a route from
    // RouteMaking is taken instead so that the battle moves on; if that finds nothing either, the
    // empty result goes to the caller, who fails the test.
    if (auto route = testsupport::BestRoute(board, 3, ours)) return route;
    return testsupport::RouteMaking(board, 1);
}

void SandboxTest::PlayUntilTheResult(int turns) {
    // The elements are gathered once, before the first drag, from the characters of side 0, and
    // are used for every turn after it.
    std::set<int32_t> elements;
    if (game::BattleField* field = Battle() ? Battle()->battleField.Get() : nullptr)
        for (game::Character* hero : field->GetSideCharacter(0)) elements.insert(hero->element);
    ASSERT_FALSE(elements.empty()) << "no hero stands on the field";
    for (int turn = 0; turn < turns && !ResultShown(); ++turn) {
        // A finished battle gives no ready board, so a result is accepted in its place, and the
        // next line then leaves the loop before a route is sought.
        ASSERT_TRUE(UntilBoardReady(30000) || ResultShown()) << "the board never took the next drag";
        if (ResultShown()) break;
        const auto route = RouteFor(elements);
        ASSERT_TRUE(route.has_value()) << "no drag on the board shown clears a group";
        // An ASSERT inside PlayRoute returns only from PlayRoute. This wrapper stops the loop as
        // well, so no further drag is made after a failed turn.
        ASSERT_NO_FATAL_FAILURE(PlayRoute(*route));
    }
    // The loop can also end because the drags are used up, and the window may open a little after
    // the last one.
    ASSERT_TRUE(Until([this] { return ResultShown(); }, 30000)) << "no result after " << turns << " drags";
}

game::BuildingIcon* SandboxTest::UntilTheHomeBaseShows(int32_t pos) {
    const bool shown = Until([&] {
        // The scene is looked up at each check because it may not exist when the wait begins. The
        // icon's image is part of the condition, since OpenTheBuildingMenu presses on it.
        auto* scene = game::Game::Instance().Get<game::Wonderland>();
        auto* icon = scene ? scene->GetBuildingIcon(pos) : nullptr;
        return ViewOf<game::UIWonderland>() && scene->Loaded() && icon && icon->imageObject;
    });
    EXPECT_TRUE(shown) << "the home base did not show building " << pos;
    if (!shown || !Settle()) return nullptr;
    // The icon is fetched again after the screen has settled, so the caller gets the one standing
    // now.
    return game::Game::Instance().Get<game::Wonderland>()->GetBuildingIcon(pos);
}

bool SandboxTest::OpenTheBuildingMenu(game::BuildingIcon& building) {
    // The building is an object of the world and not a button, so this goes round Press, and the
    // press is counted by hand on the next line.
    if (!client.ui.PressInWorld(*building.imageObject)) return false;
    ++presses;
    return Until([this] {
        auto* view = ViewOf<game::UIWonderland>();
        auto* scene = game::Game::Instance().Get<game::Wonderland>();
        // The menu counts as open only once the view has stopped moving, so that a following press
        // does not aim at something still on its way.
        return view && scene && view->buildingOp->ActiveInHierarchy() && !scene->Control()->viewMoving;
    });
}

void SandboxNewAccountTest::PlayTheFirstStage(Shown& shown) {
    // A new account begins in the story and not on the main screen, so the boot is told to wait
    // for the story window.
    ASSERT_TRUE(Boot([this] { return ViewOf<game::UIPlot>() != nullptr; }));
    ASSERT_TRUE(ReadStoryUntil([this] { return ViewOf<game::UIName>() != nullptr; }));
    // The name is confirmed as the window offers it; nothing is typed.
    ASSERT_TRUE(Press(ViewOf<game::UIName>()->buttonConfirm));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIName>() == nullptr; }));
    ASSERT_TRUE(ReadStoryUntil([this] { return Battle() != nullptr; }));

    // Entry 0 is the battle played here and entry 1 the one PlayTheGuardiansBattle plays, so both
    // must be there in this order.
    const auto battles = ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_EQ(battles.size(), 2u) << "the tutorial's battle and the guardian's";
    std::string fault;
    // The model starts from the beads the start reply let fall, and PlayScriptedTurns is given it
    // together with the turns.
    BoardModel model = BoardModel::FromFalls(battles[0].start["fallBeads"], &fault);
    ASSERT_EQ(fault, "");
    // The tutorial forces its drag, so the scripted turns wait until the scene has a route to
    // force.
    ASSERT_TRUE(Until([&] { return Battle()->guideRoute.has_value(); }, 15000)) << "no forced route";
    ASSERT_NO_FATAL_FAILURE(PlayScriptedTurns(
        account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
        battles[0].turns));
    ASSERT_TRUE(Press(ViewOf<game::UIBattleEnd>()->buttonClose));
    // An exact count of 1 fits here because this is the account's first completed stage; later
    // stages compare with the count before them.
    ASSERT_TRUE(ReadStoryUntil([this] { return Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr; }));
    shown = CloseRewards();
    // Back on the main screen with no guide running, the first login day's reward waits: the
    // seven-day track opens over it, and the player closes it.
    ASSERT_TRUE(client.CloseSevenDays());
}

SandboxTest::Shown SandboxNewAccountTest::PlayStageFromTheMap(int32_t stageId, std::string* price) {
    // This adds only the way from the main screen. A test that is already on the map calls
    // PlayStageOnTheMap directly.
    if (!Press(ViewOf<game::UIMain>()->buttonMap)) return {};
    return PlayStageOnTheMap(stageId, price);
}

SandboxTest::Shown SandboxNewAccountTest::PlayStageOnTheMap(int32_t stageId, std::string* price) {
    Shown shown;
    auto* map = UntilShown<game::UIMap>();
    EXPECT_NE(map, nullptr);
    if (!map) return shown;
    // The stage button belongs to the marker, so a press made before it reaches the wanted stage
    // would open another one. The interface must also be unblocked, or the press would not be
    // taken.
    EXPECT_TRUE(Until([&] {
        return map->plotMap->mapPlayer->stageId == stageId && !game::UIManager::Instance().IsBlocked();
    },
                      30000))
        << "the marker stands at " << map->plotMap->mapPlayer->stageId;
    // The count is taken before the press, so exactly one more completion is expected whatever was
    // played earlier.
    const int completed = Count(CmdCode::CompleteStage);
    if (!Press(map->plotMap->mapPlayer->buttonStage)) return shown;
    // A non-null price says that the stage must ask for one, and receives its text. With null no
    // confirmation is awaited, and a stage that asks anyway fails at the wait for the story.
    if (price) {
        auto* ask = UntilShown<game::UICostConfirm>();
        EXPECT_NE(ask, nullptr) << "stage " << stageId << " asked no price";
        if (!ask) return shown;
        const auto cells = ask->costList->GetGameObject().GetComponentsInChildren<game::CostCell>();
        EXPECT_EQ(cells.size(), 1u);
        // The text is copied before OK is pressed, while the window that owns the cell is still
        // open.
        if (!cells.empty() && cells.front()->textNum) *price = cells.front()->textNum->Text();
        if (!Press(ask->buttonOK)) return shown;
        EXPECT_TRUE(Until([this] { return Count(CmdCode::UnlockStage) > 0; }));
    }
    EXPECT_NE(UntilShown<game::UIPlot>(), nullptr);
    EXPECT_TRUE(ReadStoryUntil([&] { return Count(CmdCode::CompleteStage) == completed + 1; }));
    // The stored stage is the one just completed, while the marker on the map moves on to the one
    // after it.
    EXPECT_TRUE(Until([&] { return game::StageDataManager::Instance().StageId == stageId; }));
    shown = CloseRewards();
    // A guide that the rewards made due closes the map itself and leads on from the main screen.
    if (auto* still = ViewOf<game::UIMap>(); still && !game::GuideLogic::Instance().inGuide) {
        // The marker walks on to the next stage before the map takes a press again.
        EXPECT_TRUE(Until([] { return !game::UIManager::Instance().IsBlocked(); }, 30000));
        if (!Press(still->buttonBack)) return shown;
    }
    // Whether the guide closed the map or the press above did, the caller is handed back the main
    // screen.
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMap>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    return shown;
}

void SandboxNewAccountTest::ExpectTheGuideOn(const engine::GameObject& object) {
    // The circle need not be centred on the object: its middle must lie inside the object's
    // rectangle, and depth is ignored. No overlay, a hidden circle or a hidden object gives false,
    // so the wait goes on while the guide moves to its next step.
    auto circled = [&object] {
        auto* overlay = game::UIManager::Instance().GetUI<game::UIGuide>();
        engine::RectTransform* circle = overlay && overlay->Ctrl() ? overlay->Ctrl()->circle : nullptr;
        if (!circle || !circle->GetGameObject().ActiveInHierarchy() || !object.ActiveInHierarchy()) return false;
        const engine::Vec3 at = circle->GetTransform().Position();
        return engine::RectOf(object)->WorldRect().Contains({at.x, at.y});
    };
    ASSERT_TRUE(Until(circled)) << "the guide does not point at " << object.Name();
}

void SandboxNewAccountTest::PlayTheGuardiansBattle() {
    // Quest 6 must already be the main quest, so the stages up to the third have to be played
    // first.
    const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
    ASSERT_NE(quest, nullptr) << "stage 3 pushed no quest";
    EXPECT_EQ(quest->questId, 6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIMain>()->buttonQuest));
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonQuest));
    auto* questWindow = UntilShown<game::UIMainQuest>();
    ASSERT_NE(questWindow, nullptr);
    EXPECT_THAT(questWindow->textQuest->Text(), testing::HasSubstr("遗迹守卫"));
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(questWindow->buttonGo));
    ASSERT_TRUE(Press(questWindow->buttonGo));
    auto* setting = UntilShown<game::UIBattleSetting>();
    ASSERT_NE(setting, nullptr);
    // The window can be there before the battle behind it is ready, so the scene and the loading
    // are awaited too before the guide's button is pressed.
    ASSERT_TRUE(Until([&] { return Battle() && Battle()->Initialized() && !game::LoadManager::Instance().Loading; }));

    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(setting->buttonQuickSet));
    ASSERT_TRUE(Press(setting->buttonQuickSet));
    // The quick set saves the team without a further press, and the request is read back below to
    // see whom it chose.
    ASSERT_TRUE(Until([this] { return Count(CmdCode::SaveHeroTeam) == 1; }));
    ASSERT_TRUE(Settle());
    Proto::CmdSaveHeroTeamReqMsg saved;
    const auto sent = Requests(CmdCode::SaveHeroTeam);
    ASSERT_TRUE(saved.ParseFromArray(sent[0].body.data(), static_cast<int>(sent[0].body.size())));
    EXPECT_EQ(saved.heroteam().teamid(), 1);
    // These are the uids of owned heroes, not hero ids; uid 201, for one, is hero 1001 later on.
    // The order in which the quick set lists them is left open.
    EXPECT_THAT(saved.heroteam().heroorder(), UnorderedElementsAreArray({200, 201, 202}));
    const game::HeroTeam* team = game::HeroDataManager::Instance().FindTeam(1);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->heroOrder.size(), 3u) << "the saved team is the stored one";

    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(setting->buttonStartBattle));
    ASSERT_TRUE(Press(setting->buttonStartBattle));
    // A confirmation needs a moment to open, so time is played before checking that there is none.
    Play(100);
    EXPECT_EQ(ViewOf<game::UINoAssistConfirm>(), nullptr) << "the guide's start asks nothing more";
    // The tutorial's battle sent the first start, so this is the second, and index 1 below is the
    // guardian's.
    ASSERT_TRUE(Until([this] { return Count(CmdCode::StartGameplayGuide) == 2; }));
    Proto::CmdStartGameplayGuideReqMsg start;
    const auto starts = Requests(CmdCode::StartGameplayGuide);
    ASSERT_TRUE(start.ParseFromArray(starts[1].body.data(), static_cast<int>(starts[1].body.size())));
    EXPECT_EQ(start.guidebattleid(), 2) << "the quest's battle";
    EXPECT_EQ(start.teamid(), 1);

    const auto battles = ScriptedBattles(account, "StartGameplayGuide", "GameTurnGuide");
    ASSERT_EQ(battles.size(), 2u);
    // The guardian meets the team that was saved, on its stands.
    std::vector<std::pair<int32_t, int32_t>> stands, fighters;
    // Places without a hero have uid 0 and are skipped. The battlefield names its fighters by hero
    // id, so each uid is turned into one through the roster before comparing.
    for (const auto& member : saved.heroteam().heroes())
        if (member.herouid() != 0)
            stands.emplace_back(member.pos(), game::HeroDataManager::Instance().FindHero(member.herouid())->heroId);
    // A missing field takes the default given here and shows up as a mismatch with the stands.
    for (const auto& friendly : battles[1].start["battlefield"]["friends"])
        fighters.emplace_back(friendly.value("pos", -1), friendly.value("heroId", 0));
    EXPECT_THAT(fighters, UnorderedElementsAreArray(stands));
    // Each fighter has the level and the attributes the hero window shows for that hero.
    for (const auto& friendly : battles[1].start["battlefield"]["friends"]) {
        const int32_t heroId = friendly.value("heroId", 0);
        SCOPED_TRACE("hero " + std::to_string(heroId));
        std::shared_ptr<game::Hero> hero;
        // The roster is keyed by uid, so the hero is found by going through it for the id.
        for (const auto& [uid, owned] : *game::HeroDataManager::Instance().Heroes())
            if (owned && owned->heroId == heroId) hero = owned;
        ASSERT_NE(hero, nullptr);
        // These attributes are worked out by the client, while the fighter's come from the
        // server's reply. The checks below hold only while both calculate alike, so a changed
        // formula has to change on both sides.
        const game::ObjAttribute attributes = game::HeroLogic::Instance().GetHeroAttribute(*hero);
        EXPECT_EQ(friendly.value("level", 0), hero->level);
        EXPECT_EQ(friendly.value("rankLv", 0), hero->rankLv);
        EXPECT_EQ(friendly.value("maxHp", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_MAX_HP));
        EXPECT_EQ(friendly.value("attack", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_ATTACK));
        EXPECT_EQ(friendly.value("defense", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_DEFENSE));
        EXPECT_EQ(friendly.value("recovery", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_RECOVERY));
        EXPECT_EQ(friendly.value("speed", 0), attributes.GetAttrValue(game::ConstAttr::ATTR_SPEED));
        EXPECT_EQ(friendly.value("element", 0), game::PropHero::Get(heroId)->element);
    }

    std::string fault;
    // The guardian's battle has beads of its own, so it needs a fresh model from its own start
    // reply.
    BoardModel model = BoardModel::FromFalls(battles[1].start["fallBeads"], &fault);
    ASSERT_EQ(fault, "");

    // The board takes no other drag than the one pointed at: one from the route's first bead
    // that leaves the route, and one from another bead, send nothing and move nothing.
    ASSERT_TRUE(UntilBoardReady());
    ASSERT_TRUE(Until([this] { return !PointedRoute().empty(); }, 15000)) << "the guide points at no drag";
    const std::vector<Cell> pointed = PointedRoute();
    const std::vector<std::string> laid = BoardRows();
    // The shown board must equal the model before any drag, or the scripted turns would start from
    // different beads.
    EXPECT_EQ(laid, model.Rows()) << "the board the start reply laid";
    const Cell first = pointed.front();
    // The first drag goes one cell sideways, to the right unless the bead is in column 5: from x 2
    // to 3, from x 5 to 4. The second starts in the corner. Both test something only if the
    // pointed route neither begins with that sideways step nor starts at (5, 0), which matters
    // when the script changes.
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> offRoute = {
        {{first.x, first.y}, {first.x < 5 ? first.x + 1 : first.x - 1, first.y}},
        {{5, 0}, {4, 0}, {3, 0}},
    };
    const int turnsSent = Count(CmdCode::GameTurnGuide);
    for (const auto& drag : offRoute) {
        client.DragOnBoard(drag);
        // A turn wrongly sent, or beads wrongly moved, would take a moment to show, so a second is
        // played before looking.
        Play(1000);
        EXPECT_EQ(Count(CmdCode::GameTurnGuide), turnsSent) << "a drag off the route was sent";
        EXPECT_EQ(BoardRows(), laid) << "a drag off the route moved the beads";
    }

    game::BattleField* field = Battle()->battleField.Get();
    ASSERT_NE(field, nullptr);
    // References are kept rather than plain pointers because a fallen guardian may be gone by the
    // end, and Get() is asked before its fields are read.
    std::vector<engine::Ref<game::Character>> guardians;
    for (const auto& enemy : battles[1].start["battlefield"]["enemies"]) {
        game::Character* guardian = field->GetCharacterById(enemy.value("id", 0));
        ASSERT_NE(guardian, nullptr);
        // The guardian starts with full hit points, so the zero checked at the end comes from the
        // turns played.
        EXPECT_EQ(guardian->hp, enemy.value("maxHp", 0));
        guardians.emplace_back(guardian);
    }

    ASSERT_NO_FATAL_FAILURE(PlayScriptedTurns(
        account, "GameTurnGuide", model, [this] { return ViewOf<game::UIBattleEnd>() != nullptr; },
        battles[1].turns));
    // The guardian has fallen: off the field, and where still drawn its hit points and its bar
    // at nothing.
    for (size_t i = 0; i < guardians.size(); ++i) {
        // The guardians were gathered in the order of the enemies, so the same index names the
        // same one in both lists.
        const int32_t id = battles[1].start["battlefield"]["enemies"][i].value("id", 0);
        EXPECT_EQ(field->GetCharacterById(id), nullptr) << "enemy " << id << " still stands";
        if (const game::Character* guardian = guardians[i].Get()) {
            EXPECT_EQ(guardian->hp, 0);
            const engine::SpriteRenderer* bar = guardian->hpBar ? guardian->hpBar->bar.Get() : nullptr;
            // An empty bar may be missing, switched off or drawn with no width; any of these
            // passes.
            EXPECT_TRUE(!bar || !bar->IsEnabled() || bar->size.x <= 0) << "enemy " << id << "'s bar is not empty";
        }
    }
    auto* result = ViewOf<game::UIBattleEnd>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(Press(result->buttonClose));
    // The main screen alone does not prove that the battle was left, so its scene must be gone as
    // well.
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIMain>() != nullptr && Battle() == nullptr; }));
    // State 1 means won but not yet claimed, which is what ClaimTheMainQuest asks for before it
    // presses.
    EXPECT_EQ(game::QuestDataManager::Instance().GetQuestState(6), 1) << "the win's push marks the quest done";
}

SandboxTest::Shown SandboxNewAccountTest::ClaimTheMainQuest(int32_t questId) {
    Shown claimed;
    const game::Quest* quest = game::QuestDataManager::Instance().GetMainQuest();
    EXPECT_TRUE(quest && quest->questId == questId && quest->state == 1) << "quest " << questId << " is not the one to claim";
    if (!Press(ViewOf<game::UIMain>()->buttonQuest)) return claimed;
    auto* questWindow = UntilShown<game::UIMainQuest>();
    EXPECT_NE(questWindow, nullptr);
    if (!questWindow) return claimed;
    // The count is compared with its value before the press, so quests claimed earlier do not
    // matter and a claim sent twice is noticed.
    const int claims = Count(CmdCode::CompleteQuest);
    if (!Press(questWindow->buttonComplete)) return claimed;
    EXPECT_TRUE(Until([&] { return Count(CmdCode::CompleteQuest) == claims + 1; }));
    claimed = CloseRewards();
    // The quest window may or may not remain after the rewards, so it is closed only if it is
    // still open.
    if (auto* still = ViewOf<game::UIMainQuest>(); still && !Press(still->buttonClose)) return claimed;
    EXPECT_TRUE(Until([this] { return ViewOf<game::UIMainQuest>() == nullptr; }));
    EXPECT_TRUE(game::QuestDataManager::Instance().IsQuestComplete(questId));
    return claimed;
}

std::vector<int32_t> SandboxNewAccountTest::Roster() {
    // Entries without a hero are skipped, and the ids are sorted because the roster is keyed by
    // uid while the tests compare in id order.
    std::vector<int32_t> ids;
    if (const auto* heroes = game::HeroDataManager::Instance().Heroes())
        for (const auto& [uid, hero] : *heroes)
            if (hero) ids.push_back(hero->heroId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// This is the drawn counterpart of Roster. It reads only visible, active cells, so it equals the
// roster only while all heroes fit in the view, and the cast relies on the list holding nothing
// but hero cells.
std::vector<int32_t> SandboxNewAccountTest::ShownRoster() {
    std::vector<int32_t> ids;
    if (auto* list = ViewOf<game::UIHeroList>())
        for (auto* cell : list->heroList->VisibleCells())
            if (cell->GetGameObject().ActiveInHierarchy()) ids.push_back(static_cast<game::HeroCell*>(cell)->GetHeroId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

int64_t SandboxNewAccountTest::PieceOf(int32_t equipId) {
    // The result is a uid, with 0 for none. If several pieces share the equipment id, the last one
    // visited is returned.
    int64_t found = 0;
    for (const auto& [uid, piece] : game::EquipDataManager::Instance().Equips())
        if (piece && piece->equipId == equipId) found = uid;
    return found;
}

void SandboxNewAccountTest::PlayTheGuidesAfterTheGuardian() {
    // The uid is looked up before anything is worn, so that the check after equipping can ask
    // about this very piece.
    const int64_t piece = PieceOf(5101);
    ASSERT_NE(piece, 0) << "no piece of 1-3 to put on";
    // The guide leads to the heroes tab, which shows the roster; 赤焰 (1001) is levelled with
    // the stages' hero experience.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonHero));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHero));
    ASSERT_NE(UntilShown<game::UIHeroList>(), nullptr);
    EXPECT_THAT(ShownRoster(), ElementsAre(1000, 1001, 1002));
    // The cell is asked for by hero id, so the press does not depend on how the roster is sorted.
    game::HeroCell* fire = game::UIManager::Instance().GetUI<game::UIHeroList>()->FindCell(1001);
    ASSERT_NE(fire, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(fire));
    ASSERT_TRUE(Press(fire));
    auto* info = UntilShown<game::UIHeroInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textTitle->Text(), "等级：1");
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(info->buttonLevelUp));
    ASSERT_TRUE(Press(info->buttonLevelUp));
    ASSERT_TRUE(Until([&] { return info->textTitle->Text() == "等级：2"; }));
    // The title shows what the window drew; the stored hero must have risen too. Uid 201 is the
    // 1001 just pressed.
    EXPECT_EQ(game::HeroDataManager::Instance().FindHero(201)->level, 2);
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 380) << "500 less the 120 of an SR hero's first level";

    // Its equipment tab: the first slot takes the piece of stage 3.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(info->tabGroup->stateButtons[2].Get()));
    ASSERT_TRUE(Press(info->tabGroup->stateButtons[2].Get()));
    game::EquipSlot* first = nullptr;
    // The slot is picked by its id, so the order of the slot list does not matter.
    for (auto* slot : game::UIManager::Instance().GetUI<game::UIHeroInfo>()->equipSlotList)
        if (slot->slotId == 1) first = slot;
    ASSERT_NE(first, nullptr);
    // State 0 is the slot with nothing worn and 1 the slot with a piece; the second is checked
    // after equipping.
    EXPECT_EQ(first->slotState->CurrentState(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(first->buttonSlot));
    ASSERT_TRUE(Press(first->buttonSlot));
    auto* equip = UntilShown<game::UIEquipEquip>();
    ASSERT_NE(equip, nullptr);
    // With exactly one piece on offer, the front cell pressed next can only be the piece from the
    // stage.
    ASSERT_EQ(equip->equipList->VisibleCells().size(), 1u);
    ASSERT_TRUE(Press(equip->equipList->VisibleCells().front()));
    ASSERT_TRUE(Press(equip->buttonEquip));
    ASSERT_TRUE(Until([] { return game::HeroDataManager::Instance().FindHero(201)->equips.count(1) == 1; }));
    // The link is stored on both sides: the hero lists a piece in slot 1 and the piece names its
    // wearer. The wait covers the first and this line the second.
    EXPECT_EQ(game::EquipDataManager::Instance().FindEquip(piece)->equippedHeroUid, 201);
    // The window may have closed by itself after equipping, so the close button is pressed only if
    // it is still open.
    if (auto* still = ViewOf<game::UIEquipEquip>()) ASSERT_TRUE(Press(still->buttonClose));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIEquipEquip>() == nullptr; }));
    EXPECT_EQ(first->slotState->CurrentState(), 1) << "the slot shows the piece worn";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIHeroInfo>()->buttonBack));
    ASSERT_TRUE(Press(ViewOf<game::UIHeroInfo>()->buttonBack));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroInfo>() == nullptr; }));
    // The tab bar is still there over the roster after the two full-screen windows closed.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIHeroList>() == nullptr; }));

    // A single ordinary draw with the summoning scroll the first stage gave: the swipe starts
    // the reveal, the new hero is shown and joins the roster.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIMain>()->buttonDraw));
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonDraw));
    auto* draw = UntilShown<game::UIDraw>();
    ASSERT_NE(draw, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->draw[0].button));
    ASSERT_TRUE(Press(draw->draw[0].button));
    auto* drawing = game::UIManager::Instance().GetUI<game::UIDraw>();
    // The swipe belongs to the ClockWait state, so the drag below must not start before it.
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::ClockWait; }));
    EXPECT_NE(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the clock asks for the swipe";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->circleControl));  // and the guide's finger shows it
    // The drag starts at the middle of the circle the guide points at and moves 300 along y alone.
    const engine::Vec2 from = testsupport::UiDriver::Centre(draw->circleControl->GetGameObject());
    client.ui.Drag(from, {from.x, from.y - 300}, 6);
    ASSERT_NE(UntilShown<game::UINewHero>(), nullptr) << "the drawn hero is new: it is revealed";
    EXPECT_EQ(RevealedHero(), 1003);
    ASSERT_TRUE(Press(ViewOf<game::UINewHero>()->buttonCloseNewHero));
    // The draw reaches Done only after the reveal has been closed, and the cards are read then.
    ASSERT_TRUE(Until([&] { return drawing->state == game::DrawCardState::Done; }));
    ASSERT_EQ(drawing->cards.size(), 1u);
    EXPECT_EQ(drawing->cards[0]->drawData.heroid(), 1003);
    EXPECT_TRUE(drawing->cards[0]->flipped);
    EXPECT_EQ(FindShown(draw->GetGameObject(), "textSwipe"), nullptr) << "the result still asks for the swipe";
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(draw->buttonBackDrawing));
    ASSERT_TRUE(Press(draw->buttonBackDrawing));
    // Settling first gives a reward window the chance to open, so that finding none below means
    // something.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ViewOf<game::UIReward>(), nullptr) << "a new hero converts into nothing: no reward window";
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(10), 1) << "the scroll is spent";
    // The hero's beads are kept as an item under the hero's own id, hence 1003 again.
    EXPECT_EQ(game::ItemDataManager::Instance().GetItemNum(1003), 0) << "a new hero comes without its beads";
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002, 1003));
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIDraw>()->buttonBack));
    ASSERT_TRUE(Press(ViewOf<game::UIDraw>()->buttonBack));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIDraw>() == nullptr; }));

    // The home base: eight hours of the workshop's gold wait, and the collect takes them.
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(*ViewOf<game::UIMain>()->buttonWonderland));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonWonderland));
    // The window and the scene behind it load separately, and the building icon is read from the
    // scene, so both must be ready.
    ASSERT_TRUE(Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return ViewOf<game::UIWonderland>() && homeBase && homeBase->Loaded();
    }));
    ASSERT_TRUE(Settle());
    game::BuildingIcon* workshop = game::Game::Instance().Get<game::Wonderland>()->GetBuildingIcon(1);
    ASSERT_NE(workshop, nullptr);
    // The waiting reward is checked before the collect, so that the false expected afterwards
    // shows a change.
    EXPECT_TRUE(workshop->canGetReward);
    ASSERT_NO_FATAL_FAILURE(ExpectTheGuideOn(ViewOf<game::UIWonderland>()->buttonReceiveAll));
    ASSERT_TRUE(Press(ViewOf<game::UIWonderland>()->buttonReceiveAll));
    ASSERT_TRUE(Until([this] { return Count(CmdCode::ReceiveAllBuildingReward) == 1; }));
    const Shown collected = CloseRewards();
    EXPECT_THAT(collected.rewards, ElementsAre(Reward{3, 4, 400})) << "eight hours of 50 gold";
    // The account held 3000 before this: with the 400 collected it comes to 3400.
    EXPECT_EQ(game::CurrencyDataManager::Instance().gold, 3400);
    EXPECT_FALSE(workshop->canGetReward) << "the workshop starts over";

    // The guides are done and recorded; back to the main screen.
    EXPECT_TRUE(Until([] { return !game::UIManager::Instance().GetUI<game::UIGuide>(); }));
    ASSERT_TRUE(Press(*ViewOf<game::UIMain>()->buttonHome));
    ASSERT_TRUE(Until([this] { return ViewOf<game::UIWonderland>() == nullptr && ViewOf<game::UIMain>() != nullptr; }));
    EXPECT_TRUE(ViewOf<game::UIMain>()->mainLayer->ActiveInHierarchy());
    // Going home must also take the home base scene away and not just hide its window.
    EXPECT_EQ(game::Game::Instance().Get<game::Wonderland>(), nullptr);
}

}  // namespace e2e
