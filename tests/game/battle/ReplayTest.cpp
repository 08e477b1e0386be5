// The replay of a cascade: cleared groups with their effects, flights and powers, the combo
// sound, counter and the combo challenge's window, the energy of the groups, the drop and
// refill with their rules, the timings, and the value labels.

#include <algorithm>
#include <memory>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "game/battle/ElementText.h"
#include "game/battle/SkillHead.h"
#include "game/core/AudioManager.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace battletest;
using game::Bead;
using game::Gameplay;
using testing::ElementsAre;

namespace {

// Fire along the top, then wind, light, and water over life in the middle.
const std::vector<std::string> kBoard = {"111222", "333444", "555666", "123456", "654321"};

class ReplayTest : public BattleTest {
protected:
    ReplayTest() {
        for (int32_t id : game::Gameplay::comboAudios) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->address = clip->name = std::to_string(id);
            game::AudioManager::Instance().RegisterAudio(id, clip);
        }
    }

    // Null (and the test failed) when it does not start.
    [[nodiscard]] Gameplay* Start(std::vector<Proto::BattleObjData> friends,
                                  int32_t type = game::ConstGameplay::BATTLE_TYPE_CHALLENGE) {
        Gameplay* scene = nullptr;
        if (type == game::ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE) {
            Proto::CmdStartGameplayComboChallengeRspMsg rsp;
            *rsp.mutable_beads() = Board(kBoard);
            scene = StartBattle(type, &Gameplay::StartUpComboChallenge, rsp);
        } else {
            Proto::CmdStartGameplayChallengeRspMsg rsp;
            *rsp.mutable_beads() = Board(kBoard);
            *rsp.mutable_battlefield() = Field(std::move(friends), {Monster(100, 0)});
            scene = StartBattle(type, &Gameplay::StartUpChallenge, rsp);
        }
        if (scene) host.RunFrames(10, 50);  // the walk-ins end
        return scene;
    }
    // Active beads under the board (those on the grid and those in flight).
    size_t ActiveBeads(const Gameplay& scene) {
        size_t n = 0;
        for (const Bead* bead : scene.board->GetComponentsInChildren<Bead>())
            if (bead->GetGameObject().ActiveInHierarchy()) ++n;
        return n;
    }
    size_t ActiveNamed(const Gameplay& scene, std::string_view name) {
        size_t n = 0;
        for (auto* child : scene.board->Children())
            if (child->ActiveSelf() && child->Name().find(name) != std::string::npos) ++n;
        return n;
    }
    // Runs `task` to its end (bounded) and gives the game time it took, in ms; none (and the
    // test failed) when it does not end.
    [[nodiscard]] std::optional<double> Run(engine::Task<void>& task, int frames = 200) {
        const int64_t start = host.Engine().ScaledTimeUs();
        if (!host.RunUntil([&] { return task.IsCompleted(); }, frames, 10)) return std::nullopt;
        task.Result();
        return static_cast<double>(host.Engine().ScaledTimeUs() - start) / 1000.0;
    }
    std::vector<std::string> Sounds() { return host.SoundDevice().Played(engine::SoundChannel::Effect); }
};

