// The hero, equipment and bag screens as a player meets them, with the team setup and the
// battle settings reached from them: the whole client in its production composition against
// the sample account, every step pressed where it is drawn.
// The requests under test are scripted on the fake server (accepted or refused); everything
// else is answered from the sample account file.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdEquip.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdSetting.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdSkill.pb.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/PropEquip.h"
#include "game/core/GameCamera.h"
#include "game/explore/UIComboChallenge.h"
#include "game/explore/UIExplore.h"
#include "game/explore/UIFormLesson.h"
#include "game/explore/UITrainMap.h"
#include "game/config/PropItem.h"
#include "game/config/PropHero.h"
#include "game/config/PropCharacter.h"
#include "game/core/Paths.h"
#include "game/config/PropItemAcquire.h"
#include "game/config/PropItemChoose.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/ItemCells.h"
#include "game/hero/UIBag.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIEquipInfo.h"
#include "game/hero/UIEquipSelect.h"
#include "game/hero/UIHeroBiography.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UIItemInfo.h"
#include "game/hero/UIUseItemSelect.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/shop/StoreDataManager.h"
#include "game/social/GameSetting.h"
#include "game/social/SettingDataManager.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIViewTemplates.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/UIMain.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/GameClient.h"
#include "tools/localserver/SampleAccount.h"

namespace {

using namespace game;
using herotest::CellAt;
using testsupport::Request;

// The name is looked up in the command table, so a number the table doesn't hold counts as no
// load, and the fallback then declines the request.
bool IsLoad(int32_t cmd) {
    for (const auto& command : AllCommands())
        if (command.id == cmd) return std::string_view(command.name).starts_with("Load");
    return false;
}

// Nothing ties the request to the message type, so a matcher has to name the message that belongs
// to the command it expects. An empty body gives a message of default values.
template <class M>
M BodyOf(const Request& request) {
    M message;
    message.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    return message;
}

// The constructor installs the fallback, SetUp boots the client against it, and TearDown checks
// what reached the server. Googletest builds a new fixture for each test, so scripted requests and
// their counts start afresh. The helpers press their way to a window and return null when a step
// on the way fails, which the tests assert on.
class HeroScreensTest : public testing::Test {
protected:
    // The fallback is installed here rather than in SetUp's steps because booting to the main
    // screen already sends requests that need their answers.
    HeroScreensTest() {
        std::string error;
        auto account = localserver::SampleAccount::Load(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json", &error);
        if (!account) {
            // Googletest's fatal assertions can't be used in a constructor, so the load error is
            // recorded as a plain failure and the constructor returns without a fallback.
            ADD_FAILURE() << error;
            return;
        }
        // The handler runs long after this constructor has returned, so it owns the account
        // through a shared pointer; a copy of the handler would still work on the same account.
        auto sample = std::make_shared<localserver::SampleAccount>(std::move(*account));
        client.server.Fallback([sample](localserver::GameServer& server, const Request& request) {
            // The sample account has the first say. What it doesn't answer goes on to the load
            // rule below, and a command that is not a load gets no invented success, so a test has
            // to script it.
            if (sample->Handle(server, request)) return true;
            // A load the file has no answer for is answered empty, as the local server does.
            if (!IsLoad(request.cmd)) return false;
            server.SendReply(request.connection, request.cmd, request.order, 0, true, {});
            return true;
        });
    }
    // A fatal failure here keeps the test body from running, so the bodies may take the main
    // screen for granted.
    void SetUp() override { ASSERT_TRUE(client.BootToMainScreen()); }
    // A request that nothing answered fails the test even when its own checks passed. A press that
    // sends one more command than before therefore needs its expectation, or data in the account
    // file.
    void TearDown() override { EXPECT_THAT(client.server.Unexpected(), testing::IsEmpty()); }

    // A press where the element is drawn, then a few frames for what it starts.
    template <class C>
    [[nodiscard]] bool Press(const C* pressed) {
        // The short run covers what the press changes at once. Windows that load and replies that
        // arrive are waited for separately, with WaitLoaded or Until.
        return client.Press(pressed, testsupport::GameClient::kAfterPressMs);
    }
    // A tab of the main screen (a battle's end opens the main screen anew).
    engine::GameObject* MainTab(const char* name) {
        // The main screen is waited for and looked up on each call, so no pointer to a tab is kept
        // across a battle that replaces the window.
        UIMain* main = client.WaitLoaded<UIMain>();
        return main ? main->Ctrl()->tabGroup->GetGameObject().FindChild(name) : nullptr;
    }

    // The hero list from the main screen's tab, then the hero's cell.
    [[nodiscard]] UIHeroInfo* OpenHero(int64_t heroUid) {
        // The tab is pressed even if the list is already open, so tests may open the list first to
        // read the roster and then call this.
        if (!Press(MainTab("buttonHero"))) return nullptr;
        UIHeroList* list = client.WaitLoaded<UIHeroList>();
        if (!list) return nullptr;
        const auto& heroes = HeroLogic::Instance().heroList;
        // The position in the roster is used as the cell index, so the list must show the heroes
        // in heroList's order: the hero at position 2 is pressed in cell 2. A uid outside the
        // roster presses no cell, and the result then rests on the wait below alone.
        for (size_t i = 0; i < heroes.size(); ++i)
            if (heroes[i]->hero->heroUid == heroUid && !Press(CellAt<HeroCell>(list->Ctrl()->heroList, static_cast<int32_t>(i))))
                return nullptr;
        return client.WaitLoaded<UIHeroInfo>();
    }
    // The team setup from the hero list's team button.
    [[nodiscard]] UIBattleSetting* OpenTeamSetup() {
        if (!Press(MainTab("buttonHero"))) return nullptr;
        UIHeroList* list = client.WaitLoaded<UIHeroList>();
        // The team button belongs to the list window, so the list has to be loaded before its
        // controls are touched.
        if (!list || !Press(list->Ctrl()->buttonTeam)) return nullptr;
        return client.WaitLoaded<UIBattleSetting>();
    }
    // The bag from the main screen's tab, on its equipment tab.
    [[nodiscard]] UIBag* OpenBagEquipment() {
        if (!Press(MainTab("buttonBag"))) return nullptr;
        UIBag* bag = client.WaitLoaded<UIBag>();
        // Cell 0 of the tab strip is the equipment tab and cell 1 the items tab.
        if (!bag || !Press(CellAt<TabCell>(bag->Ctrl()->tabScrollView, 0))) return nullptr;
        // The tab change needs time to settle before a cell of the new page can be pressed where
        // it is drawn.
        client.Run(600);
        return bag;
    }

    // Members are initialised before the constructor's body runs, so the server is there when the
    // fallback is installed.
    testsupport::GameClient client{testsupport::ScriptedAccount{}};
};

// A free piece that fits an empty slot of a hero.
struct SlotChoice {
    int64_t heroUid = 0;
    // The slot id from the piece's config row, which is also the key in the hero's equips; it is
    // not a position in the window's slot list.
    int32_t slot = 0;
    // Shared with the data manager's store, so it can be compared by pointer with the entries a
    // window offers, and its wearer can be read after the reply.
    std::shared_ptr<Equip> piece;
};

// Heroes are tried in roster order and the first fitting pair wins. It reads HeroLogic's heroList,
// so the test opens the hero list before calling it.
std::optional<SlotChoice> FreePieceForAnEmptySlot() {
    for (const auto& entry : HeroLogic::Instance().heroList)
        for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
            const PropEquip* row = PropEquip::Get(piece->equipId);
            // Skipped are pieces without a config row, pieces that serve as material, pieces
            // someone wears, and pieces whose slot this hero has filled. A slot is empty when the
            // hero's equips has no entry under its id.
            if (!row || row->material || piece->equippedHeroUid != 0 || entry->hero->equips.contains(row->slot)) continue;
            return SlotChoice{entry->hero->heroUid, row->slot, piece};
        }
    return std::nullopt;
}

TEST_F(HeroScreensTest, ARosterHeroGetsAPiecePutOnThroughItsSlotAndThePicker) {
    // The roster is opened before the choice is made, because the choice walks it; OpenHero later
    // comes in through the same tab again.
    ASSERT_TRUE(Press(MainTab("buttonHero")));
    ASSERT_NE(client.WaitLoaded<UIHeroList>(), nullptr);
    const auto choice = FreePieceForAnEmptySlot();
    ASSERT_TRUE(choice) << "the sample account holds no free piece for an empty slot";
    UIHeroInfo* info = OpenHero(choice->heroUid);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->tabGroup->GetGameObject().FindChild("tabEquip")));
    // Found by slot id, since the order of the slots in the window need not follow their ids.
    auto slot = std::find_if(info->equipSlotList.begin(), info->equipSlotList.end(),
                             [&](const EquipSlot* s) { return s->slotId == choice->slot; });
    ASSERT_NE(slot, info->equipSlotList.end());
    // State 0 is the empty slot; the accepted request below turns it to 1.
    EXPECT_EQ((*slot)->slotState->CurrentState(), 0);
    ASSERT_TRUE(Press((*slot)->buttonSlot));
    UIEquipEquip* equip = client.WaitLoaded<UIEquipEquip>();
    ASSERT_NE(equip, nullptr);
    auto offered = std::find_if(equip->equips.begin(), equip->equips.end(), [&](const auto& e) { return e->equip == choice->piece; });
    ASSERT_NE(offered, equip->equips.end());
    // The distance from the start of the window's list is the cell index: the third piece offered
    // is cell 2.
    ASSERT_TRUE(Press(CellAt<EquipCell>(equip->Ctrl()->equipList, static_cast<int32_t>(offered - equip->equips.begin()))));
    // Picking the cell changes the window's state on its own; the piece is put on only by the
    // button pressed further down.
    EXPECT_EQ(equip->Ctrl()->equipedState->CurrentState(), 1);

    // Scripted before the press that sends it. The reply is a default message without data, so the
    // filled slot and the piece's new wearer checked below are the client applying its own
    // request.
    client.server.Expect(CmdCode::EquipEquip)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdEquipEquipReqMsg>(r);
            return body.herouid() == choice->heroUid && body.slot() == choice->slot && body.equipuid() == choice->piece->equipUid;
        })
        .Reply(0, Proto::CmdEquipEquipRspMsg());
    ASSERT_TRUE(Press(equip->Ctrl()->buttonEquip));
    ASSERT_TRUE(client.Until([&] { return (*slot)->slotState->CurrentState() == 1; }));
    EXPECT_EQ((*slot)->cell->textLevel->Text(), std::to_string(choice->piece->level));
    const std::string icon = std::string("Assets/Art/Icon/Equip/") + PropEquip::Get(choice->piece->equipId)->image;
    // The icon may arrive later than the slot's state, so it gets its own wait, and the null test
    // comes first because there may be no sprite yet.
    ASSERT_TRUE(client.Until([&] {
        auto sprite = (*slot)->cell->imageIcon->GetSprite();
        return sprite && sprite->address == icon;
    }));
    EXPECT_EQ(choice->piece->equippedHeroUid, choice->heroUid);
}

