// The reward, level-up and cost windows on the headless host: the queue opening real popups
// one at a time, the icons flying to the main screen's slots, the new-hero reveals, the cost
// cells and the cost confirmation's buttons.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstReward.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropDraw.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/PropPlayerLevel.h"
#include "game/config/PropQuest.h"
#include "game/config/PropReward.h"
#include "game/core/TextUtils.h"
#include "game/playerui/CostCell.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/RewardPreview.h"
#include "game/playerui/RewardPreviewCell.h"
#include "game/playerui/RewardView.h"
#include "game/playerui/RewardUiPortImpl.h"
#include "game/playerui/UICostConfirm.h"
#include "game/playerui/UILevelUp.h"
#include "game/playerui/UIReward.h"
#include "game/ui/UIAnimate.h"
#include "game/ui/UIMain.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using game::RewardInfo;
using game::RewardLogic;
using game::RewardUIType;
using game::UIReward;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int32_t CURRENCY = game::ConstReward::REWARD_CURRENCY;
constexpr int32_t ITEM = game::ConstReward::REWARD_ITEM;
constexpr int32_t EQUIP_ID = game::ConstReward::REWARD_EQUIP_ID;
constexpr int32_t HERO = game::ConstReward::REWARD_HERO;
constexpr int64_t FRAME_MS = 50;

class RewardWindowsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        for (auto load : {&game::PropItem::Load, &game::PropCurrency::Load, &game::PropEquip::Load, &game::PropHero::Load,
                          &game::PropReward::Load, &game::PropPlayerLevel::Load, &game::PropQuest::Load,
                          &game::PropDraw::Load, &game::PropChallengeStage::Load})
            ASSERT_TRUE(Await(load()));
        uitest::RegisterStubWindows(host);
        auto& registry = game::UIWindowRegistry::Instance();
        registry.Register<game::UIMain>();
        registry.Register<game::UIReward>();
        registry.Register<game::UILevelUp>();
        registry.Register<game::UIAnimate>();
        registry.Register<game::UICostConfirm>();
        game::RewardUiPortImpl::RegisterPort();
        testsupport::StandIn<game::GuidePort>().checkGuide = [this](bool closeWindows) { guideChecks.push_back(closeWindows); };
        testsupport::StandIn<game::HeroWindowsPort>().showNewHero = [this](int32_t heroId) -> engine::Task<void> {
            heroesShown.push_back(heroId);
            engine::TaskCompletionSource<void> shown;
            heroShows.push_back(shown);
            return shown.GetTask();
        };
    }

    static RewardLogic& Logic() { return RewardLogic::Instance(); }

    void OpenMain() {
        game::MainLogic::Instance().mainState = game::MainLogic::STATE_HOME;
        ASSERT_NE(OpenLoaded<game::UIMain>(), nullptr);
    }
    static game::RewardPopup Rewards(std::vector<RewardInfo> rewards, std::string tip = "") {
        game::RewardPopup popup;
        popup.rewards = std::move(rewards);
        popup.tip = std::move(tip);
        return popup;
    }
    static game::RewardPopup LevelUp(int32_t from, int32_t to) {
        game::RewardPopup popup;
        popup.fromLevel = from;
        popup.toLevel = to;
        return popup;
    }
    // Steps until a reward or level-up popup's view has loaded; its window, null (and the test
    // failed) when it does not load.
    [[nodiscard]] UIReward* LoadedReward() {
        if (!host.RunUntil([] { return Manager().IsLoaded<UIReward>(); }, 30)) return nullptr;
        return Manager().GetUI<UIReward>();
    }
    [[nodiscard]] game::UILevelUp* LoadedLevelUp() {
        if (!host.RunUntil([] { return Manager().IsLoaded<game::UILevelUp>(); }, 30)) return nullptr;
        return Manager().GetUI<game::UILevelUp>();
    }
    // The names shown by a popup's reward cells, in their order.
    static std::vector<std::string> Names(game::RewardResult& result) {
        std::vector<std::string> names;
        for (const auto& shown : result.GetRewardObjects()) {
            auto* cell = shown.obj.Get()->Parent()->GetComponent<game::RewardCell>();
            names.push_back(cell->textName->Text() + "|" + cell->textNum->Text());
        }
        return names;
    }
    // A press where the button is drawn, in the two frames of the tap alone (the flights'
    // timings count every frame).
    using UiTest::Press;
    [[nodiscard]] bool Press(engine::Button* button) { return ui.Press(button); }

    // The flying copies: what sits under the overlay's content.
    static std::vector<engine::GameObject*> Copies() {
        auto* overlay = Manager().GetUI<game::UIAnimate>();
        auto* view = overlay ? overlay->Ctrl() : nullptr;
        if (!view || !view->content) return {};
        std::vector<engine::GameObject*> copies;
        for (auto* child : view->content->GetGameObject().Children())
            if (child->Name().rfind("resObj", 0) == 0) copies.push_back(child);
        return copies;
    }
    // Steps whole frames of FRAME_MS until `ms` have passed since `start` (host time).
    void RunTo(int64_t start, int64_t ms) {
        while (elapsed - start + FRAME_MS / 2 < ms) {
            host.Step(static_cast<double>(FRAME_MS));
            elapsed += FRAME_MS;
        }
    }
    // Steps until the first flight copies exist; the time they appeared.
    int64_t RunUntilFlightsStart() {
        for (int i = 0; i < 60 && Copies().empty(); ++i) {
            host.Step(static_cast<double>(FRAME_MS));
            elapsed += FRAME_MS;
        }
        EXPECT_FALSE(Copies().empty());
        return elapsed;
    }

    int64_t elapsed = 0;
    std::vector<bool> guideChecks;
    std::vector<int32_t> heroesShown;
    std::vector<engine::TaskCompletionSource<void>> heroShows;
};