TEST_F(ReplayTest, AFireGroupFliesACopyOfEachBeadToEveryFireHeroAndPowersThemAfter300Ms) {
    auto water = Hero(4, 3, 1002, 2);
    water.mutable_frontskill()->set_triggernum(5);
    water.mutable_frontskill()->set_energy(3);
    auto* const sceneStarted = Start({Hero(1, 0, 1001, 1), Hero(2, 1, 1001, 1), Hero(3, 2, 1001, 1), water});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    auto& field = *scene.battleField;
    google::protobuf::RepeatedPtrField<Proto::BeadGroup> groups;
    *groups.Add() = Group({{0, 4}, {1, 4}, {2, 4}});
    auto* energy = groups[0].add_energyinfos();
    energy->set_id(4);
    energy->set_energy(0);
    auto replay = scene.PlayEliminateBeads(groups);

    EXPECT_EQ(scene.BeadAt(0, 4), nullptr);
    EXPECT_EQ(ActiveBeads(scene), 27u + 3 * 3);  // each of three beads: itself and two copies
    EXPECT_EQ(ActiveNamed(scene, "BoomFire1"), 3u);  // a small group's clear effect
    EXPECT_EQ(scene.comboValue, 1);
    EXPECT_TRUE(scene.comboInfo->ActiveSelf());
    EXPECT_EQ(scene.comboText->text, "1");
    EXPECT_EQ(field.GetCharacterById(1)->atkRate, 0.0);

    host.RunFrames(30, 10);  // 300 ms
    for (int32_t id : {1, 2, 3}) {
        EXPECT_EQ(field.GetCharacterById(id)->atkRate, 1.0);
        EXPECT_TRUE(field.GetCharacterById(id)->attackObj->ActiveSelf());
        EXPECT_EQ(field.GetCharacterById(id)->attackText->text->text, "1000");
    }
    EXPECT_EQ(field.GetCharacterById(4)->atkRate, 0.0);  // water gets nothing from fire
    EXPECT_EQ(field.GetCharacterById(4)->frontSkill->energy, 0);  // a charge of 0 is a charge
    ASSERT_TRUE(Run(replay));
    host.RunFrames(40, 10);
    EXPECT_EQ(ActiveBeads(scene), 27u);  // the flyers faded and went back to their pool
    EXPECT_THAT(Sounds(), ElementsAre("20101"));
}

