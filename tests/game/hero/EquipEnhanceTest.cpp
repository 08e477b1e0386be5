// The enhancement window: opening on a tab, star-up with its price and success display,
// identify and refine, the level-up food and its gold, and the limit break.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevelUp.h"
#include "game/config/PropEquipStar.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UIEquipSelect.h"
#include "game/player/CurrencyDataManager.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::HeroData;
using herotest::Inventory;
using herotest::Roster;

namespace {

// Drives the enhancement window from its buttons down to the requests it sends. SetUp loads the
// config tables, the UI and a small inventory. A test then hands tab and piece to the window
// through the EquipLogic singleton, scripts the server's replies, presses buttons and steps the
// host. Results are read from the view, the equipment data and the recorded events. A reply has to
// be scripted before the press that sends its request, and gold and items before the press that
// spends them.
class EquipEnhanceTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in, so the wrapper is needed to
        // stop this SetUp as well when the base one fails.
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        auto star = PropEquipStar::Load();
        star.Result();
        auto grades = PropEquipLevelUp::Load();
        grades.Result();
        ASSERT_NO_FATAL_FAILURE(InitUI());
        // The wearing is stated on both sides: the hero lists piece 101, and the piece's own data
        // below names hero 11. Change them together.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 1, 1, {{1, 101}})})));
        // 101 worn, 5101 at star 3 with two sub-stats (one hidden); 102 a fresh copy of 5101;
        // 103 quality 5 (5103); 104 a material.
        ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101, 10, 3, 11, 0, 0, {{1, 10, true}, {3, 8, false}}),
                                             EquipData(102, 5101), EquipData(103, 5103), EquipData(104, 5901)})));
        // Drops whatever the loading above recorded, so a test that checks the event names sees
        // just those of its own actions.
        spy.Clear();
    }
    // Sets the gold through the normal currency load rather than by writing a field. It can be
    // called again while a window is open, as the level-up test does to go from 424 to 425.
    void SetGold(int32_t gold) {
        Proto::CmdLoadCurrencyDataRspMsg reply;
        reply.set_gold(gold);
        // The reply is registered first because LoadData below sends the request it answers.
        server.Expect(CmdCode::LoadCurrencyData).Reply(0, reply);
        auto task = CurrencyDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
    }
    // OpenLoaded takes no arguments, so tab and piece travel through EquipLogic and must be set
    // before the call. A uid of 0 names no piece and leaves the choice to the window, which writes
    // its pick back to enhanceEquipUid.
    [[nodiscard]] UIEquipEnhance* Open(int32_t tab, int64_t uid) {
        EquipLogic::Instance().enhanceInitTab = tab;
        EquipLogic::Instance().enhanceEquipUid = uid;
        return OpenLoaded<UIEquipEnhance>();
    }
    // The picker's shown cell of piece `uid` (or of item -id).
    EquipSelectCell* PickerCell(UIEquipSelect& picker, int64_t uid) {
        // The index in picker.equips is also the index of the cell in the list view, so the
        // position found here leads straight to the cell.
        for (size_t i = 0; i < picker.equips.size(); ++i) {
            const auto& e = picker.equips[i];
            // An entry holds either a piece or an item. Items are asked for by negated id, for
            // example -91 for item 91, so they cannot be mistaken for a piece with a positive uid.
            if ((e->equip && e->equip->equipUid == uid) || (e->item && -e->itemId == uid))
                return CellAt<EquipSelectCell>(picker.Ctrl()->equipList, static_cast<int32_t>(i));
        }
        // ADD_FAILURE does not leave the function, so the caller still receives the null below.
        ADD_FAILURE() << "the picker lists no " << uid;
        return nullptr;
    }
    // Keeps only the passing messages, in the order shown, and leaves out the confirm dialogs that
    // share the same list. Nothing is cleared, so earlier messages of the test are included.
    std::vector<std::string> Floats() const {
        std::vector<std::string> out;
        for (const auto& d : messages->dialogs)
            if (d.kind == "message") out.push_back(d.text);
        return out;
    }
};

TEST_F(EquipEnhanceTest, OpensOnTheFirstNonMaterialPieceOfTheDefaultOrder) {
    auto* window = Open(1, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ctrl()->tabState->CurrentState(), 1);
    // Worn first: 101; the material 104 is not listed.
    ASSERT_EQ(window->equipList.size(), 3u);
    // The window opened with uid 0, so this value is its own choice written back.
    EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, 101);
    EXPECT_EQ(EquipLogic::Instance().enhanceEffects, window);
    EXPECT_TRUE(window->Ctrl()->imageEquipedHero->GetGameObject().ActiveSelf());
    window->Close();
    // The step gives the close a frame to finish. After it EquipLogic must not keep a pointer to
    // the closed window.
    host.Step();
    EXPECT_EQ(EquipLogic::Instance().enhanceEffects, nullptr);
}