// The enhancement of a worn piece, entered from its hero's equipment, and its identify tab
// entered the same way: each back button shows the hero's equipment again, the hero list
// still under it.
TEST_F(HeroScreensTest, TheEnhancementOfAWornPieceGoesBackToItsHerosEquipment) {
    ASSERT_TRUE(Press(MainTab("buttonHero")));
    ASSERT_NE(client.WaitLoaded<UIHeroList>(), nullptr);
    const Hero* wearer = nullptr;
    // The test on wearer keeps the first match while the loop runs on to the end of the roster.
    for (const auto& entry : HeroLogic::Instance().heroList)
        if (!wearer && !entry->hero->equips.empty()) wearer = entry->hero.get();
    ASSERT_NE(wearer, nullptr) << "the sample account has no hero wearing a piece";
    const int64_t heroUid = wearer->heroUid;
    // Copied by value, so the slot and the uid stay what they were at the start, whatever happens
    // to the hero's map while windows open and close.
    const auto [slotId, pieceUid] = *wearer->equips.begin();
    UIHeroInfo* info = OpenHero(heroUid);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->tabGroup->GetGameObject().FindChild("tabEquip")));
    // The state is remembered instead of a fixed number: after each return the page must show
    // whatever pressing tabEquip showed here.
    const int32_t equipTab = info->Ctrl()->tabState->CurrentState();
    // Both rounds run in one client. The second starts from the window the first came back to, so
    // the way back also has to leave a page that can be used again.
    for (const bool identify : {false, true}) {
        SCOPED_TRACE(identify ? "identify" : "level-up");
        auto slot = std::find_if(info->equipSlotList.begin(), info->equipSlotList.end(),
                                 [&](const EquipSlot* s) { return s->slotId == slotId; });
        ASSERT_NE(slot, info->equipSlotList.end());
        ASSERT_TRUE(Press((*slot)->buttonSlot));
        UIEquipInfo* piece = client.WaitLoaded<UIEquipInfo>();
        ASSERT_NE(piece, nullptr);
        // Returns the first button of the list that is really shown. ActiveInHierarchy also rules
        // out a button that is active itself but sits under a hidden parent.
        auto drawn = [](std::initializer_list<engine::Button*> buttons) -> engine::Button* {
            for (engine::Button* b : buttons)
                if (b && b->GetGameObject().ActiveInHierarchy()) return b;
            return nullptr;
        };
        // Which buttons a piece shows depends on its state, so either of two is accepted for each
        // way in: identify or refine for the identify tab, and the two enhance buttons for the
        // level-up tab.
        engine::Button* way = identify ? drawn({piece->Ctrl()->buttonIdentify, piece->Ctrl()->buttonRefine})
                                       : drawn({piece->Ctrl()->buttonEnhance2, piece->Ctrl()->buttonEnhance});
        // A piece may have nothing to identify or refine, so the identify round may end here
        // without a failure. The level-up round may not.
        if (!way) {
            EXPECT_TRUE(identify) << "a worn piece shows no enhance button";
            continue;
        }
        ASSERT_TRUE(Press(way));
        UIEquipEnhance* enhance = client.WaitLoaded<UIEquipEnhance>();
        ASSERT_NE(enhance, nullptr);
        // The enhancement window is told its piece through EquipLogic, so this uid has to be the
        // piece that was pressed.
        EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, pieceUid);
        // Tab state 0 is level-up and 3 is identify; the refine button is expected to lead to 3 as
        // well.
        EXPECT_EQ(enhance->Ctrl()->tabState->CurrentState(), identify ? 3 : 0);
        ASSERT_TRUE(Press(enhance->Ctrl()->buttonBack));
        // The closing window is waited out first, then a short run lets the windows beneath settle
        // before their order is read.
        ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<UIEquipEnhance>(); }));
        client.Run(100);
        const std::vector<std::string> open = UIManager::Instance().OpenWindowNamesTopmostFirst();
        ASSERT_FALSE(open.empty());
        // The front name is the topmost window, so a piece information window still lying over the
        // hero would fail here.
        EXPECT_EQ(open.front(), "UIHeroInfo") << "back from the enhancement leaves its hero";
        EXPECT_NE(std::find(open.begin(), open.end(), "UIHeroList"), open.end());
        // Looked up again, since the way back may have opened the window anew; the next round must
        // not use the pointer from before.
        info = UIManager::Instance().GetUI<UIHeroInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(HeroLogic::Instance().selectedHero->hero->heroUid, heroUid);
        EXPECT_EQ(info->Ctrl()->tabState->CurrentState(), equipTab) << "the hero's equipment is shown again";
    }
}

