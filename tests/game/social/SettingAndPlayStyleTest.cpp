// The server-stored settings (load, apply, the block's save points) and the play styles.

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayStyle.pb.h"
#include "CmdSetting.pb.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/social/GameSetting.h"
#include "game/social/PlayStyleDataManager.h"
#include "game/social/SettingDataManager.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Runs the settings and play style managers against the scripted server, whose replies the tests
// queue before each load. LoadSettings gives a known starting state, and Block then supplies a
// view whose widgets can be read and changed directly. A change in a widget goes through the
// settings manager to the sound channels, and CheckSave sends it to the server. The managers are
// single instances, so each test loads the values it relies on.
class SettingAndPlayStyleTest : public SocialTest {
protected:
    SettingDataManager& settings() { return SettingDataManager::Instance(); }
    // The showvalid field is left unset, so it arrives as false, the protobuf default. Callers
    // wrap this in ASSERT_NO_FATAL_FAILURE because the ASSERT inside only leaves this function.
    void LoadSettings(bool hint, float bgm) {
        Proto::CmdLoadSettingDataRspMsg reply;
        reply.set_showhint(hint);
        reply.set_confirmskill(true);
        reply.set_bgmvolume(bgm);
        reply.set_soundvolume(0.5f);
        reply.set_uisoundvolume(0.25f);
        server.Expect(CmdCode::LoadSettingData).Reply(0, reply);
        ASSERT_TRUE(Load(settings()));
    }
    // A settings block built as a window without a template file builds it.
    GameSetting& Block() {
        auto& object = host.Scene().CreateObject("settings");
        auto& block = object.AddComponent<GameSetting>();
        DecorateViewElement(block);
        return block;
    }
};

TEST_F(SettingAndPlayStyleTest, TheLoadCopiesAndAppliesTheVolumes) {
    ASSERT_NO_FATAL_FAILURE(LoadSettings(true, 0.75f));
    EXPECT_TRUE(settings().ShowHint());
    EXPECT_FALSE(settings().ShowValid());
    EXPECT_TRUE(settings().ConfirmSkill());
    EXPECT_FLOAT_EQ(host.Sound().Volume(engine::SoundChannel::Music), 0.75f);
    EXPECT_FLOAT_EQ(host.Sound().Volume(engine::SoundChannel::Interface), 0.25f);
    // The refused reply carries a default body in which showhint is false. ShowHint staying true
    // therefore proves that a failed load copies nothing.
    server.Expect(CmdCode::LoadSettingData).Reply(2, Proto::CmdLoadSettingDataRspMsg());
    EXPECT_FALSE(Load(settings()));
    EXPECT_TRUE(settings().ShowHint());
    settings().ClearData();
    EXPECT_TRUE(settings().ShowHint());  // kept until the next join loads them
}

TEST_F(SettingAndPlayStyleTest, TheBlockSavesOnlyOnceChangedAndAtEverySavePointAfter) {
    ASSERT_NO_FATAL_FAILURE(LoadSettings(false, 0.5f));
    auto& block = Block();
    block.InitSetting();
    EXPECT_FALSE(block.checkShowHint->Selected());
    EXPECT_FLOAT_EQ(block.sliderBgmVolume->Value(), 0.5f);
    block.CheckSave();
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::SaveBattleSetting), 0);

    server.Expect(CmdCode::SaveBattleSetting).Times(0).Reply(0, Proto::CmdSaveBattleSettingRspMsg());
    // Negative zero compares equal to zero, so the volume check below accepts either sign; only
    // signbit at the end can tell them apart.
    block.sliderBgmVolume->SetValue(-0.0f);
    block.checkShowValid->SetSelected(true);
    EXPECT_TRUE(settings().ShowValid());
    EXPECT_FLOAT_EQ(host.Sound().Volume(engine::SoundChannel::Music), 0.0f);
    block.CheckSave();
    // Nothing changed since the save before, yet a second request is expected: the first save does
    // not reset the changed mark.
    block.CheckSave();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SaveBattleSetting) == 2; }));
    auto sent = Sent<Proto::CmdSaveBattleSettingReqMsg>(CmdCode::SaveBattleSetting);
    EXPECT_TRUE(sent[0].showvalid());
    EXPECT_FLOAT_EQ(sent[0].soundvolume(), 0.5f);
    EXPECT_FALSE(std::signbit(sent[0].bgmvolume()));  // -0.0 goes out as 0.0
}

TEST_F(SettingAndPlayStyleTest, PlayStylesAsTextRadarAndDetail) {
    Proto::CmdLoadPlayStyleDataRspMsg reply;
    auto add = [&](int32_t id, int32_t value, int32_t rank) {
        auto* s = reply.add_playstyles();
        s->set_styleid(id);
        s->set_value(value);
        s->set_rankvalue(rank);
    };
    for (int32_t id = 1; id <= 6; ++id) add(id, 1234, id * 10);
    add(6, 1234, 100);  // a repeated style keeps the later record
    server.Expect(CmdCode::LoadPlayStyleData).Reply(0, reply);
    auto& styles = PlayStyleDataManager::Instance();
    ASSERT_TRUE(Load(styles));
    EXPECT_EQ(styles.RankValueText(), "10\n20\n30\n40\n50\n100");
    // Each rank is divided by 100 and the fourth place goes to style 6, so the order is 1, 2, 3,
    // 6, 4, 5. Style 6 gives 100 / 100 = 1.0.
    EXPECT_THAT(styles.RadarValues(), ElementsAre(0.1f, 0.2f, 0.3f, 1.0f, 0.4f, 0.5f));
    auto args = styles.DetailArgs();
    // Six styles give two entries each, value then rank. Style 1 has its value at index 0 and
    // style 6 at index 10, both as 1234 / 100 = 12.34, while style 2 at index 2 keeps the plain
    // 1234.
    ASSERT_EQ(args.size(), 12u);
    EXPECT_EQ(args[0], "12.34");
    EXPECT_EQ(args[2], "1234");
    EXPECT_EQ(args[10], "12.34");
    EXPECT_EQ(args[11], "100");

    server.Expect(CmdCode::LoadPlayStyleData).Reply(9, reply);
    auto again = styles.LoadDataAgain();
    ASSERT_TRUE(Finish(again));
    again.Result();
    EXPECT_THAT(spy.Names(), ElementsAre("OnPlayStyleChanged"));  // also after a failed reload
    EXPECT_EQ(styles.RankValue(6), 100);
    styles.ClearData();
    EXPECT_EQ(styles.Get(1), nullptr);
}

}  // namespace