TEST_F(EquipEnhanceTest, TheNextButtonAndTheChooserChooseAnotherPiece) {
    auto* window = Open(0, 101);
    auto& view = *window->Ctrl();
    ASSERT_TRUE(Press(view.buttonNext));
    // The test does not fix which piece comes next. Since 101 is the only worn one, the hero's
    // portrait has to disappear for either of the others.
    EXPECT_NE(EquipLogic::Instance().enhanceEquipUid, 101);
    EXPECT_FALSE(view.imageEquipedHero->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(view.buttonSelect));
    auto* picker = WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // Choosing takes two presses: the cell marks the piece, and the picker's select button hands
    // it over.
    ASSERT_TRUE(Press(PickerCell(*picker, 101)));
    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    // The uid is checked as well as the name because 102 is also equipment 5101 and would show the
    // same name.
    EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, 101);
    EXPECT_EQ(view.textName->Text(), PropEquip::Get(5101)->name);
}

TEST_F(EquipEnhanceTest, StarUpChecksThePriceAndWaitsForTheDisplayBeforeTheEvents) {
    auto* window = Open(1, 101);
    auto& view = *window->Ctrl();
    EXPECT_EQ(window->StarCosts().size(), 2u);  // 6000 gold and 3 of item 16
    EXPECT_EQ(view.costList_star->ItemCount(), 2);
    // The side panel previews one star more: the main attribute grows, a third sub-stat comes.
    EXPECT_THAT(view.textMainStat->Text(), testing::HasSubstr("<color=#1a942c>"));
    EXPECT_TRUE(window->statLines[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(window->statLines[2]->textValue->Text(), "获得新潜能属性");
    EXPECT_FLOAT_EQ(window->statLines[2]->textValue->color.a, 0.5f);  // drawn half faded
    EXPECT_FALSE(window->statLines[3]->GetGameObject().ActiveSelf());
    // Exactly the price in gold, so the refusal that follows can only come from the missing item
    // 16.
    ASSERT_NO_FATAL_FAILURE(SetGold(6000));
    ASSERT_TRUE(Press(view.buttonUpStar_star));
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"601"}));
    // Three of item 16 is again exactly the price; holding just enough must be accepted.
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 16, 3}}));
    Proto::CmdUpStarEquipRspMsg reply;
    *reply.mutable_equip() = EquipData(101, 5101, 10, 4, 11, 0, 0, {{1, 10, true}, {3, 8, false}});
    server.Expect(CmdCode::UpStarEquip).Reply(0, reply);
    ASSERT_TRUE(Press(view.buttonUpStar_star));
    // The new star is in the data as soon as the reply is handled, while the events are still held
    // back.
    ASSERT_TRUE(host.RunUntilIo([&] { return equips().FindEquip(101)->star == 4; }));
    // The display runs 2000 ms; the events come after it.
    host.Step(500);
    EXPECT_TRUE(spy.Names().empty());
    // Steps up to 5000 ms but stops at the first recorded event. Both events must therefore arrive
    // in the same step, and in the order given below.
    for (int i = 0; i < 100 && spy.Names().empty(); ++i) host.Step(50);
    EXPECT_THAT(spy.Names(), testing::ElementsAre("OnEquipChanged", "OnHeroChanged"));
    EXPECT_FALSE(view.textAddStat_star->GetGameObject().ActiveSelf());  // now at star 4
}