TEST_F(HeroScreensTest, AConstellationStarOpensTheSkillPopupWhoseActivationShowsItsPrice) {
    // A hero whose next skill slot the player holds the hero's own item for.
    const Hero* hero = nullptr;
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
        for (const auto& [uid, h] : *heroes)
            if (h->constellation < 7 && ItemDataManager::Instance().GetItemNum(h->heroId) >= 1) hero = h.get();
    ASSERT_NE(hero, nullptr) << "the sample account holds no hero item for a hero with a locked slot";
    // The constellation counts the activated slots, which makes it the zero-based index of the
    // next one: with 2 active, stars 0 and 1 are lit and star 2 comes next.
    const int32_t next = hero->constellation;
    UIHeroInfo* info = OpenHero(hero->heroUid);
    ASSERT_NE(info, nullptr);
    // The constellation may arrive after its window has loaded, and the star list can't be indexed
    // before that.
    ASSERT_TRUE(client.Until([&] { return info->constellation.Get() != nullptr; }));
    FortunaStar* star = info->constellation->starList[static_cast<size_t>(next)];
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->activateState->CurrentState(), 0);
    ASSERT_TRUE(Press(star->buttonStar));
    ASSERT_TRUE(info->Ctrl()->popupSkill->ActiveSelf());
    // The popup works on the star's index, the same number the activation request has to carry.
    EXPECT_EQ(info->selectedSkillIndex, next);
    ASSERT_TRUE(info->Ctrl()->partActivateCost->ActiveInHierarchy());
    auto* cost = CellAt<CostCell>(info->Ctrl()->activateCostList, 0);
    ASSERT_NE(cost, nullptr);
    // The price is one unit of the hero's own item, the one the choice of hero above made sure the
    // player holds.
    EXPECT_EQ(cost->data.costParam, hero->heroId);
    EXPECT_EQ(cost->data.costNum, 1);

    // The reply carries no data, so the constellation going up by one is the client's own step
    // after an accepted request.
    client.server.Expect(CmdCode::ActivateSkill)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdActivateSkillReqMsg>(r);
            return body.herouid() == hero->heroUid && body.index() == next;
        })
        .Reply(0, Proto::CmdActivateSkillRspMsg());
    ASSERT_TRUE(Press(info->Ctrl()->buttonActivateSkill));
    ASSERT_TRUE(client.Until([&] { return hero->constellation == next + 1; }));
    // The star is the object found before the press, so this shows the page updated in place.
    EXPECT_EQ(star->activateState->CurrentState(), 1);
    EXPECT_FALSE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());
}