TEST_F(ReplayTest, LifeGroupsHealEveryFriendAndGroupsWithoutTheirElementOnlyCharge) {
    auto charged = Hero(1, 0, 1001, 1);
    charged.mutable_frontskill()->set_triggernum(5);
    charged.mutable_frontskill()->set_energy(4);
    auto* const sceneStarted = Start({charged, Hero(2, 1, 1002, 2)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    auto& field = *scene.battleField;
    google::protobuf::RepeatedPtrField<Proto::BeadGroup> groups;
    *groups.Add() = Group({{3, 2}, {4, 2}, {5, 2}, {5, 0}, {5, 1}});  // life, five cells
    *groups.Add() = Group({{0, 3}, {1, 3}, {2, 3}});                  // wind: nobody carries it
    auto* energy = groups[1].add_energyinfos();
    energy->set_id(1);
    energy->set_energy(5);
    auto replay = scene.PlayEliminateBeads(groups);
    EXPECT_EQ(ActiveBeads(scene), 30u);  // no flyers: the life beads fade where they are
    EXPECT_EQ(ActiveNamed(scene, "BoomLife2"), 5u);  // five cells: the large clear effect
    const auto ms = Run(replay);
    ASSERT_TRUE(ms);
    EXPECT_NEAR(*ms, 300 + 300 + 100, 20);
    for (int32_t id : {1, 2}) {
        EXPECT_EQ(field.GetCharacterById(id)->recoveryRate, 1.5);
        EXPECT_TRUE(field.GetCharacterById(id)->multiRecoveryTarget);
        EXPECT_EQ(field.GetCharacterById(id)->atkRate, 0.0);
    }
    EXPECT_EQ(field.GetCharacterById(1)->frontSkill->energy, 5);
    ASSERT_EQ(field.skillHeadList.size(), 1u);  // the charge filled up: the head slides in
    EXPECT_EQ(field.skillHeadList[0]->id, 1);
    EXPECT_THAT(Sounds(), ElementsAre("20101", "20102"));
}

TEST_F(ReplayTest, TheComboSoundClimbsAndFallsWithAPeriodOf22Groups) {
    EXPECT_EQ(Gameplay::ComboAudio(0), 20101);
    EXPECT_EQ(Gameplay::ComboAudio(10), 20111);
    EXPECT_EQ(Gameplay::ComboAudio(11), 20112);  // the 12th group
    EXPECT_EQ(Gameplay::ComboAudio(12), 20111);  // the 13th
    EXPECT_EQ(Gameplay::ComboAudio(21), 20102);  // the 22nd
    EXPECT_EQ(Gameplay::ComboAudio(22), 20101);  // the 23rd
    EXPECT_EQ(Gameplay::ComboAudio(33), 20112);
}

TEST_F(ReplayTest, TheDropMovesBeadsDownAndTheLaterFallEntryOfAColumnRefillsIt) {
    auto* const sceneStarted = Start({}, game::ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    google::protobuf::RepeatedPtrField<Proto::BoardAction> actions;
    auto* action = actions.Add();
    *action->add_elibeadgroups() = Group({{0, 2}, {1, 2}, {2, 2}});  // dark, middle row
    *action->add_elibeadgroups() = Group({{3, 3}, {4, 3}, {5, 3}});  // light, second row
    *action->add_elibeadgroups() = Group({{4, 4}, {5, 4}});           // and two from the top row
    *action->add_fallbeads() = Fall(0, {6, 6});                       // replaced by the next entry
    *action->add_fallbeads() = Fall(0, {2, 3, 4});                    // more beads than cells: the rest waits
    *action->add_fallbeads() = Fall(3, {});                           // fewer: the top stays empty
    *action->add_fallbeads() = Fall(4, {1, 5});
    auto replay = scene.PlayBoardActions(actions);
    ASSERT_TRUE(host.RunUntil([&] { return scene.comboValue == 3; }, 100, 10));
    ASSERT_TRUE(host.RunUntil([&] { return scene.BeadAt(4, 4) != nullptr; }, 100, 10));
    // The second new bead of a column waits two rows above the board before it drops.
    EXPECT_FLOAT_EQ(scene.BeadAt(4, 4)->GetTransform().LocalPosition().y, Gameplay::BeadPosToBoardPos(4, 6, -2).y);
    EXPECT_FLOAT_EQ(scene.BeadAt(4, 3)->GetTransform().LocalPosition().y, Gameplay::BeadPosToBoardPos(4, 5, -2).y);
    ASSERT_TRUE(Run(replay));
    EXPECT_EQ(flow->shownCombo, 3);  // the combo challenge's counter followed each group
    EXPECT_THAT(Cells(scene), ElementsAre("2...5.", "11121.", "333666", "123456", "654321"));
    const auto p = scene.BeadAt(0, 4)->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.y, Gameplay::BeadPosToBoardPos(0, 4, -1).y);
    EXPECT_EQ(p.z, -1);
}

TEST_F(ReplayTest, EmptyStepsTakeNoTime) {
    auto* const sceneStarted = Start({}, game::ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    google::protobuf::RepeatedPtrField<Proto::BoardAction> none;
    auto nothing = scene.PlayBoardActions(none);
    EXPECT_TRUE(nothing.IsCompleted());

    google::protobuf::RepeatedPtrField<Proto::BoardAction> fallOnly;
    *fallOnly.Add()->add_fallbeads() = Fall(0, {1});  // a full column: nothing moves, still 402 ms
    auto falls = scene.PlayBoardActions(fallOnly);
    const auto fallMs = Run(falls);
    ASSERT_TRUE(fallMs);
    EXPECT_NEAR(*fallMs, 402, 15);

    google::protobuf::RepeatedPtrField<Proto::BoardAction> groupOnly;
    *groupOnly.Add()->add_elibeadgroups() = Group({{0, 4}, {1, 4}, {2, 4}});
    auto groups = scene.PlayBoardActions(groupOnly);
    const auto groupMs = Run(groups);
    ASSERT_TRUE(groupMs);
    EXPECT_NEAR(*groupMs, 300 + 100, 15);
}

TEST_F(ReplayTest, ValueLabelsShowTheRateAsAPercentageAboveOne) {
    auto& label = host.Scene().CreateObject("label");
    label.CreateChild("text").AddComponent<engine::TextMesh>();
    label.CreateChild("addText").AddComponent<engine::TextMesh>();
    auto& value = label.AddComponent<game::ElementText>();
    value.SetValue(3125, 1.25);
    EXPECT_EQ(value.text->text, "3125");
    EXPECT_EQ(value.addText->text, "125%");
    EXPECT_TRUE(value.addText->GetGameObject().ActiveSelf());
    EXPECT_GT(value.addText->GetTransform().LocalPosition().x, 0);
    value.SetValue(1000, 1.125);
    EXPECT_EQ(value.addText->text, "112%");  // the half goes to the even neighbour
    value.SetValue(1000, 1.0);
    EXPECT_FALSE(value.addText->GetGameObject().ActiveSelf());
    value.SetValue(900, 1.375);
    EXPECT_EQ(value.addText->text, "138%");
    value.SetValue(1200);  // the value alone: the rate shown stays
    EXPECT_EQ(value.text->text, "1200");
    EXPECT_EQ(value.addText->text, "138%");
}

}  // namespace