TEST_F(EquipEnhanceTest, TheCarouselChoosesTheSubStatThatIdentifyActsOn) {
    auto* window = Open(3, 101);
    auto& view = *window->Ctrl();
    // Sub-stat 0 is active, which puts the panel in state 1 with item 16 as its price. The hidden
    // sub-stat 1 switches it to state 0 and item 15.
    EXPECT_EQ(view.identifyState_identify->CurrentState(), 1);
    EXPECT_EQ(view.costList_identify->Items().front().costParam, 16);
    auto* hidden = CellAt<EquipStatCell>(view.equipStatScrollView, 1);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->identState->CurrentState(), 0);
    ASSERT_TRUE(Press(hidden));
    EXPECT_EQ(window->selectedEquipStatIndex, 1);
    EXPECT_EQ(view.identifyState_identify->CurrentState(), 0);
    EXPECT_EQ(view.costList_identify->Items().front().costParam, 15);
    // The chosen index changes at once with the press, but the highlight is read only after the
    // carousel has had some frames to move. The cell is looked up again afterwards.
    host.RunFrames(6, 100);
    EXPECT_EQ(CellAt<EquipStatCell>(view.equipStatScrollView, 1)->selectState->CurrentState(), 1);
    ASSERT_TRUE(Press(view.buttonIdentify_identify));
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"601"}));
    // The missing item is noticed before sending, so the refusal costs no request.
    EXPECT_EQ(server.Count(CmdCode::IdentifyEquip), 0);
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 15, 1}}));
    // The reply is empty, so the sub-stat can only become active because the client marks it
    // itself on success.
    server.Expect(CmdCode::IdentifyEquip).Reply(0, Proto::CmdIdentifyEquipRspMsg());
    ASSERT_TRUE(Press(view.buttonIdentify_identify));
    ASSERT_TRUE(host.RunUntilIo([&] { return (*equips().FindEquip(101)->stats)[1].active; }));
    // The request carries the carousel's zero-based index, not the stat's type, which is 3 here.
    EXPECT_EQ(LastBody<Proto::CmdIdentifyEquipReqMsg>(CmdCode::IdentifyEquip).index(), 1);

    // A piece without sub-stats.
    ASSERT_TRUE(Press(view.buttonNext));
    // Two steps on from 101 lead to 102 or 103. Both were loaded without sub-stats, so the order
    // of the two does not matter.
    ASSERT_TRUE(Press(view.buttonNext));
    EXPECT_EQ(view.identifyState_identify->CurrentState(), 2);
}

TEST_F(EquipEnhanceTest, LevelUpFoodIsChosenAutomaticallyAndPaidInGold) {
    // The texts are set before the window opens. The expected strings below are these templates
    // filled in; in 2219 the grade's name is argument 3 although it is printed first.
    messages->texts[2218] = "增加经验{0}";
    messages->texts[2219] = "{3}：{0}×{1}={2}";
    messages->texts[2210] = "等级 {0}/{1}";
    messages->texts[2211] = "经验 {0}/{1}";
    auto* window = Open(0, 101);
    auto& view = *window->Ctrl();
    // No food is chosen yet, so the press must not send anything.
    ASSERT_TRUE(Press(view.buttonUpLevel_level));
    EXPECT_EQ(server.Count(CmdCode::UpLevelEquip), 0);
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 91, 2}}));
    // Candidates: the fresh 102 (quality 3) and the material 104; 103 is quality 5. Non-material
    // first, then the items from id 91 up.
    ASSERT_TRUE(Press(view.buttonAutoSelect_level));
    std::vector<int64_t> chosen;
    for (const auto& p : window->upLevelMaterials) chosen.push_back(p->equipUid);
    EXPECT_EQ(chosen, (std::vector<int64_t>{102, 104}));
    EXPECT_EQ(window->upLevelMaterialItems, (std::map<int32_t, int32_t>{{91, 2}}));
    // The places: the items first, then the pieces, then empty places.
    EXPECT_EQ(window->materialPlaces[0]->equipState->CurrentState(), 2);
    EXPECT_EQ(window->materialPlaces[0]->textItemNum->Text(), "2/2");
    EXPECT_EQ(window->materialPlaces[1]->equipState->CurrentState(), 1);
    EXPECT_EQ(window->materialPlaces[3]->equipState->CurrentState(), 0);
    // The preview names the added experience: 150 + floor(0.8 × 0) + 500 + 200, and fills the
    // preview bar to 850 of the 2000 that level 11 needs.
    EXPECT_TRUE(view.textAddExp_level->GetGameObject().ActiveSelf());
    EXPECT_EQ(view.textAddExp_level->Text(), "增加经验850");
    EXPECT_TRUE(view.imageExpBarPreview_level->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.imageExpBarPreview_level->FillAmount(), 0.425f);
    // 850 of 2000 does not reach level 11, so no gain in levels is announced.
    EXPECT_FALSE(view.textAddLevel_level->GetGameObject().ActiveSelf());
    // Base experience 150 + 500 + 2 × 100 at 0.5 gold each.
    EXPECT_EQ(window->LevelUpGold(), 425);
    // One gold short of the price is refused; the exact amount set further down is accepted.
    ASSERT_NO_FATAL_FAILURE(SetGold(424));
    ASSERT_TRUE(Press(view.buttonUpLevel_level));
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"804"}));
    ASSERT_NO_FATAL_FAILURE(SetGold(425));
    Proto::CmdUpLevelEquipRspMsg reply;
    *reply.mutable_equip() = EquipData(101, 5101, 13, 3, 11);
    reply.add_removeequips(102);
    reply.add_removeequips(104);
    // Success value 2 is the grade shown as 大成功, and the total of 1700 is twice the 850 of the
    // food.
    reply.set_uplevelsucces(2);
    reply.set_addexp(850);
    reply.set_addexptotal(1700);
    server.Expect(CmdCode::UpLevelEquip).Reply(0, reply);
    ASSERT_TRUE(Press(view.buttonUpLevel_level));
    // The level comes from the reply and is not worked out from the experience: 1700 alone would
    // not fill the 2000 of level 10.
    ASSERT_TRUE(host.RunUntilIo([&] { return equips().FindEquip(101)->level == 13; }));
    // The used pieces must leave the window's choice as well as the inventory, or the next
    // level-up would offer food that no longer exists.
    EXPECT_TRUE(window->upLevelMaterials.empty());
    EXPECT_EQ(equips().FindEquip(102), nullptr);
    // The grade of the success and the bar counting up from level 10 over a second.
    EXPECT_EQ(view.textAddExp_level->Text(), "大成功：850×2=1700");
    host.Step(500);
    EXPECT_THAT(view.textExp_level->Text(), testing::EndsWith("/2000"));
    // Halfway through the count the text still measures against level 10's 2000 but has already
    // left zero.
    EXPECT_NE(view.textExp_level->Text(), "经验 0/2000");
    // 60 steps of 50 ms make 3000 ms, well past the one second of counting, so the final level is
    // on show.
    for (int i = 0; i < 60; ++i) host.Step(50);
    EXPECT_EQ(view.textLevel_level->Text(), "等级 13/20");
}