TEST_F(HeroScreensTest, TheHerosPageSwipesToTheNextHeroOfTheRoster) {
    ASSERT_TRUE(Press(MainTab("buttonHero")));
    ASSERT_NE(client.WaitLoaded<UIHeroList>(), nullptr);
    const auto& heroes = HeroLogic::Instance().heroList;
    ASSERT_GE(heroes.size(), 2u);
    // Copies of the roster's entries, so that the selected hero can be compared with them after
    // the swipe even if the roster changes meanwhile.
    const auto first = heroes[0], second = heroes[1];
    UIHeroInfo* info = OpenHero(first->hero->heroUid);
    ASSERT_NE(info, nullptr);
    // The title shows the level and not the hero, so a level 30 hero reads \"等级：30\". Two heroes
    // of one level would look alike here, which is why the swipe is judged by the selected entry.
    EXPECT_EQ(info->Ctrl()->textTitle->Text(), "等级：" + std::to_string(first->hero->level));
    const engine::Vec2 middle = testsupport::UiDriver::Centre(info->Ctrl()->heroList->GetGameObject());
    // The drag runs 600 units to the left across the middle of the hero strip: with the centre at
    // x = 640 it goes from 940 to 340. Moving left brings in the next hero, moving right would ask
    // for the previous one.
    client.ui.Drag(middle + engine::Vec2{300, 0}, middle - engine::Vec2{300, 0}, 12);
    ASSERT_TRUE(client.Until([&] { return HeroLogic::Instance().selectedHero == second; }));
    EXPECT_EQ(info->Ctrl()->textTitle->Text(), "等级：" + std::to_string(second->hero->level));
}

// A piece with a hidden sub-stat and an unworn copy of it no starrier than itself.
struct EnhanceChoice {
    std::shared_ptr<Equip> piece;
    // The break-limit step spends this piece, so it must be a different object from the one being
    // enhanced.
    std::shared_ptr<Equip> copy;
    // Zero-based position in the piece's stats. The same number serves as the carousel cell, the
    // window's selected index and the index in the identify request.
    int32_t hiddenStat = 0;
};

std::optional<EnhanceChoice> PieceWithAHiddenStatAndACopy() {
    const auto& store = EquipDataManager::Instance().Equips();
    for (const auto& [uid, piece] : store) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        // Material pieces and pieces without a config row are passed over.
        if (!row || row->material) continue;
        // A sub-stat counts as hidden while its active flag is off.
        auto hidden = std::find_if(piece->stats->begin(), piece->stats->end(), [](const EquipStat& s) { return !s.active; });
        if (hidden == piece->stats->end()) continue;
        // The copy has the same equip id, is worn by no one and has at most the piece's stars: for
        // a piece of 4 stars, copies of 3 or 4 will do and one of 5 will not. A piece without such
        // a copy is left for the next one in the store.
        for (const auto& [otherUid, other] : store)
            if (other != piece && other->equipId == piece->equipId && other->equippedHeroUid == 0 && other->star <= piece->star)
                return EnhanceChoice{piece, other, static_cast<int32_t>(hidden - piece->stats->begin())};
    }
    return std::nullopt;
}