TEST_F(RewardWindowsTest, QueuedPopupsOpenOneAtATimeRewardsBeforeTheLevelUpAndOnlyTheLastCloseFlies) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 1)}, "第一"));
    Logic().OpenRewardUI(RewardUIType::UI_LEVEL_UP, LevelUp(3, 5));
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 11, 2)}, "第二"));

    UIReward* first = LoadedReward();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Ctrl()->textTip->Text(), "第一");
    ASSERT_TRUE(Press(first->Ctrl()->buttonClose));
    UIReward* second = LoadedReward();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ctrl()->textTip->Text(), "第二");  // the later reward before the earlier level-up
    EXPECT_EQ(Manager().GetUI<game::UIAnimate>(), nullptr);  // no flight between popups
    EXPECT_EQ(Manager().GetUI<game::UILevelUp>(), nullptr);
    EXPECT_TRUE(Logic().rewardShowing);

    ASSERT_TRUE(Press(second->Ctrl()->buttonClose2));
    game::UILevelUp* levelUp = LoadedLevelUp();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(Manager().GetUI<UIReward>(), nullptr);
    EXPECT_TRUE(Logic().levelUp);
    // The coins of levels 4 and 5.
    EXPECT_THAT(Names(*levelUp->Ctrl()->rewardResult), ElementsAre("子玉|90"));
    // Each reward window's close told the tutorial; the level-up's has not yet.
    std::vector<std::string> closeReports;
    for (const auto& [condition, text] : guideReports)
        if (condition == 4) closeReports.push_back(text);
    EXPECT_THAT(closeReports, ElementsAre("UIDraw,DrawClose", "UIDraw,DrawClose"));

    ASSERT_TRUE(Press(levelUp->Ctrl()->buttonClose));
    EXPECT_FALSE(Logic().rewardShowing);
    const int64_t start = RunUntilFlightsStart();
    EXPECT_EQ(Copies().size(), 1u);
    EXPECT_EQ(Manager().GetUI<game::UILevelUp>(), nullptr);
    EXPECT_FALSE(Logic().levelUp);
    EXPECT_THAT(guideChecks, ElementsAre(true));  // the home tab is showing
    RunTo(start, 2100);
    EXPECT_EQ(Manager().GetUI<game::UIAnimate>(), nullptr);
    EXPECT_FALSE(Logic().rewardOpened);
}

