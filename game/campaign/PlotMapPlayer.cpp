#include "game/campaign/PlotMapPlayer.h"

#include <string>

#include "game/campaign/StageLogic.h"
#include "game/config/PropHero.h"
#include "game/config/PropStage.h"
#include "game/core/Paths.h"
#include "game/shop/ShopViews.h"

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
}

void PlotMapPlayer::Start() {
    UISubCtrlBase::Start();
    if (buttonStage) buttonStage->onClick.Add([self = engine::Ref<PlotMapPlayer>(this)] {
        if (self) self->OnClick();
    });
}

void PlotMapPlayer::SetStage(int32_t id) {
    stageId = id;
    const PropStage* stage = PropStage::Get(id);
    if (!stage) return;
    shopview::SetText(textStageNo, std::to_string(stage->chapter) + "-" + std::to_string(stage->number));
    shopview::SetText(textStageName, stage->name);
    if (plotPlayer) plotPlayer->SetIcon(stage->effect, stage->hero);
}

void PlotMapPlayer::OnClick() { StageLogic::Instance().StartPlot(stageId, false); }

}  // namespace game