// A fresh piece of three stars is food the automatic choice takes; the level-up names it
// before it is used up, and sends only once the player agrees.
TEST_F(EquipEnhanceTest, StarredFoodIsNamedBeforeTheLevelUpUsesItUp) {
    messages->texts[2228] = "{0}星材料？";
    // Replaces the inventory of SetUp, leaving 102 as the only possible food.
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101, 10, 3, 11), EquipData(102, 5101, 1, 3)})));
    // Ample gold, so the star question is the only thing that can hold the level-up back.
    ASSERT_NO_FATAL_FAILURE(SetGold(10000));
    auto* window = Open(0, 101);
    ASSERT_NE(window, nullptr);
    auto& view = *window->Ctrl();
    ASSERT_TRUE(Press(view.buttonAutoSelect_level));
    ASSERT_EQ(window->upLevelMaterials.size(), 1u);
    ASSERT_TRUE(Press(view.buttonUpLevel_level));
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().kind, "confirm");
    EXPECT_EQ(messages->dialogs.back().text, "3星材料？");
    // Two frames give a request sent too early the time to show up in the count.
    host.RunFrames(2);
    EXPECT_EQ(server.Count(CmdCode::UpLevelEquip), 0) << "nothing sent before the answer";
    Proto::CmdUpLevelEquipRspMsg reply;
    *reply.mutable_equip() = EquipData(101, 5101, 11, 3, 11);
    reply.add_removeequips(102);
    reply.set_uplevelsucces(1);
    server.Expect(CmdCode::UpLevelEquip).Reply(0, reply);
    // Running the dialog's ok callback is the player's agreement; the held level-up goes on from
    // there.
    messages->dialogs.back().ok();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::UpLevelEquip) == 1; }));
}