TEST_F(RewardWindowsTest, TheRewardWindowSortsItsRewardsAndShowsUndisclosedAmountsAsAQuestionMark) {
    OpenMain();
    std::vector<RewardInfo> rewards{RewardInfo::ValueOf(ITEM, 10, 12000), RewardInfo::ValueOf(CURRENCY, 4, -1),
                                    RewardInfo::ValueOf(ITEM, 11, 3)};
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards(rewards));
    UIReward* window = LoadedReward();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(Names(*window->Ctrl()->rewardResult), ElementsAre("金币|?", "召唤卷轴|1.2万", "秘境石券|3"));
    EXPECT_EQ(window->rewardParam->rewards[0].rewardType, CURRENCY);  // the window's list is sorted in place
    EXPECT_EQ(window->Ctrl()->rewardResult->rewardList->GetCellsPerRow(), 3);
}

// A reward whose item the local tables lack keeps its cell: its amount, no name, no icon (also
// in a cell that showed another reward before), the lowest quality frame.
TEST_F(RewardWindowsTest, ARewardMissingFromTheTablesShowsItsAmountWithEmptyLooks) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 2), RewardInfo::ValueOf(ITEM, 99999, 5)}));
    UIReward* window = LoadedReward();
    ASSERT_NE(window, nullptr);
    host.RunFrames(3);  // the known icon has loaded
    EXPECT_THAT(Names(*window->Ctrl()->rewardResult), ElementsAre("召唤卷轴|2", "|5"));
    const auto shown = window->Ctrl()->rewardResult->GetRewardObjects();
    ASSERT_EQ(shown.size(), 2u);
    auto* known = shown[0].obj.Get()->Parent()->GetComponent<game::RewardCell>();
    auto* unknown = shown[1].obj.Get()->Parent()->GetComponent<game::RewardCell>();
    EXPECT_NE(known->icon->GetSprite(), nullptr);
    EXPECT_EQ(unknown->icon->GetSprite(), nullptr);
    EXPECT_EQ(unknown->qualityState->CurrentState(), 0);

    known->UpdateContent(RewardInfo::ValueOf(ITEM, 99999, 1));  // the cell shown again for the unknown item
    EXPECT_EQ(known->icon->GetSprite(), nullptr);
}

TEST_F(RewardWindowsTest, EveryIconFliesToItsSlotAndTheCopiesAndTheOverlayGoOnTime) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD,
                         Rewards({RewardInfo::ValueOf(CURRENCY, 1, 100), RewardInfo::ValueOf(CURRENCY, 4, 5),
                                  RewardInfo::ValueOf(ITEM, 10, 1), RewardInfo::ValueOf(EQUIP_ID, 5101, 1, 77),
                                  RewardInfo::ValueOf(HERO, 1001, 1)}));
    UIReward* window = LoadedReward();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(heroesShown, ElementsAre(1001));
    heroShows[0].TrySetResult();
    std::vector<engine::Vec3> sources;
    for (const auto& shown : window->Ctrl()->rewardResult->GetRewardObjects())
        sources.push_back(shown.obj.Get()->GetTransform().Position());
    ASSERT_EQ(sources.size(), 5u);

    ASSERT_TRUE(Press(window->Ctrl()->buttonClose));
    const int64_t start = RunUntilFlightsStart();
    auto* overlay = Manager().GetUI<game::UIAnimate>()->Ctrl();
    auto* main = Manager().GetUI<game::UIMain>()->Ctrl();
    EXPECT_EQ(Manager().GetUI<UIReward>(), nullptr);  // the window closes as the icons leave
    ASSERT_EQ(Copies().size(), 5u);
    EXPECT_TRUE(overlay->bag->ActiveSelf());
    std::vector<engine::GameObject*> copies = Copies();

    // In the sorted order: coin, gold, item, equipment, hero.
    const engine::Vec3 targets[] = {main->coinPos->Position(), main->goldPos->Position(),
                                    overlay->bag->GetTransform().Position(), overlay->bag->GetTransform().Position(),
                                    main->headPos->Position()};
    RunTo(start, 1000);
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 at = copies[i]->GetTransform().Position();
        EXPECT_NEAR(at.x, targets[i].x, 0.5f);
        EXPECT_NEAR(at.y, targets[i].y, 0.5f);
        EXPECT_NEAR(copies[i]->GetTransform().LocalScale().x, 0.3f, 0.001f);
        EXPECT_NE(sources[i].x, targets[i].x);  // they did travel
    }
    RunTo(start, 1250);
    EXPECT_EQ(Copies().size(), 5u);
    RunTo(start, 1400);
    EXPECT_EQ(Copies().size(), 2u);  // the item, equipment and hero copies have faded away
    EXPECT_FALSE(overlay->bag->ActiveSelf());
    RunTo(start, 1600);
    EXPECT_THAT(Copies(), IsEmpty());  // coin and gold linger 0.5 s more
    RunTo(start, 1950);
    EXPECT_NE(Manager().GetUI<game::UIAnimate>(), nullptr);
    RunTo(start, 2050);
    EXPECT_EQ(Manager().GetUI<game::UIAnimate>(), nullptr);
}

