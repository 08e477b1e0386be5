/*
 * Starts a story at the right node and settles its results with the server. StartPlot stores the
 * mode, parameter and node, then hands the chosen entry to PlotManager, which plays it.
 * CompleteStage takes its stage from that stored parameter, so StartPlot has to come first; on
 * success it quits the story, raises the progress and shows the rewards before it lets the
 * campaign advance.
 */
#include "game/campaign/PlotLogic.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Scheduler.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/StageLogic.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropPlot.h"
#include "game/config/ConstText.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/player/RewardLogic.h"
#include "game/player/RewardUIInfo.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

void PlotLogic::StartPlot(int32_t mode, int32_t param, int32_t id) {
    plotMode = mode;
    plotParam = param;
    plotId = id;
    if (!PropPlot::Get(id)) {
        engine::LogWarning("story: no node {} to start", id);
        return;
    }
    PlotManager& player = PlotManager::Instance();
    player.defaultBackground.clear();
    player.plotPlayStartAni = mode == ConstPlot::PLOT_MODE_MAIN || mode == ConstPlot::PLOT_MODE_RECALL;

    int32_t start = id;
    if (mode == ConstPlot::PLOT_MODE_MAIN && param == FIRST_STAGE) {
        int32_t after = 0;
        // The later milestone is tested first: a finished first guide resumes after the guide
        // battle, and only otherwise does an existing name resume after the naming. With neither,
        // the story starts from its beginning.
        if (GuideDataManager::Instance().IsGuideComplete(FIRST_GUIDE))
            after = ConstPlot::D_GUIDE_BATTLE;
        else if (const Player* me = Player::Me(); me && !me->name.empty())
            after = ConstPlot::D_NAME_PLAYER;
        if (after != 0) {
            auto [entry, background] = SkipCommand(id, after);
            start = entry;
            // The scene-opening nodes before the entry are not played, so the image they would
            // have left on screen is handed over separately.
            player.defaultBackground = std::move(background);
            player.plotPlayStartAni = false;
        }
    }
    player.StartPlot(start);
}

// Finds the node that follows the first one with the given command, and the last scene image met
// on the way. With 10 → 11 → 12 → 13 and the command on 12 it returns 13. If the command does not
// occur, the chain's last node is returned itself.
std::pair<int32_t, std::string> PlotLogic::SkipCommand(int32_t plotId, int32_t command) {
    const PropPlot* node = PropPlot::Get(plotId);
    if (!node) return {plotId, {}};
    std::string background = node->command == ConstPlot::D_OPEN_SCENE ? node->image : std::string();
    // A cycle in the script data ends the search after as many steps as the table has rows.
    for (size_t guard = PropPlot::GetData().Size(); guard > 0 && node->command != command; --guard) {
        // Where a node branches, only its first successor is followed.
        const int32_t nextId = node->nextDialog.empty() ? 0 : node->nextDialog.front();
        const PropPlot* next = nextId == 0 ? nullptr : PropPlot::Get(nextId);
        if (!next) break;
        node = next;
        if (node->command == ConstPlot::D_OPEN_SCENE) background = node->image;
    }
    const int32_t nextId = node->nextDialog.empty() ? 0 : node->nextDialog.front();
    return {nextId != 0 ? nextId : node->id, background};
}

engine::Task<void> PlotLogic::CompleteStage() {
    if (completeInFlight) co_return;
    completeInFlight = true;
    // The flag falls when the coroutine finishes, which on success is after the reward popup has
    // closed; calls made until then return at once.
    engine::ScopeExit done{[this] { completeInFlight = false; }};
    // Copied before the request, since another StartPlot during the wait would overwrite
    // plotParam.
    const int32_t stageId = plotParam;
    Proto::CmdCompleteStageReqMsg req;
    req.set_stageid(stageId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteStageRspMsg>(CmdCode::CompleteStage, req);
    if (result.resultCode != RESULT_OK) {
        // Where the story shows no back button the player would be left on its last line.
        if (stageId == FIRST_STAGE || GuideLogic::Instance().inGuide) OfferRetry();
        co_return;
    }

    PlotManager::Instance().QuitPlot();
    // A late reply for an earlier stage never moves the progress back.
    auto& progress = StageDataManager::Instance();
    // With progress at 5, a reply for stage 3 leaves 5.
    progress.StageId = std::max(progress.StageId, stageId);
    RewardPopup popup;
    if (result.data) popup.rewards = RewardLogic::Instance().RewardsFromData(result.data->rewards(), "stage completion");
    // Fired after the progress is raised, so listeners read the new StageId.
    Events::OnStageChanged.Fire();
    RewardLogic::Instance().OpenRewardUI(RewardUIType::UI_REWARD, std::move(popup));

    // The advance waits until the reward is dismissed, so that it does not run underneath the
    // popup.
    co_await engine::WaitUntil([] { return !RewardLogic::Instance().rewardShowing; });
    if (onStageAdvance) onStageAdvance();
}

// Confirming sends the completion again for the stage still held in plotParam; declining leaves
// the story with the progress unchanged.
void PlotLogic::OfferRetry() {
    MessageUtils::ShowConfirm(
        ConstText::TEXT_PLOT_STAGE_COMPLETE_FAILED, [] { PlotLogic::Instance().CompleteStage().Forget(); },
        [] { PlotManager::Instance().QuitPlot(); });
}

engine::Task<void> PlotLogic::ReceivePlotReward(int32_t plotRewardId) {
    Proto::CmdReceivePlotRewardReqMsg req;
    req.set_rewardid(plotRewardId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdReceivePlotRewardRspMsg>(
        CmdCode::ReceivePlotReward, req);
    if (result.resultCode == RESULT_OK) StageDataManager::Instance().AddReceivedPlotReward(plotRewardId);
    // Runs after a failure too, so a refused reward does not hold up the story; it is just not
    // recorded as received.
    PlotManager::Instance().RunPlotNext();
}

// Returns true when it has started the story, false when a stage has already been passed and
// nothing was done.
bool PlotLogic::StartFirstStoryIfDue() {
    if (!GuideLogic::IsFirstBattle()) return false;
    // The first battle of a new account is played at speed 2, whatever the device stored.
    GuideBattlePort::Get().ResetPlaySpeed();
    StageLogic::Instance().StartPlot(FIRST_STAGE, false);
    return true;
}

}  // namespace game
