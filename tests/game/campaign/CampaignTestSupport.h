#pragma once
// What the campaign tests share: the window-layer host with the sample tables and a small
// story script of its own, the campaign windows registered, the scripted server connected,
// and helpers that start a story run and drive the story window.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "CmdStage.pb.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideHandler.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageHandler.h"
#include "game/campaign/StageLogic.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConfigCommon.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropEquip.h"
#include "game/config/PropFamilyName.h"
#include "game/config/PropGivenName.h"
#include "game/config/PropGuide.h"
#include "game/config/PropGuideStep.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/PropPlayerLevel.h"
#include "game/config/PropPlot.h"
#include "game/config/PropPlotChapter.h"
#include "game/config/PropQuest.h"
#include "game/config/PropReward.h"
#include "game/config/PropStage.h"
#include "game/playerui/RewardUiPortImpl.h"
#include "game/playerui/UICostConfirm.h"
#include "game/playerui/UIReward.h"
#include "game/ui/UIMain.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/Require.h"

namespace campaigntest {

// The story script of the tests, beside the sample stage-1 script (10001...).
//   100-103  a scene, two lines by one speaker, then a line by another on the other side
//   200-203  a narration page of three nodes, then a node that starts a new page
//   300-302  two lines around a line of an unknown command; 302 names a node that is missing
//   400-401  two reward nodes that lead to each other (a chain that never waits)
//   500-506  a line with two choices; a line with one choice
//   600      the player character speaks
inline constexpr const char* kScript =
    "id|nextDialog|command|character|pos|text|image|newPage|showClick|icon|reward\r\n"
    "100|101|1|0|0||Bg01.jpg|0|0|0|0\r\n"
    "101|102|4|1001|1|一二三四五六七八九十||0|0|0|0\r\n"
    "102|103|4|1001|1|好||0|0|0|0\r\n"
    "103||4|1002|2|<b>走</b>吧||0|0|0|0\r\n"
    "200|201|5|0|0|甲||1|0|0|0\r\n"
    "201|202|5|0|0|乙||0|0|0|0\r\n"
    "202|203|5|0|0|丙||0|1|0|0\r\n"
    "203||5|0|0|丁||1|1|0|0\r\n"
    "300|301|4|1001|1|一||0|0|0|0\r\n"
    "301|302|99|0|0|||0|0|0|0\r\n"
    "302|399|4|1001|1|二||0|0|0|0\r\n"
    "400|401|2|0|0|||0|0|0|0\r\n"
    "401|400|2|0|0|||0|0|0|0\r\n"
    "500|501,502|4|1001|1|选||0|0|0|0\r\n"
    "501|503|6|0|0|左||0|0|0|0\r\n"
    "502|504|6|0|0|右||0|0|0|0\r\n"
    "503||4|1001|1|左边||0|0|0|0\r\n"
    "504||4|1001|1|右边||0|0|0|0\r\n"
    "505|506|4|1001|1|只有一条路||0|0|0|0\r\n"
    "506|503|6|0|0|走||0|0|0|0\r\n"
    "600||4|1000|2|我来||0|0|0|0\r\n";

inline std::string SampleScript() {
    return std::string(kScript);
}

class CampaignTest : public uitest::UiTest {
protected:
    void SetUp() override {
        tables.Put("PropPlot.txt", PlotTable());
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        for (auto load : {&game::PropItem::Load, &game::PropCurrency::Load, &game::PropEquip::Load, &game::PropHero::Load,
                          &game::PropReward::Load, &game::PropPlayerLevel::Load, &game::PropQuest::Load,
                          &game::PropPlot::Load, &game::PropStage::Load, &game::PropPlotChapter::Load,
                          &game::PropChallengeStage::Load, &game::PropGuide::Load, &game::PropGuideStep::Load,
                          &game::PropFamilyName::Load, &game::PropGivenName::Load, &game::ConfigCommon::Load})
            ASSERT_TRUE(Await(load()));
        uitest::RegisterStubWindows(host);
        auto& registry = game::UIWindowRegistry::Instance();
        registry.Register<game::UIMain>();
        registry.Register<game::UIReward>();
        registry.Register<game::UICostConfirm>();
        registry.Register<game::UIPlot>();
        registry.Register<game::UIName>();
        registry.Register<game::UIGuide>();
        game::RewardUiPortImpl::RegisterPort();
        ASSERT_TRUE(LoadPlayer(playerName, 1, 0));
        auto& net = game::NetManager::Instance();
        net.RegisterHandler<game::StageHandler>();
        net.RegisterHandler<game::GuideHandler>();
    }

    // The story table: the sample stage-1 script with the tests' nodes added.
    virtual std::string PlotTable() {
        std::string text = SampleScript();
        std::string sample = ReadSample("PropPlot.txt");
        text += sample.substr(sample.find('\n') + 1);
        return text;
    }
    static std::string ReadSample(const std::string& file) {
        std::ifstream in(testsupport::TableTexts::SampleAssetsRoot() + "/Data/DataTable/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static game::PlotManager& Player() { return game::PlotManager::Instance(); }
    static game::UIPlotCtrl* View() { return Player().Ctrl(); }

    // Starts a run and steps until the story window has loaded.
    void Play(int32_t mode, int32_t param, int32_t plotId) {
        game::PlotLogic::Instance().StartPlot(mode, param, plotId);
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<game::UIPlot>() && View(); }, 30));
    }
    void PlayTest(int32_t plotId) { ASSERT_NO_FATAL_FAILURE(Play(game::ConstPlot::PLOT_MODE_TEST, 0, plotId)); }
    // Steps until no figure slides.
    void SettleFigures() {
        ASSERT_TRUE(host.RunUntil([] { return !Player().figureMoving; }, 60));
    }
    // A press on the story's "next" area where it is drawn; false (and the test fails) when it
    // cannot be pressed.
    [[nodiscard]] bool PressNext() { return Press(View() ? View()->buttonNext : nullptr); }
    // Completes the text on screen and goes on.
    [[nodiscard]] bool PressThrough() {
        if (Player().printing && !PressNext()) return false;
        return PressNext();
    }
    static bool StoryOpen() { return Manager().GetUI<game::UIPlot>() != nullptr; }
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveSelf(); }
    static bool Shown(const engine::Component* component) { return component && component->GetGameObject().ActiveSelf(); }

    // Runs a task against the scripted server until it completes.
    template <class T>
    T AwaitIo(engine::Task<T>& task) {
        testsupport::Require(host.RunUntilIo([&] { return task.IsCompleted(); }), "the task did not end");
        return task.Result();
    }
    // A void task: false (and the test failed) when it does not end.
    [[nodiscard]] bool AwaitIo(engine::Task<void>& task) {
        if (!host.RunUntilIo([&] { return task.IsCompleted(); })) return false;
        task.Result();
        return true;
    }

    game::Proto::CmdLoadStageDataRspMsg StageReply(int32_t stageId, int32_t energy = 0, int64_t energyDifTime = 0) {
        game::Proto::CmdLoadStageDataRspMsg reply;
        reply.set_stageid(stageId);
        reply.set_energy(energy);
        reply.set_energydiftime(energyDifTime);
        return reply;
    }
    void LoadStages(const game::Proto::CmdLoadStageDataRspMsg& reply) {
        server->Expect(game::CmdCode::LoadStageData).Reply(0, reply);
        auto load = game::StageDataManager::Instance().LoadData();
        ASSERT_TRUE(AwaitIo(load));
    }

    std::string playerName = "";
};

}  // namespace campaigntest