TEST_F(RewardWindowsTest, AnOverlayClosedMidFlightEndsItsFlightsAndTheNextRunFliesAgain) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD,
                         Rewards({RewardInfo::ValueOf(CURRENCY, 1, 100), RewardInfo::ValueOf(ITEM, 10, 1)}));
    UIReward* shown = LoadedReward();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(Press(shown->Ctrl()->buttonClose));
    const int64_t start = RunUntilFlightsStart();
    RunTo(start, 500);
    Manager().CloseAllUI({"UIMain"});  // a jump home in the middle of the flights
    RunTo(start, 2500);                // the flights' tweens and the overlay's wait run out
    EXPECT_EQ(Manager().GetUI<game::UIAnimate>(), nullptr);
    EXPECT_FALSE(Logic().rewardShowing);

    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 1)}));
    shown = LoadedReward();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(Press(shown->Ctrl()->buttonClose));
    RunUntilFlightsStart();
    EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(RewardWindowsTest, APopupClosedByACloseAllLetsTheQueueGoOnAndLogoutForgetsIt) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 1)}, "一"));
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 2)}, "二"));
    ASSERT_NE(LoadedReward(), nullptr);

    Manager().CloseAllUI({"UIMain"});
    UIReward* next = LoadedReward();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Ctrl()->textTip->Text(), "二");

    // Logout closes every window and empties the queue: nothing of this account shows again.
    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 3)}, "三"));
    Manager().CloseAllUI();
    game::PlayerDataManager::Instance().ClearData();
    OpenMain();
    host.RunFrames(20);
    EXPECT_EQ(Manager().GetUI<UIReward>(), nullptr);
    EXPECT_FALSE(Logic().rewardShowing);

    Logic().OpenRewardUI(RewardUIType::UI_REWARD, Rewards({RewardInfo::ValueOf(ITEM, 10, 4)}, "四"));
    next = LoadedReward();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Ctrl()->textTip->Text(), "四");
}

TEST_F(RewardWindowsTest, NewHeroesAreRevealedOneAfterAnotherOverTheRewardWindow) {
    OpenMain();
    Logic().OpenRewardUI(RewardUIType::UI_REWARD,
                         Rewards({RewardInfo::ValueOf(HERO, 1002, 1), RewardInfo::ValueOf(ITEM, 10, 1),
                                  RewardInfo::ValueOf(HERO, 1001, 1)}));
    ASSERT_NE(LoadedReward(), nullptr);
    EXPECT_THAT(heroesShown, ElementsAre(1001));  // in the sorted order
    host.RunFrames(5);
    EXPECT_THAT(heroesShown, ElementsAre(1001));  // the second waits for the first's show
    heroShows[0].TrySetResult();
    host.RunFrames(2);
    EXPECT_THAT(heroesShown, ElementsAre(1001, 1002));
    heroShows[1].TrySetResult();
    host.RunFrames(2);
    EXPECT_NE(Manager().GetUI<UIReward>(), nullptr);
}