// The three steps run on one piece in one open window, so each begins from what the reply before
// it left behind. After a reply the piece is looked up by uid in the store instead of being read
// through the choice made at the start.
TEST_F(HeroScreensTest, TheEnhancementWindowLevelsUpWithPickedFoodIdentifiesTheChosenSubStatAndBreaksTheLimit) {
    const auto choice = PieceWithAHiddenStatAndACopy();
    ASSERT_TRUE(choice) << "the sample account holds no piece with a hidden sub-stat and a copy";
    const int64_t uid = choice->piece->equipUid;
    // From the bag's equipment tab: the piece's information, then its enhancement.
    UIBag* bag = OpenBagEquipment();
    ASSERT_NE(bag, nullptr);
    auto listed = std::find_if(bag->equips.begin(), bag->equips.end(), [&](const auto& e) { return e->equip == choice->piece; });
    ASSERT_NE(listed, bag->equips.end());
    ASSERT_TRUE(Press(CellAt<EquipCell>(bag->Ctrl()->equipList, static_cast<int32_t>(listed - bag->equips.begin()))));
    UIEquipInfo* info = client.WaitLoaded<UIEquipInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->buttonEnhance));
    UIEquipEnhance* enhance = client.WaitLoaded<UIEquipEnhance>();
    ASSERT_NE(enhance, nullptr);
    auto& view = *enhance->Ctrl();
    EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, uid);
    EXPECT_EQ(view.tabState->CurrentState(), 0);

    // Level-up: one unit of the first material item, picked in the picker; the side panel
    // previews the live choice.
    int32_t foodItem = 0;
    // Takes the lowest id from 91 to 95 that the player owns: with 93 and 95 in stock it is 93.
    // Zero stays for none owned.
    for (int32_t id = 91; id <= 95 && foodItem == 0; ++id)
        if (ItemDataManager::Instance().GetItemNum(id) > 0) foodItem = id;
    ASSERT_NE(foodItem, 0) << "the sample account holds no material item";
    EXPECT_FALSE(view.textAddExp_level->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(enhance->materialPlaces[0]->buttonSelect));
    UIEquipSelect* picker = client.WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // The picker lists items and pieces together; the item flag tells them apart, as the item id
    // means nothing for a piece.
    auto food = std::find_if(picker->equips.begin(), picker->equips.end(),
                             [&](const auto& e) { return e->item && e->itemId == foodItem; });
    ASSERT_NE(food, picker->equips.end());
    // One press on the cell chooses one unit. The preview checked next has to appear while the
    // picker is still open, before the choice is confirmed.
    ASSERT_TRUE(Press(CellAt<EquipSelectCell>(picker->Ctrl()->equipList, static_cast<int32_t>(food - picker->equips.begin()))));
    ASSERT_TRUE(view.textAddExp_level->GetGameObject().ActiveSelf());
    const std::string preview = view.textAddExp_level->Text();
    // An item is worth useParam1 in experience. Only the number is looked for, as the text may
    // have other characters around it.
    EXPECT_THAT(preview, testing::HasSubstr(std::to_string(PropItem::Get(foodItem)->useParam1)));
    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    // Item id to number of units; it is filled by the picker's confirming button.
    EXPECT_EQ(enhance->upLevelMaterialItems, (std::map<int32_t, int32_t>{{foodItem, 1}}));
    // A material place shows state 2 when it holds an item and state 1 when it holds a piece, as
    // the break-limit step below shows.
    EXPECT_EQ(enhance->materialPlaces[0]->equipState->CurrentState(), 2);

    Proto::CmdUpLevelEquipRspMsg levelled;
    // The level-up reply carries the whole piece, so its fields are copied from the present one
    // and just the level is raised. A field left out would reach the client as its default value.
    Proto::EquipData grown;
    grown.set_equipuid(uid);
    grown.set_equipid(choice->piece->equipId);
    grown.set_level(choice->piece->level + 1);
    grown.set_star(choice->piece->star);
    grown.set_equippedherouid(choice->piece->equippedHeroUid);
    grown.set_locked(choice->piece->locked);
    // The stats keep their order and their active flags: the identify step below still needs the
    // same stat hidden at the same position.
    for (const EquipStat& s : *choice->piece->stats) {
        auto* stat = grown.add_stats();
        stat->set_statid(s.statId);
        stat->set_value(s.value);
        stat->set_active(s.active);
    }
    *levelled.mutable_equip() = grown;
    levelled.set_uplevelsucces(1);
    // One unit was fed, so the gain and the total are both the worth of one unit.
    levelled.set_addexp(PropItem::Get(foodItem)->useParam1);
    levelled.set_addexptotal(PropItem::Get(foodItem)->useParam1);
    // The food must go out as an item, one entry of one unit, with the list of material pieces
    // empty.
    client.server.Expect(CmdCode::UpLevelEquip)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdUpLevelEquipReqMsg>(r);
            return body.equipuid() == uid && body.material_size() == 0 && body.itemmaterial_size() == 1 &&
                   body.itemmaterial(0).itemid() == foodItem && body.itemmaterial(0).itemnum() == 1;
        })
        .Reply(0, levelled);
    // Read before the press, since the reply may change the very piece the choice points to.
    const int32_t oldLevel = choice->piece->level;
    ASSERT_TRUE(Press(view.buttonUpLevel_level));
    ASSERT_TRUE(client.Until([&] { return EquipDataManager::Instance().FindEquip(uid)->level == oldLevel + 1; }));
    // An accepted level-up clears the chosen food, so another press can't send the same units
    // again.
    EXPECT_TRUE(enhance->upLevelMaterialItems.empty());
    client.Run(2200);  // the success display

    // Identify: the hidden sub-stat chosen in the carousel.
    ASSERT_TRUE(Press(view.tabGroup->GetGameObject().FindChild("tabIdentify")));
    EXPECT_EQ(view.tabState->CurrentState(), 3);
    // The carousel has a cell for each stat in the piece's order, so the stat's index is the
    // cell's index.
    ASSERT_TRUE(Press(CellAt<EquipStatCell>(view.equipStatScrollView, choice->hiddenStat)));
    EXPECT_EQ(enhance->selectedEquipStatIndex, choice->hiddenStat);
    // State 0 goes with a stat that is still hidden; it turns to 1 once the stat is active.
    EXPECT_EQ(view.identifyState_identify->CurrentState(), 0);
    // The reply names no stat, so the client has to switch on the flag at the index it sent.
    client.server.Expect(CmdCode::IdentifyEquip)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdIdentifyEquipReqMsg>(r);
            return body.equipuid() == uid && body.index() == choice->hiddenStat;
        })
        .Reply(0, Proto::CmdIdentifyEquipRspMsg());
    ASSERT_TRUE(Press(view.buttonIdentify_identify));
    ASSERT_TRUE(client.Until([&] {
        return (*EquipDataManager::Instance().FindEquip(uid)->stats)[static_cast<size_t>(choice->hiddenStat)].active;
    }));
    EXPECT_EQ(view.identifyState_identify->CurrentState(), 1);

    // Break-limit: the copy picked in the picker.
    ASSERT_TRUE(Press(view.tabGroup->GetGameObject().FindChild("tabBreak")));
    ASSERT_TRUE(Press(view.material_break->buttonSelect));
    picker = client.WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // Compared by pointer, as other pieces with the same equip id may be on offer too.
    auto copy = std::find_if(picker->equips.begin(), picker->equips.end(), [&](const auto& e) { return e->equip == choice->copy; });
    ASSERT_NE(copy, picker->equips.end());
    ASSERT_TRUE(Press(CellAt<EquipSelectCell>(picker->Ctrl()->equipList, static_cast<int32_t>(copy - picker->equips.begin()))));
    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    EXPECT_EQ(enhance->breakLimitMaterial, choice->copy);
    EXPECT_EQ(view.material_break->equipState->CurrentState(), 1);
    // Built from the levelled piece above with the number of breaks raised by one. The checks
    // after it look at that number and at the spent copy.
    Proto::CmdBreakLimitEquipRspMsg broken;
    *broken.mutable_equip() = grown;
    broken.mutable_equip()->set_breaktimes(choice->piece->breakTimes + 1);
    // The uid is what the store can be asked for once the copy is gone from it.
    const int64_t copyUid = choice->copy->equipUid;
    client.server.Expect(CmdCode::BreakLimitEquip)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdBreakLimitEquipReqMsg>(r);
            return body.equipuid() == uid && body.material() == copyUid;
        })
        .Reply(0, broken);
    const int32_t oldBreaks = choice->piece->breakTimes;
    ASSERT_TRUE(Press(view.buttonBreakLimit_break));
    ASSERT_TRUE(client.Until([&] { return EquipDataManager::Instance().FindEquip(uid)->breakTimes == oldBreaks + 1; }));
    // The reply says nothing of the copy, so the client itself has to take the spent piece out of
    // the store.
    EXPECT_EQ(EquipDataManager::Instance().FindEquip(copyUid), nullptr);
}

