#include "game/campaign/CampaignRegister.h"

#include <functional>
#include <memory>

#include "game/campaign/BigMap.h"
#include "game/campaign/CommissionCell.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/CommissionLogic.h"
#include "game/campaign/EnergyBar.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/GuideLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotMap.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/campaign/PlotRedDotNodes.h"
#include "game/campaign/StageLogic.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIPlot.h"
#include "game/campaign/UIRecall.h"
#include "game/campaign/CampaignPort.h"
#include "game/campaign/StageDataManager.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/hero/ItemLogic.h"
#include "game/shop/EnergyPort.h"
#include "game/shop/PayLogic.h"
#include "game/shop/UIAddEnergy.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIFeaturePort.h"
#include "game/ui/BoundCell.h"
#include "game/ui/UIWidgets.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

namespace {

// The energy dialog's view of the stage data.
class CampaignEnergy : public EnergyPort {
public:
    int32_t EnergyBuyTimes() override { return StageDataManager::Instance().energyBuyTimes; }
    int32_t MaxEnergy() override { return StageDataManager::Instance().MaxEnergy(); }
    void AddEnergy(int32_t costType, int32_t costParam, std::function<void()> callback) override {
        StageLogic::Instance().AddEnergy(costType, costParam, std::move(callback)).Forget();
    }
};

class CampaignStoryPlayer : public StoryPlayerPort {
public:
    void StartPlot(int32_t plotMode, int32_t plotParam, int32_t plotId) override {
        PlotLogic::Instance().StartPlot(plotMode, plotParam, plotId);
    }
};

}  // namespace

void CampaignRegister::RegisterPlotWindow() {
    RegisterComponents();
    auto& registry = UIWindowRegistry::Instance();
    registry.Register<UIPlot>();
    StoryPlayerPort::Register(std::make_shared<CampaignStoryPlayer>());
    EnergyPort::Register(std::make_shared<CampaignEnergy>());
    auto& ports = CampaignPort::Instance();
    ports.isMonthCardOpen = [] { return PayLogic::Instance().IsMonthCardOpen(); };
    ports.showAddEnergy = [](std::function<void()> okFunc) {
        UIManager::Instance().OpenUI<UIAddEnergy>(std::make_shared<UIAddEnergyParam>(std::move(okFunc)));
    };
    ports.useItem = [](int32_t itemId, int32_t num) { return ItemLogic::Instance().UseItem(itemId, num); };
    RedDotRoot::Instance().RegisterNode("Home/Plot/Plot", [] { return std::make_unique<PlotRootRedDotNode>(); });
    UIFeaturePort::Instance().campaign.currentChallengeStage = [] {
        return StageLogic::Instance().GetCurrentChallengeStage();
    };
}

void CampaignRegister::RegisterGuideData() {
    GuideDataManager::Instance().Register();
    auto& guide = UIFeaturePort::Instance().guide;
    guide.checkNextStep = [](int32_t condition, const std::string& text) {
        GuideLogic::Instance().CheckNextStep(condition, text);
    };
    guide.checkGuide = [](bool closeWindows) { GuideLogic::Instance().CheckGuide(closeWindows); };
    guide.hasActivedGuide = [] { return GuideLogic::Instance().GetActivedGuide() != nullptr; };
    guide.inGuide = [] { return GuideLogic::Instance().inGuide; };
    guide.startFirstStoryIfDue = [] { return PlotLogic::StartFirstStoryIfDue(); };
}

void CampaignRegister::RegisterCommissionData() {
    CommissionDataManager::Instance().Register();
    CampaignPort::Instance().endCommissionPlot = [](int32_t commissionId) {
        CommissionLogic::Instance().OnEndCommissionPlot(commissionId).Forget();
    };
    UIFeaturePort::Instance().campaign.hasCommissionStates = [] {
        return !CommissionDataManager::Instance().commissionStates.empty();
    };
    auto& tree = RedDotRoot::Instance();
    tree.RegisterNode("Home/Plot/Commission", [] { return std::make_unique<CommissionMapRedDotNode>(); });
    tree.RegisterNode("Home/QuestList/Commission", [] { return std::make_unique<CommissionQuestListRedDotNode>(); });
}

void CampaignRegister::RegisterMapWindow() {
    RegisterComponents();
    UIWindowRegistry::Instance().Register<UIMap>();
    PlotLogic::Instance().onStageAdvance = [] {
        if (UIMap* map = UIManager::Instance().GetUI<UIMap>(); map && map->Ctrl()) map->NextStage().Forget();
    };
    CommissionLogic::Instance().playCommissionUpLevel = [](int32_t commissionId, int32_t from, int32_t to) -> engine::Task<void> {
        UIMap* map = UIManager::Instance().IsLoaded<UIMap>() ? UIManager::Instance().GetUI<UIMap>() : nullptr;
        if (!map) return engine::CompletedTask();
        return map->PlayCommissionUpLevel(commissionId, from, to);
    };
    RedDotRoot::Instance().RegisterNode("BigMap/Commission", [] { return std::make_unique<CommissionBigMapRedDotNode>(); });
}

void CampaignRegister::RegisterComponents() {
    RegisterBoundComponent<PlotPlayer>();
    RegisterBoundComponent<PlotMapPlayer>();
    RegisterBoundComponent<StageIcon>();
    RegisterBoundComponent<CommissionMapPlayer>();
    RegisterBoundComponent<BigMap>();
    RegisterBoundComponent<PlotMap>();
    RegisterBoundComponent<ChapterIcon>(
        [](ChapterIcon& icon, const engine::Json& j, engine::TemplateReader&) { icon.chapter = engine::TemplateReader::Int(j, "chapter", 0); });
    RegisterBoundComponent<CommissionCell>();
    RegisterCellGridComponent<CommissionGridView>();
    RegisterBoundComponent<PlotChapterCell>();
    RegisterBoundComponent<RecallCell>();
    RegisterBoundComponent<EnergyBar>();
    RegisterCellGridComponent<PlotChapterGridView>();
    RegisterCellGridComponent<RecallGridView>();
    engine::ComponentRegistry::Global().Register<DialogOption>(
        "DialogOption", [](DialogOption& option, const engine::Json& j, engine::TemplateReader& reader) {
            option.textOption = RefTo<engine::Label>(j, "textOption", reader);
            option.buttonOption = RefTo<engine::Button>(j, "buttonOption", reader);
        });
}

}  // namespace game