TEST_F(RewardWindowsTest, ACostCellShowsOwnedOverNeededAndTurnsShortBelowTheNeed) {
    game::Proto::CmdPushUpdateCurrencyRspMsg amounts =
        playertest::Currencies<game::Proto::CmdPushUpdateCurrencyRspMsg>({12000, 0, 0, 3});
    game::CurrencyDataManager::Instance().UpdateCurrency(amounts);
    struct Case {
        int32_t currency, needed;
        std::string text;
        int32_t state;
    };
    const std::vector<Case> cases{
        {1, 500, "1.2万/500", game::CostCell::STATE_ENOUGH},
        {4, 5, "3/5", game::CostCell::STATE_SHORT},
        {4, 3, "3/3", game::CostCell::STATE_ENOUGH},
        {2, 20000, "0/2万", game::CostCell::STATE_SHORT},
    };
    std::vector<game::CostInfo> price;
    for (const auto& c : cases) price.push_back(game::CostInfo::ValueOf(game::ConstCost::COST_CURRENCY, c.currency, c.needed));
    game::UICostConfirm::ShowCostConfirm("买吗", "", price, nullptr, nullptr);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<game::UICostConfirm>(); }, 30));
    auto* grid = Manager().GetUI<game::UICostConfirm>()->Ctrl()->costList;
    auto cells = grid->VisibleCells();
    ASSERT_EQ(cells.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        auto* cell = dynamic_cast<game::CostCell*>(cells[i]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textNum->Text(), cases[i].text);
        EXPECT_EQ(cell->costState->CurrentState(), cases[i].state);
        // Short counts keep the cell's size; a long one is set smaller to stay in the cell.
        const engine::RectTransform* rect = engine::RectOf(cell->textNum->GetGameObject());
        ASSERT_NE(rect, nullptr);
        EXPECT_LE(cell->textNum->PreferredWidth(), rect->Size().x + 1);
        if (cases[i].text.size() <= 5) EXPECT_EQ(cell->textNum->fontSize, cell->numberSize);
    }

    // A long count ("1.2万/2.24万") is set smaller than the cell's size, inside the cell.
    Manager().CloseUI<game::UICostConfirm>();
    game::UICostConfirm::ShowCostConfirm("买吗", "", {game::CostInfo::ValueOf(game::ConstCost::COST_CURRENCY, 1, 22400)}, nullptr,
                                         nullptr);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<game::UICostConfirm>(); }, 30));
    auto longCells = Manager().GetUI<game::UICostConfirm>()->Ctrl()->costList->VisibleCells();
    ASSERT_EQ(longCells.size(), 1u);
    auto* cell = dynamic_cast<game::CostCell*>(longCells.front());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textNum->Text(), "1.2万/2.24万");
    EXPECT_LT(cell->textNum->fontSize, cell->numberSize);
    EXPECT_LE(cell->textNum->PreferredWidth(), engine::RectOf(cell->textNum->GetGameObject())->Size().x + 1);
}

// The list widgets as a feature screen holds them.
struct WidgetsCtrl : game::UICtrlBase {
    game::RewardView* rewardView = nullptr;
    game::RewardPreview* rewardPreview = nullptr;
    game::RewardResult* rewardResult = nullptr;
    void Bind(game::ViewBinder& b) override {
        b(rewardView, "rewardView");
        b(rewardPreview, "rewardPreview");
        b(rewardResult, "rewardResult");
    }
};
UITEST_WINDOW(UIRewardWidgets, WidgetsCtrl)

