/*
 * Shows stages as markers and buttons and turns taps on them into StageLogic::StartPlot calls.
 * PlotMapPlayer keeps the id given to SetStage and decides at the tap whether the story is a
 * replay, while StageIcon fixes its id in the click handler when it is initialized. Both take
 * number and name from the stage table and share StageNumberText for the number.
 */
#include "game/campaign/PlotMapPlayer.h"

#include <string>

#include "game/campaign/StageLogic.h"
#include "game/config/PropHero.h"
#include "game/config/PropStage.h"
#include "game/core/Paths.h"
#include "game/shop/ShopViews.h"
#include "game/ui/RedDotRoot.h"

namespace game {

void PlotPlayer::Bind(ViewBinder& b) {
    b(effectState, "effectState");
    b(icon, "icon");
}

void PlotPlayer::SetIcon(int32_t effect, int32_t heroId) {
    shopview::SetState(effectState, effect);
    if (const PropHero* hero = PropHero::Get(heroId)) shopview::LoadInto(icon, std::string(Paths::PLOT_ICON_ROOT) + hero->head);
}

void PlotMapPlayer::Bind(ViewBinder& b) {
    b(plotPlayer, "plotPlayer");
    b(textStageNo, "textStageNo");
    b(textStageName, "textStageName");
    b(buttonStage, "buttonStage");
    b(titleObj, "titleObj");
    b(passedObj, "passedObj");
}

void PlotMapPlayer::Start() {
    UISubCtrlBase::Start();
    if (buttonStage) buttonStage->onClick.Add([self = engine::Ref<PlotMapPlayer>(this)] {
        if (self) self->OnClick();
    });
}

void PlotMapPlayer::SetStage(int32_t id) {
    stageId = id;
    // Set before the row lookup, so the passed sign follows the new id even when the table has no
    // such stage and the texts keep their old values.
    if (passedObj) passedObj->SetActive(StageLogic::Instance().IsStagePassed(id));
    const PropStage* stage = PropStage::Get(id);
    if (!stage) return;
    shopview::SetText(textStageNo, StageNumberText(stage->chapter, stage->number));
    shopview::SetText(textStageName, stage->name);
    if (plotPlayer) plotPlayer->SetIcon(stage->effect, stage->hero);
}

void PlotMapPlayer::OnClick() {
    auto& stages = StageLogic::Instance();
    // With progress 7, a marker on stage 7 starts a replay and one on stage 8 starts the story in
    // main mode.
    stages.StartPlot(stageId, stages.IsStagePassed(stageId));
}

// Chapter 3, number 4 gives "3-4".
std::string StageNumberText(int32_t chapter, int32_t number) { return std::to_string(chapter) + "-" + std::to_string(number); }

void StageIcon::Bind(ViewBinder& b) {
    b(buttonStage, "buttonStage");
    b(unlockedState, "unlockedState");
    b(textStageName, "textStageName");
    b(textStageNo, "textStageNo");
    b(redDot, "redDot");
}

void StageIcon::InitializeStage(int32_t id) {
    stageId = id;
    if (buttonStage) {
        // Initializing the same widget again would otherwise stack handlers, and one tap would
        // start the earlier stage as well.
        buttonStage->onClick.Clear();
        buttonStage->onClick.Add([id] { StageLogic::Instance().StartPlot(id, false); });
    }
    // Open refers to the prerequisite only, so a tap on an open stage can still bring up the price
    // prompt in StartPlot.
    const bool open = StageLogic::Instance().IsStageUnlocked(id);
    shopview::SetState(unlockedState, open ? 1 : 0);
    if (buttonStage) buttonStage->SetInteractable(open);
    const PropStage* stage = PropStage::Get(id);
    if (!stage) return;
    number = stage->number;
    shopview::SetText(textStageName, stage->name);
    shopview::SetText(textStageNo, StageNumberText(stage->chapter, stage->number));
    // The stage's leaf of the campaign badges.
    if (redDot)
        redDot->Bind(RedDotRoot::Instance().Path("Home/Plot/Plot/" + std::to_string(stage->chapter) + "/" + std::to_string(id)));
}

}  // namespace game