TEST_F(HeroScreensTest, TheBagFiltersItsTabsLeadsToAnItemsWayAndUsesAChoiceItem) {
    ASSERT_TRUE(Press(MainTab("buttonBag")));
    UIBag* bag = client.WaitLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    auto& view = *bag->Ctrl();
    // The main screen's tab bar stays pressable over the bag.
    EXPECT_TRUE(MainTab("buttonHero")->ActiveInHierarchy());
    // The equipment tab and back, then the consumables of the item-type strip.
    ASSERT_TRUE(Press(CellAt<TabCell>(view.tabScrollView, 0)));
    client.Run(600);
    EXPECT_EQ(view.tabState->CurrentState(), 1);
    ASSERT_TRUE(Press(CellAt<TabCell>(view.tabScrollView, 1)));
    client.Run(600);
    EXPECT_EQ(view.tabState->CurrentState(), 0);
    // The front tab pressed again opens the filter bar; its fold and expand buttons close and
    // open it.
    ASSERT_TRUE(Press(CellAt<TabCell>(view.tabScrollView, 1)));
    client.Run(600);
    EXPECT_EQ(bag->FilterState(), EFCellState::Expand);
    ASSERT_TRUE(Press(view.buttonFold));
    client.Run(600);
    EXPECT_EQ(bag->FilterState(), EFCellState::Fold);
    ASSERT_TRUE(Press(view.buttonExpand));
    client.Run(600);
    ASSERT_EQ(bag->FilterState(), EFCellState::Expand);
    // The entries are pressed one after another with a run between them, and the last one pressed
    // decides the filter, so type 3 is what stays selected.
    for (int32_t entry = 1; entry <= 3; ++entry) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.itemTypeFilterList, entry)));
        client.Run(600);
    }
    EXPECT_EQ(bag->selectedItemType, 3);
    // Without this an empty bag would pass the loop below with nothing compared.
    ASSERT_FALSE(bag->items.empty());
    for (const Item& item : bag->items) EXPECT_EQ(PropItem::Get(item.itemId)->itemType, 3) << item.itemId;

    // A choice item from the bag: its info offers the use, the choice window sends the pick.
    auto choiceItem = std::find_if(bag->items.begin(), bag->items.end(), [](const Item& i) { return PropItem::Get(i.itemId)->useType == 7; });
    ASSERT_NE(choiceItem, bag->items.end());
    // Kept as a number because the bag's list may be rebuilt once the item is used, which would
    // leave the iterator pointing nowhere.
    const int32_t choiceId = choiceItem->itemId;
    ASSERT_TRUE(Press(CellAt<ItemCell>(view.itemList, static_cast<int32_t>(choiceItem - bag->items.begin()))));
    UIItemInfo* info = client.WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->buttonUse));
    UIUseItemSelect* select = client.WaitLoaded<UIUseItemSelect>();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(Press(CellAt<ItemChooseCell>(select->Ctrl()->itemChooseList, 0)));
    // The first choice is the one cell 0 shows, the cell just pressed.
    const PropItemChoose& first = *select->choices.front();
    // The pick is sent as the reward's type and parameter, not as its position, for one unit of
    // the item.
    client.server.Expect(CmdCode::UseItemChoose)
        .WithBody([&](const Request& r) {
            const auto body = BodyOf<Proto::CmdUseItemChooseReqMsg>(r);
            return body.itemid() == choiceId && body.itemnum() == 1 && body.rewardtype() == first.rewardType &&
                   body.rewardparam() == first.rewardParam;
        })
        .Reply(0, Proto::CmdUseItemChooseRspMsg());
    ASSERT_TRUE(Press(select->Ctrl()->buttonOK));
    // An accepted use closes the choice window, which leaves the bag free for the next presses.
    ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<UIUseItemSelect>(); }));

    // Back to all items: an item with an open way; its go button leads there.
    for (int32_t entry = 2; entry >= 0; --entry) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.itemTypeFilterList, entry)));
        client.Run(600);
    }
    int32_t withWay = -1;
    // The first item with a way of jumpUI 2 whose param1 is not 3. Its index in the unfiltered
    // list is the cell to press; -1 means none was found.
    for (size_t i = 0; i < bag->items.size() && withWay < 0; ++i)
        if (const PropItem* row = PropItem::Get(bag->items[i].itemId))
            for (int32_t way : row->acquireWays)
                if (const PropItemAcquire* w = PropItemAcquire::Get(way); w && w->jumpUI == 2 && w->param1 != 3)
                    withWay = static_cast<int32_t>(i);
    ASSERT_GE(withWay, 0) << "the sample account holds no item with a dungeon way";
    ASSERT_TRUE(Press(CellAt<ItemCell>(view.itemList, withWay)));
    info = client.WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    // The list may hold rows that are empty, hidden or without a way, so a row must be active and
    // have its config before its jumpUI is read.
    auto row = std::find_if(info->acquireRows.begin(), info->acquireRows.end(), [](const auto& r) {
        return r && r->GetGameObject().ActiveSelf() && r->acquireProp && r->acquireProp->jumpUI == 2;
    });
    ASSERT_NE(row, info->acquireRows.end());
    EXPECT_TRUE((*row)->GotoEnabled());
    ASSERT_TRUE(Press((*row)->buttonGoto));
    ASSERT_TRUE(client.Until([] { return UIManager::Instance().IsLoaded("UIDungeonStage"); }));
}

TEST_F(HeroScreensTest, AStoreWayIsOpenWhileItsStoreStillSellsTheItem) {
    ASSERT_TRUE(Press(MainTab("buttonBag")));
    UIBag* bag = client.WaitLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    // The identify charm: store 1 sells it with a limit of five, one of them bought.
    constexpr int32_t charm = 15;
    // Opens the charm's information from the bag and returns its store way, the row with jumpUI 3.
    // The row belongs to the information window, so the pointer is good just as long as that
    // window; after closing it the lambda has to be called again.
    auto storeWay = [&]() -> const ItemAcquire* {
        // The charm is searched for on each call, as its position in the list may have changed.
        auto it = std::find_if(bag->items.begin(), bag->items.end(), [](const Item& i) { return i.itemId == charm; });
        if (it == bag->items.end()) return nullptr;
        if (!Press(CellAt<ItemCell>(bag->Ctrl()->itemList, static_cast<int32_t>(it - bag->items.begin())))) return nullptr;
        UIItemInfo* info = client.WaitLoaded<UIItemInfo>();
        if (!info) return nullptr;
        for (const auto& row : info->acquireRows)
            if (row && row->GetGameObject().ActiveSelf() && row->acquireProp && row->acquireProp->jumpUI == 3) return row.Get();
        return nullptr;
    };
    const ItemAcquire* way = storeWay();
    ASSERT_NE(way, nullptr) << "the sample account holds no identify charm with a store way";
    EXPECT_TRUE(way->GotoEnabled());
    ASSERT_TRUE(Press(UIManager::Instance().GetUI<UIItemInfo>()->Ctrl()->buttonClose));
    // The old window must be gone before the second look, or WaitLoaded could hand back the one
    // whose rows were worked out earlier.
    ASSERT_TRUE(client.Until([] { return !UIManager::Instance().GetUI<UIItemInfo>(); }));

    // The rest of the limit bought: the same way is shown closed.
    StoreDataManager::Instance().FindStore(1)->buyItemNums[1] = 5;
    way = storeWay();
    ASSERT_NE(way, nullptr);
    EXPECT_FALSE(way->GotoEnabled());
}