class RewardWidgetsTest : public RewardWindowsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RewardWindowsTest::SetUp());
        game::UIWindowRegistry::Instance().Register<UIRewardWidgets>();
        auto* window = OpenLoaded<UIRewardWidgets>();
        ASSERT_NE(window, nullptr);
        view = window->Ctrl();
    }
    static std::vector<RewardInfo> Items(int count) {
        std::vector<RewardInfo> rewards;
        for (int i = 0; i < count; ++i) rewards.push_back(RewardInfo::ValueOf(ITEM, 10, i + 1));
        return rewards;
    }
    static std::vector<game::RewardPreviewInfo> Previews(int count) {
        std::vector<game::RewardPreviewInfo> previews;
        for (int i = 0; i < count; ++i) previews.push_back(game::RewardPreviewInfo::ValueOf(ITEM, 10, i + 1));
        return previews;
    }
    template <class Grid>
    static std::string Layout(const Grid& grid) {
        return std::string(grid.IsHorizontal() ? "sideways " : "rows of ") + std::to_string(grid.GetCellsPerRow());
    }
    WidgetsCtrl* view = nullptr;
};

TEST_F(RewardWidgetsTest, EachListLaysItsCellsOutByItsCount) {
    struct Case {
        const char* widget;
        int count;
        int32_t maxCount;
        bool changeCount;
        std::string layout;
    };
    const std::vector<Case> cases{
        {"view", 0, 0, false, "rows of 1"},
        {"view", 2, 0, false, "rows of 2"},
        {"view", 3, 0, false, "sideways 1"},    // as many as maxSize already scroll
        {"preview", 4, 4, true, "rows of 4"},   // as many as maxCount still stand
        {"preview", 5, 4, true, "sideways 1"},
        {"preview", 2, 4, false, "rows of 2"},
        {"preview", 5, 6, false, "rows of 4"},  // the default count per row
        {"preview", 5, 6, true, "rows of 5"},
        {"result", 6, 0, false, "rows of 4"},
        {"result", 0, 0, false, "rows of 1"},
        {"result", 3, 0, false, "rows of 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widget << " of " << c.count);
        std::string layout;
        size_t shown = 0;
        if (std::string(c.widget) == "view") {
            auto rewards = Items(c.count);
            view->rewardView->SetRewards(rewards);
            layout = Layout(*view->rewardView->rewardList);
            shown = view->rewardView->GetRewardObjects().size();
        } else if (std::string(c.widget) == "preview") {
            auto previews = Previews(c.count);
            view->rewardPreview->SetMaxCount(c.maxCount);
            view->rewardPreview->SetChangeCount(c.changeCount);
            view->rewardPreview->SetRewards(previews);
            layout = Layout(*view->rewardPreview->rewardList);
            shown = view->rewardPreview->rewardList->VisibleCells().size();
        } else {
            auto rewards = Items(c.count);
            view->rewardResult->SetRewards(rewards);
            layout = Layout(*view->rewardResult->rewardList);
            shown = view->rewardResult->GetRewardObjects().size();
        }
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(shown, static_cast<size_t>(c.count));
    }
}

TEST_F(RewardWidgetsTest, CellsShowAmountsHideEmptySlotsAndOpenTheirInformation) {
    std::vector<std::string> opened;
    testsupport::StandIn<game::HeroWindowsPort>().showItemInfo = [&](int32_t type, int32_t param) { opened.push_back("info " + std::to_string(type) + ":" + std::to_string(param)); };
    testsupport::StandIn<game::HeroWindowsPort>().showEquipInfo = [&](int64_t uid) { opened.push_back("equip " + std::to_string(uid)); };
    testsupport::StandIn<game::HeroWindowsPort>().showInfoRewardPreview = [&](int32_t type, int32_t param) { opened.push_back("preview " + std::to_string(type) + ":" + std::to_string(param)); };
    bool inGuide = false;
    testsupport::StandIn<game::GuidePort>().inGuide = [&] { return inGuide; };

    std::vector<RewardInfo> rewards{RewardInfo::ValueOf(0, 0, 0), RewardInfo::ValueOf(CURRENCY, 1, 5),
                                    RewardInfo::ValueOf(ITEM, 10, 2), RewardInfo::ValueOf(EQUIP_ID, 5101, 1, 77),
                                    RewardInfo::ValueOf(HERO, 1001, 1)};
    view->rewardResult->SetRewards(rewards);
    auto shown = view->rewardResult->GetRewardObjects();
    ASSERT_EQ(shown.size(), 4u);  // the empty slot hides
    for (const auto& reward : shown) ASSERT_TRUE(Press(reward.obj.Get()->Parent()->GetComponent<game::RewardCell>()->button));
    EXPECT_THAT(opened, ElementsAre("info 3:1", "info 4:10", "equip 77"));  // a hero opens nothing
    opened.clear();
    inGuide = true;  // a tutorial runs: the reward cells ignore taps
    ASSERT_TRUE(Press(shown[0].obj.Get()->Parent()->GetComponent<game::RewardCell>()->button));
    EXPECT_THAT(opened, IsEmpty());

    // The view built from its declaration stacks the widgets: the result list, put away, leaves
    // the preview's cells drawn on top.
    view->rewardResult->GetGameObject().SetActive(false);
    std::vector<game::RewardPreviewInfo> previews{game::RewardPreviewInfo::ValueOf(ITEM, 10, 1, 3),
                                                  game::RewardPreviewInfo::ValueOf(ITEM, 11, 12000, 12000)};
    view->rewardPreview->SetRewards(previews);
    std::vector<std::string> amounts;
    for (auto* cell : view->rewardPreview->rewardList->VisibleCells()) {
        auto* previewCell = dynamic_cast<game::RewardPreviewCell*>(cell);
        ASSERT_NE(previewCell, nullptr);
        amounts.push_back(previewCell->textNum->Text());
        ASSERT_TRUE(Press(previewCell->button));  // also during a tutorial
    }
    EXPECT_THAT(amounts, ElementsAre("1-3", "1.2万"));
    EXPECT_THAT(opened, ElementsAre("preview 4:10", "preview 4:11"));
}

class CostConfirmTest : public RewardWindowsTest {
protected:
    game::UICostConfirm* Show(const std::string& text, const std::string& title, int costs,
                              const std::vector<std::string>& args = {}) {
        std::vector<game::CostInfo> price;
        for (int i = 0; i < costs; ++i) price.push_back(game::CostInfo::ValueOf(game::ConstCost::COST_CURRENCY, 1, 10 + i));
        game::UICostConfirm::ShowCostConfirm(
            text, title, price, [this] { calls.push_back(Manager().GetUI<game::UICostConfirm>() ? "ok, open" : "ok"); },
            [this] { calls.push_back(Manager().GetUI<game::UICostConfirm>() ? "cancel, open" : "cancel"); }, args);
        if (!host.RunUntil([] { return Manager().IsLoaded<game::UICostConfirm>(); }, 30)) return nullptr;
        return Manager().GetUI<game::UICostConfirm>();
    }
    std::vector<std::string> calls;
};

TEST_F(CostConfirmTest, EachButtonClosesTheDialogThenRunsItsActionOnce) {
    struct Case {
        engine::Button* game::UICostConfirmCtrl::*button;
        const char* called;
    };
    for (const Case& c : {Case{&game::UICostConfirmCtrl::buttonOK, "ok"}, Case{&game::UICostConfirmCtrl::buttonCancel, "cancel"},
                          Case{&game::UICostConfirmCtrl::buttonClose, "cancel"}}) {
        SCOPED_TRACE(c.called);
        calls.clear();
        auto* dialog = Show("解锁？", "标题", 1);
        ASSERT_NE(dialog, nullptr);
        engine::Button* button = dialog->Ctrl()->*c.button;
        const engine::Vec2 at = testsupport::UiDriver::Centre(button->GetGameObject());
        ASSERT_TRUE(Press(button));
        ui.Touch(at);  // a double tap before the view has gone
        host.RunFrames(3);
        EXPECT_THAT(calls, ElementsAre(c.called));
        EXPECT_EQ(Manager().GetUI<game::UICostConfirm>(), nullptr);
    }

    // From the text table, without a cancel action: cancelling runs nothing.
    calls.clear();
    game::UICostConfirm::ShowCostConfirm(1, {}, [this] { calls.push_back("ok"); });
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<game::UICostConfirm>(); }, 30));
    ASSERT_TRUE(ui.Press(Manager().GetUI<game::UICostConfirm>()->Ctrl()->buttonCancel->GetGameObject()));
    host.RunFrames(3);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(Manager().GetUI<game::UICostConfirm>(), nullptr);
}