TEST_F(EquipEnhanceTest, TheFoodPickerGatesLockedValuableAndSurplusFood) {
    messages->texts[2227] = "locked";
    messages->texts[2216] = "full";
    // 105 locked, 106 levelled (valuable), 107 fresh.
    Proto::CmdPushUpdateEquipRspMsg push;
    *push.add_addequips() = EquipData(105, 5102, 1, 1, 0, 0, 0, {}, 0, 0, true);
    *push.add_addequips() = EquipData(106, 5102, 5);
    *push.add_addequips() = EquipData(107, 5104);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateEquip, push));
    messages->texts[2218] = "增加经验{0}";
    auto* window = Open(0, 101);
    ASSERT_TRUE(Press(window->materialPlaces[0]->buttonSelect));
    auto* picker = WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // The lambda returns void because ASSERT_TRUE needs that, and each call is wrapped so that a
    // failed press also ends the test.
    auto click = [&](int64_t uid) { ASSERT_TRUE(Press(PickerCell(*picker, uid))); };
    // Worn 101 (the enhanced piece) is not offered; 105 is offered masked.
    for (const auto& e : picker->equips)
        if (e->equip) {
            EXPECT_NE(e->equip->equipUid, 101);
            EXPECT_EQ(e->disabled, e->equip->equipUid == 105);
        }
    // The masked cell still reacts to a press: it floats the "locked" message and leaves the
    // choice empty.
    ASSERT_NO_FATAL_FAILURE(click(105));
    EXPECT_TRUE(picker->param->selectedEquips->empty());
    ASSERT_NO_FATAL_FAILURE(click(107));
    EXPECT_EQ(picker->param->selectedEquips->size(), 1u);
    // The enhancement window previews the live choice (5104 gives 150).
    EXPECT_EQ(window->Ctrl()->textAddExp_level->Text(), "增加经验150");
    ASSERT_NO_FATAL_FAILURE(click(106));  // asks first
    // The valuable piece is not added while the question is open; only ok below brings the count
    // to two.
    EXPECT_EQ(picker->param->selectedEquips->size(), 1u);
    ASSERT_FALSE(messages->dialogs.empty());
    ASSERT_EQ(messages->dialogs.back().kind, "confirm");
    messages->dialogs.back().ok();
    EXPECT_EQ(picker->param->selectedEquips->size(), 2u);
    std::vector<std::string> floats;
    for (const auto& d : messages->dialogs)
        if (d.kind == "message") floats.push_back(d.text);
    EXPECT_EQ(floats, (std::vector<std::string>{"locked"}));
    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    EXPECT_EQ(window->upLevelMaterials.size(), 2u);
    EXPECT_EQ(window->materialPlaces[1]->equipState->CurrentState(), 1);
    // Kept to compare with after the cancelled picker, whose live preview may change this text in
    // between.
    const std::string confirmed = window->Ctrl()->textAddExp_level->Text();

    // A picker closed without a confirm leaves the chosen food and its preview.
    ASSERT_TRUE(Press(window->materialPlaces[0]->buttonSelect));
    picker = WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // 107 is already chosen, so this press takes it out and the picker's count falls from two to
    // one. The window keeps its own two, as the picker works on a separate choice until confirmed.
    ASSERT_NO_FATAL_FAILURE(click(107));
    EXPECT_EQ(picker->param->selectedEquips->size(), 1u);
    ASSERT_TRUE(Press(picker->Ctrl()->buttonBack));
    host.Step();
    EXPECT_EQ(window->upLevelMaterials.size(), 2u);
    EXPECT_EQ(window->Ctrl()->textAddExp_level->Text(), confirmed);
}

TEST_F(EquipEnhanceTest, TheLimitBreakNeedsACopy) {
    messages->texts[2221] = "上限{0}";
    auto* window = Open(2, 101);
    auto& view = *window->Ctrl();
    EXPECT_EQ(view.breakState_break->CurrentState(), 0);
    EXPECT_EQ(view.textMaxLevelAfter_break->Text(), "上限40");
    messages->texts[2223] = "需要材料";
    ASSERT_TRUE(Press(view.buttonBreakLimit_break));
    EXPECT_EQ(Floats(), (std::vector<std::string>{"需要材料"}));
    EXPECT_EQ(server.Count(CmdCode::BreakLimitEquip), 0);
    // The copy is chosen in the picker: only the unworn copy of the same equipment is offered.
    ASSERT_TRUE(Press(view.material_break->buttonSelect));
    auto* picker = WaitLoaded<UIEquipSelect>();
    ASSERT_NE(picker, nullptr);
    // 101 itself is left out, and 103 and 104 are different equipment.
    ASSERT_EQ(picker->equips.size(), 1u);
    ASSERT_TRUE(Press(PickerCell(*picker, 102)));
    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    // Compares pointers: the window holds the inventory's own object, not a copy of it.
    ASSERT_EQ(window->breakLimitMaterial, equips().FindEquipShared(102));
    EXPECT_EQ(view.material_break->equipState->CurrentState(), 1);
    EXPECT_EQ(view.textMaxLevelAfter_break->Text(), "上限40");
    Proto::CmdBreakLimitEquipRspMsg reply;
    auto data = EquipData(101, 5101, 10, 3, 11);
    data.set_breaktimes(1);
    *reply.mutable_equip() = data;
    server.Expect(CmdCode::BreakLimitEquip).Reply(0, reply);
    ASSERT_TRUE(Press(view.buttonBreakLimit_break));
    ASSERT_TRUE(host.RunUntilIo([&] { return equips().FindEquip(101)->breakTimes == 1; }));
    // This reply names no removed pieces, unlike the level-up's, so the client itself has to take
    // the used copy out.
    EXPECT_EQ(equips().FindEquip(102), nullptr);
    EXPECT_EQ(window->breakLimitMaterial, nullptr);
}

}  // namespace