TEST_F(HeroScreensTest, ARefusedTeamSaveLeavesTheStoredTeamAndTheEditUnsaved) {
    UIBattleSetting* setting = OpenTeamSetup();
    ASSERT_NE(setting, nullptr);
    auto& logic = GameplayLogic::Instance();
    const int32_t team = logic.teamId;
    // A copy, so the later comparison is with the team as it was before the edit and not with the
    // stored object itself.
    const HeroTeam before = *HeroDataManager::Instance().FindTeam(team);
    // A shown member that does not lead becomes the leader: its cell, then the leader button.
    TeamHeroCell* memberCell = nullptr;
    int64_t second = 0;
    // Just the visible cells are searched, since the member has to be pressed where it is drawn; a
    // cell's Index leads to its entry in the window's list.
    for (auto* cell : setting->Ctrl()->heroGridView->VisibleCells()) {
        const auto& item = setting->list[static_cast<size_t>(cell->Index)];
        // The first active cell with a hero who is in the team but not at the front of its order,
        // the place of the leader.
        if (!memberCell && cell->GetGameObject().ActiveInHierarchy() && item->hero &&
            item->hero->heroUid != before.heroOrder.front() &&
            std::count(before.heroOrder.begin(), before.heroOrder.end(), item->hero->heroUid)) {
            memberCell = static_cast<TeamHeroCell*>(cell);
            second = item->hero->heroUid;
        }
    }
    ASSERT_NE(memberCell, nullptr) << "no shown member of the sample account's team but its leader";
    ASSERT_TRUE(Press(memberCell));
    ASSERT_TRUE(Press(setting->Ctrl()->buttonSetLeader));
    // The edit now differs from the stored team, which is what makes the window ask before it
    // moves to another team.
    ASSERT_TRUE(logic.TeamChanged());
    ASSERT_EQ(logic.editingTeam->heroOrder.front(), second);

    // Result code 1 without a body is how these tests refuse a request; 0 accepts it.
    client.server.Expect(CmdCode::SaveHeroTeam).ReplyWithoutBody(1);
    ASSERT_TRUE(Press(setting->Ctrl()->buttonSave));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SaveHeroTeam) == 1; }));
    // A refusal changes nothing that could be waited for, so a fixed run gives the reply time to
    // be handled before the checks.
    client.Run(200);
    // The edit stays open and still counts as unsaved, while the stored order below is untouched.
    EXPECT_TRUE(logic.TeamChanged());
    EXPECT_EQ(HeroDataManager::Instance().FindTeam(team)->heroOrder, before.heroOrder);
    // Away and back without saving: the team as the server holds it.
    ASSERT_TRUE(Press(setting->Ctrl()->buttonNextTeam));
    ASSERT_TRUE(setting->Ctrl()->popup->ActiveSelf());
    ASSERT_TRUE(Press(setting->Ctrl()->buttonCancel));
    EXPECT_NE(logic.teamId, team);
    ASSERT_TRUE(Press(setting->Ctrl()->buttonPrevTeam));
    EXPECT_EQ(logic.teamId, team);
    // Coming back takes the stored order into the edit again, so the change of leader is gone and
    // nothing counts as unsaved.
    EXPECT_EQ(logic.editingTeam->heroOrder, before.heroOrder);
    EXPECT_FALSE(logic.TeamChanged());
}

// A lesson and a combo challenge, each left from the battle's settings window after a change
// of a setting whose save is refused: the quit still runs, and it is the mode's own (back to
// the mode's window, the combo challenge with the battlefield and the camera put back).
TEST_F(HeroScreensTest, QuittingFromTheBattleSettingsLeavesTheWayTheModeDoesThoughTheSaveIsRefused) {
    struct Case {
        const char* name;
        // A pointer to member, because the table is filled before the train map is open: it says
        // which icon to press, and the loop applies it to the window once that is loaded.
        TrainIcon* UITrainMapCtrl::*icon;
        // Starts the battle from the mode's own window. A fatal assertion inside leaves just this
        // function, so the loop's check for the battle window is what stops the test.
        std::function<void()> start;
        // Polled after the quit until the mode's window is back, with whatever else the mode has
        // to restore.
        std::function<bool()> backInMode;
    };
    const Case cases[] = {
        {"lesson", &UITrainMapCtrl::iconFormLesson,
         [&] {
             // An accepted start without data is enough for the lesson; the combo challenge below
             // has to be sent its board.
             client.server.Expect(CmdCode::StartGameplayFormLesson).Reply(0, Proto::CmdStartGameplayFormLessonRspMsg());
             UIFormLesson* lessons = client.WaitLoaded<UIFormLesson>();
             ASSERT_NE(lessons, nullptr);
             ASSERT_TRUE(Press(lessons->Ctrl()->lessonList->GetCellByIndex(0)));
         },
         [] { return UIManager::Instance().IsLoaded<UIFormLesson>(); }},
        {"combo challenge", &UITrainMapCtrl::iconComboChallenge,
         [&] {
             // Five rows of six, each row the one before it moved on by one, so no two neighbours
             // in a row or a column are equal.
             Proto::CmdStartGameplayComboChallengeRspMsg start;
             *start.mutable_beads() = testsupport::Board({"612345", "123456", "234561", "345612", "456123"});
             client.server.Expect(CmdCode::StartGameplayComboChallenge).Reply(0, start);
             UIComboChallenge* combo = client.WaitLoaded<UIComboChallenge>();
             ASSERT_NE(combo, nullptr);
             ASSERT_TRUE(Press(combo->Ctrl()->buttonChallenge));
         },
         [] {
             // The camera counts as put back when its depth is -1 or there is no main camera at
             // all.
             return UIManager::Instance().IsLoaded<UIComboChallenge>() &&
                    (!GameCamera::mainCamera || GameCamera::mainCamera->depth == -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Press(MainTab("buttonExplore")));
        UIExplore* explore = client.WaitLoaded<UIExplore>();
        ASSERT_NE(explore, nullptr);
        ASSERT_TRUE(Press(explore->Ctrl()->iconTrain->buttonExplore.Get()));
        UITrainMap* map = client.WaitLoaded<UITrainMap>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press((map->Ctrl()->*c.icon)->button.Get()));
        c.start();
        UIBattle* battle = client.WaitLoaded<UIBattle>();
        ASSERT_NE(battle, nullptr);
        // The battle window can be loaded before the battle has begun, so the start flag is waited
        // for before the settings are opened.
        ASSERT_TRUE(client.Until([] { return GameplayLogic::Instance().gameStart; }));

        ASSERT_TRUE(Press(battle->Ctrl()->buttonSetting));
        UIGameplaySetting* settings = client.WaitLoaded<UIGameplaySetting>();
        ASSERT_NE(settings, nullptr);
        // The setting is flipped from whatever it is now, so there is a change for the quit to
        // save; the request must then carry the opposite of this value.
        const bool hint = SettingDataManager::Instance().ShowHint();
        ASSERT_TRUE(Press(settings->Ctrl()->gameSetting->FindChild("checkShowHint")));
        ASSERT_NE(SettingDataManager::Instance().ShowHint(), hint);
        ASSERT_TRUE(Press(settings->Ctrl()->buttonQuit));
        UIConfirm* confirm = client.WaitLoaded<UIConfirm>();
        ASSERT_NE(confirm, nullptr);
        client.server.Expect(CmdCode::SaveBattleSetting)
            .WithBody([&](const Request& r) { return BodyOf<Proto::CmdSaveBattleSettingReqMsg>(r).showhint() != hint; })
            .ReplyWithoutBody(1);
        // The count goes on over both modes, as they share one client: if the lesson's save has
        // made it 1, the combo challenge waits for 2.
        const int sent = client.server.Count(CmdCode::SaveBattleSetting);
        ASSERT_TRUE(Press(confirm->Ctrl()->buttonOK));
        ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SaveBattleSetting) == sent + 1; }));
        // The save has been sent and refused by now, and the mode's window must still come back:
        // the quit doesn't depend on the result.
        ASSERT_TRUE(client.Until(c.backInMode));
        EXPECT_FALSE(GameplayLogic::Instance().gameStart);
        EXPECT_EQ(UIManager::Instance().GetUI<UIBattle>(), nullptr);
        EXPECT_EQ(UIManager::Instance().GetUI<UIGameplaySetting>(), nullptr);
        // Home again, for the next mode's way in.
        if (&c == &cases[std::size(cases) - 1]) break;
        // Everything but the main screen is closed, so the next round finds its tabs as the first
        // one did. The last round has left the loop already.
        UIManager::Instance().CloseAllUI({"UIMain"});
        client.Run(100);
        ASSERT_TRUE(Press(MainTab("buttonHome")));
        client.Run(300);
    }
}