TEST_F(CostConfirmTest, TheTextIsFormattedTheTitleDefaultsAndTheCostsLieAsTheirCountSays) {
    auto* dialog = Show("花费{0}解锁{1}", "", 2, {"10", "第一关"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Ctrl()->textContent->Text(), "花费10解锁第一关");
    EXPECT_EQ(dialog->Ctrl()->textTitle->Text(), game::TextUtils::GetText(1));
    ASSERT_TRUE(Press(dialog->Ctrl()->buttonClose));
    host.RunFrames(3);

    struct Case {
        int costs;
        bool sideways;
        int32_t perRow;
    };
    for (const Case& c : {Case{4, true, 1}, Case{3, false, 3}, Case{2, false, 2}, Case{0, false, 1}}) {
        SCOPED_TRACE(c.costs);
        dialog = Show("文", "题", c.costs);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Ctrl()->textTitle->Text(), "题");
        auto* grid = dialog->Ctrl()->costList;
        EXPECT_EQ(grid->IsHorizontal(), c.sideways);
        EXPECT_EQ(grid->GetCellsPerRow(), c.perRow);
        EXPECT_EQ(grid->VisibleCells().size(), static_cast<size_t>(c.costs));
        ASSERT_TRUE(Press(dialog->Ctrl()->buttonClose));
        host.RunFrames(3);
    }
}

