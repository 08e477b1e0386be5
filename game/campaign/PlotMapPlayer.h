#pragma once
// The markers of the campaign maps: the icon widget (an effect state and a hero portrait) and
// the stage marker of a chapter map, which shows its stage's number and name (and whether it is
// passed) and starts that stage when tapped; and the stage button widget, which shows a stage the same way, open or
// locked by its prerequisite.

#include <cstdint>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/UICtrlBase.h"

namespace game {

class PlotPlayer : public UISubCtrlBase {
public:
    CompositeStateHolder* effectState = nullptr;
    engine::Image* icon = nullptr;

    void Bind(ViewBinder& b) override;
    // The portrait loads later on the frame loop; a hero without a row leaves it as it is.
    void SetIcon(int32_t effect, int32_t heroId);
};

class PlotMapPlayer : public UISubCtrlBase {
public:
    PlotPlayer* plotPlayer = nullptr;
    engine::Label* textStageNo = nullptr;
    engine::Label* textStageName = nullptr;
    engine::Button* buttonStage = nullptr;
    engine::GameObject* titleObj = nullptr;
    // Shown while the marker stands on a stage already passed (the last one of a chapter).
    engine::GameObject* passedObj = nullptr;
    int32_t stageId = 0;

    void Bind(ViewBinder& b) override;
    void SetStage(int32_t stageId);
    // Starts the stage; a passed stage's story is replayed.
    void OnClick();

protected:
    void Start() override;
};

class StageIcon : public UISubCtrlBase {
public:
    engine::Button* buttonStage = nullptr;
    CompositeStateHolder* unlockedState = nullptr;
    engine::Label* textStageName = nullptr;
    engine::Label* textStageNo = nullptr;
    RedDot* redDot = nullptr;
    int32_t number = 0;
    int32_t stageId = 0;

    void Bind(ViewBinder& b) override;
    // Its click starts the stage; open (1) and tappable once the stage's prerequisite is passed.
    void InitializeStage(int32_t stageId);
};

// "chapter-number", as the stage markers and buttons show a stage.
std::string StageNumberText(int32_t chapter, int32_t number);

}  // namespace game