TEST_F(HeroScreensTest, ARefusedTeamRenameKeepsTheShownNameAndItsPopup) {
    UIBattleSetting* setting = OpenTeamSetup();
    ASSERT_NE(setting, nullptr);
    auto& view = *setting->Ctrl();
    const std::string shown = view.textTeamName->Text();
    const int32_t team = GameplayLogic::Instance().teamId;
    // Two buttons with similar names: buttonEditName opens the popup and buttonEdit, pressed
    // further down, sends the name.
    ASSERT_TRUE(Press(view.buttonEditName));
    ASSERT_TRUE(view.popup->ActiveSelf());
    // A new name in the field (the window's built layout draws no pressable field yet).
    view.inputName->SetText("先锋");

    // The name typed in must reach the server, so the refusal is known to be for this rename.
    client.server.Expect(CmdCode::SetHeroTeamName)
        .WithBody([](const Request& r) { return BodyOf<Proto::CmdSetHeroTeamNameReqMsg>(r).name() == "先锋"; })
        .ReplyWithoutBody(1);
    ASSERT_TRUE(Press(view.buttonEdit));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SetHeroTeamName) == 1; }));
    client.Run(200);
    // The name shown, the popup and the stored name are checked separately, as a client that took
    // the new name over too early could do so in any of them.
    EXPECT_EQ(view.textTeamName->Text(), shown);
    EXPECT_TRUE(view.popup->ActiveSelf());
    EXPECT_NE(HeroDataManager::Instance().FindTeam(team)->name, "先锋");
}

TEST_F(HeroScreensTest, TheBiographyShowsTheHerosCharacterAndKeepsItsGiftButtonThroughARefusal) {
    const Hero* hero = nullptr;
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
        for (const auto& [uid, h] : *heroes)
            if (!h->gift && PropHero::Get(h->heroId)->quality > 1) hero = h.get();
    ASSERT_NE(hero, nullptr) << "the sample account holds no hero with a gift to take";
    UIHeroInfo* info = OpenHero(hero->heroUid);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->buttonBiography));
    UIHeroBiography* biography = client.WaitLoaded<UIHeroBiography>();
    ASSERT_NE(biography, nullptr);
    // The hero's interface character stands on the page, playing.
    CharacterUI* character = biography->Ctrl()->character;
    // Three steps lead to the file: the hero's config row gives the character, the character's row
    // gives sd, and that name stands between the root path and the prefab ending.
    const std::string sd = PropCharacter::Get(PropHero::Get(hero->heroId)->character)->sd;
    // The character's asset comes in after the window has loaded, so it is waited for before its
    // object is looked at.
    ASSERT_TRUE(client.Until([&] { return character->chAsset.Get() != nullptr; }));
    EXPECT_EQ(character->animationPath, std::string(Paths::CHARACTER_SD_UI_ROOT) + sd + ".prefab");
    EXPECT_TRUE(character->chAsset->GetGameObject().ActiveInHierarchy());

    // First the refusal, then the same press accepted: the button has to remain usable in between
    // for the second part to work.
    client.server.Expect(CmdCode::TakeHeroGift).ReplyWithoutBody(1);
    ASSERT_TRUE(Press(biography->Ctrl()->buttonGift));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::TakeHeroGift) == 1; }));
    client.Run(200);
    EXPECT_TRUE(biography->Ctrl()->buttonGift->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hero->gift);
    // The reply holds no data, so the flag on the hero is set by the client. The test reads it
    // through the pointer taken at the start, which relies on the hero being changed in place.
    client.server.Expect(CmdCode::TakeHeroGift).Reply(0, Proto::CmdTakeHeroGiftRspMsg());
    ASSERT_TRUE(Press(biography->Ctrl()->buttonGift));
    ASSERT_TRUE(client.Until([&] { return hero->gift; }));
    EXPECT_FALSE(biography->Ctrl()->buttonGift->GetGameObject().ActiveSelf());
}

}  // namespace