TEST_F(CostConfirmTest, TheContentKeepsAShortTextsWidthAndWrapsALongOneWithin980) {
    auto* dialog = Show("短", "", 1);
    ASSERT_NE(dialog, nullptr);
    auto* rect = engine::RectOf(dialog->Ctrl()->textContent->GetGameObject());
    ASSERT_NE(rect, nullptr);
    const float shortWidth = rect->SizeDelta().x;
    EXPECT_GT(shortWidth, 0);
    EXPECT_LT(shortWidth, 200);
    ASSERT_TRUE(Press(dialog->Ctrl()->buttonClose));
    host.RunFrames(3);

    dialog = Show(std::string(300, 'x'), "", 1);
    ASSERT_NE(dialog, nullptr);
    rect = engine::RectOf(dialog->Ctrl()->textContent->GetGameObject());
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, game::UICostConfirm::TEXT_WIDTH_LIMIT);
    EXPECT_GT(rect->SizeDelta().y, 2 * dialog->Ctrl()->textContent->fontSize);  // several lines
}

TEST_F(CostConfirmTest, TheTutorialFindsTheOkButtonAndNothingElse) {
    auto* dialog = Show("文", "", 1);
    ASSERT_NE(dialog, nullptr);
    const game::UIRect mask = dialog->GetMaskRect("OK");
    auto* rect = engine::RectOf(dialog->Ctrl()->buttonOK->GetGameObject());
    EXPECT_NE(mask, game::UIRect{});
    EXPECT_FLOAT_EQ(mask.width, rect->SizeDelta().x);
    EXPECT_FLOAT_EQ(mask.height, rect->SizeDelta().y);
    const game::UIRect circle = dialog->GetCircleRect("OK");
    EXPECT_EQ(circle, (game::UIRect{mask.x, mask.y, mask.width, mask.height + 50}));
    EXPECT_EQ(dialog->GetMaskRect("Cancel"), game::UIRect{});
    EXPECT_EQ(dialog->GetCircleRect("ok"), game::UIRect{});
}

}  // namespace
