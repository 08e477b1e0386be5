#include "game/campaign/CampaignRegister.h"

#include <memory>

#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/StageLogic.h"
#include "game/campaign/UIPlot.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/ui/UIFeatureHooks.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

namespace {

class CampaignStoryPlayer : public StoryPlayerPort {
public:
    void StartPlot(int32_t plotMode, int32_t plotParam, int32_t plotId) override {
        PlotLogic::Instance().StartPlot(plotMode, plotParam, plotId);
    }
};

}  // namespace

void CampaignRegister::RegisterPlotWindow() {
    auto& registry = UIWindowRegistry::Instance();
    registry.Register<UIPlot>();
    StoryPlayerPort::Register(std::make_shared<CampaignStoryPlayer>());
    UIFeatureHooks::Instance().campaign.currentChallengeStage = [] {
        return StageLogic::Instance().GetCurrentChallengeStage();
    };
}

void CampaignRegister::RegisterGuideData() {
    GuideDataManager::Instance().Register();
    auto& guide = UIFeatureHooks::Instance().guide;
    guide.checkNextStep = [](int32_t condition, const std::string& text) {
        GuideLogic::Instance().CheckNextStep(condition, text);
    };
    guide.checkGuide = [](bool closeWindows) { GuideLogic::Instance().CheckGuide(closeWindows); };
    guide.hasActivedGuide = [] { return GuideLogic::Instance().GetActivedGuide() != nullptr; };
    guide.inGuide = [] { return GuideLogic::Instance().inGuide; };
    guide.startFirstStoryIfDue = [] { return PlotLogic::StartFirstStoryIfDue(); };
}

}  // namespace game
