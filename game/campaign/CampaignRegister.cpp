/*
 * Connects the campaign to the rest of the program: small adapter classes implement the ports that
 * other subsystems call, and the registration functions install them together with windows,
 * template components, badge factories and two callbacks. The adapters hold no state; each call is
 * passed to a singleton at the moment it is made, so installing an adapter reads no campaign data.
 * Dependencies run both ways, since the shop and the item logic are also put behind ports that the
 * campaign itself asks. A port asked before its registration answers with its null implementation.
 */
#include "game/campaign/CampaignRegister.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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
#include "game/campaign/CampaignItemPort.h"
#include "game/campaign/CampaignShopPort.h"
#include "game/campaign/CommissionPlotPort.h"
#include "game/campaign/StageDataManager.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/hero/ItemLogic.h"
#include "game/shop/EnergyPort.h"
#include "game/shop/PayLogic.h"
#include "game/shop/UIAddEnergy.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/GuidePort.h"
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
    // The purchase runs as a detached task and the port returns nothing to await, so whatever has
    // to follow it belongs in `callback`.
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

// The month card and the energy dialog of the shop.
class CampaignShop : public CampaignShopPort {
public:
    bool IsMonthCardOpen() override { return PayLogic::Instance().IsMonthCardOpen(); }
    void ShowAddEnergy(std::function<void()> okFunc) override {
        // `okFunc` moves into a shared parameter object, so it can outlive this call for as long
        // as the dialog holds that object.
        UIManager::Instance().OpenUI<UIAddEnergy>(std::make_shared<UIAddEnergyParam>(std::move(okFunc)));
    }
};

class CampaignItems : public CampaignItemPort {
public:
    // The task is handed back instead of detached, which lets the campaign wait for the item reply
    // before it goes on.
    engine::Task<void> UseItem(int32_t itemId, int32_t num) override { return ItemLogic::Instance().UseItem(itemId, num); }
};

// What the main screen, the home base and the jumps read of the campaign.
class CampaignProgress : public CampaignProgressPort {
public:
    void SetLastChapter(int32_t chapter) override { StageLogic::Instance().lastChapter = chapter; }
    int32_t CurrentChallengeStage() override { return StageLogic::Instance().GetCurrentChallengeStage(); }
    // One entry is enough, whatever state that commission is in.
    bool HasCommissionStates() override { return !CommissionDataManager::Instance().commissionStates.empty(); }
    int32_t Energy() override { return StageDataManager::Instance().Energy(); }
};

// The tutorial director as the windows signal and ask it.
class Guide : public GuidePort {
public:
    void CheckNextStep(int32_t condition, const std::string& text) override {
        GuideLogic::Instance().CheckNextStep(condition, text);
    }
    void CheckGuide(bool closeWindows) override { GuideLogic::Instance().CheckGuide(closeWindows); }
    // Tests for a guide object, while InGuide reads a separate flag; the two answers come from
    // different places and are not interchangeable.
    bool HasActivedGuide() override { return GuideLogic::Instance().GetActivedGuide() != nullptr; }
    bool StartFirstStoryIfDue() override { return PlotLogic::StartFirstStoryIfDue(); }
    bool InGuide() override { return GuideLogic::Instance().inGuide; }
    void SkipGuide() override { GuideLogic::Instance().SkipGuide(); }
};

class CommissionPlot : public CommissionPlotPort {
public:
    void EndCommissionPlot(int32_t commissionId) override {
        // Detached because the port returns void: the story that has just ended does not wait for
        // this handling.
        CommissionLogic::Instance().OnEndCommissionPlot(commissionId).Forget();
    }
};

}  // namespace

// The components come first, so that the names used in the window's template are known before the
// window can be opened.
void CampaignRegister::RegisterPlotWindow() {
    RegisterComponents();
    auto& registry = UIWindowRegistry::Instance();
    registry.Register<UIPlot>();
    StoryPlayerPort::Register(std::make_shared<CampaignStoryPlayer>());
    EnergyPort::Register(std::make_shared<CampaignEnergy>());
    CampaignShopPort::Register(std::make_shared<CampaignShop>());
    CampaignItemPort::Register(std::make_shared<CampaignItems>());
    CampaignProgressPort::Register(std::make_shared<CampaignProgress>());
    // The factory runs when the tree needs the node, and the tree receives ownership of it.
    // Chapter icons bind to paths below this one, chapter 3 to "Home/Plot/Plot/3", so a change of
    // the path has to be made in ChapterIcon::InitializeChapter as well.
    RedDotRoot::Instance().RegisterNode("Home/Plot/Plot", [] { return std::make_unique<PlotRootRedDotNode>(); });
}

void CampaignRegister::RegisterGuideData() {
    GuideDataManager::Instance().Register();
    GuidePort::Register(std::make_shared<Guide>());
}

void CampaignRegister::RegisterCommissionData() {
    CommissionDataManager::Instance().Register();
    CommissionPlotPort::Register(std::make_shared<CommissionPlot>());
    auto& tree = RedDotRoot::Instance();
    // The strings have to match the tree's own paths exactly: the start-up audit lists a leaf or
    // branch without a factory as unfilled, here under "Badge.Home/Plot/Commission".
    tree.RegisterNode("Home/Plot/Commission", [] { return std::make_unique<CommissionMapRedDotNode>(); });
    tree.RegisterNode("Home/QuestList/Commission", [] { return std::make_unique<CommissionQuestListRedDotNode>(); });
}

void CampaignRegister::RegisterMapWindow() {
    RegisterComponents();
    UIWindowRegistry::Instance().Register<UIMap>();
    // The window is looked up on each call and never captured, so the callback stays valid while
    // the map opens and closes. Without a map window, or before it has its controller, the advance
    // is simply not animated.
    PlotLogic::Instance().onStageAdvance = [] {
        if (UIMap* map = UIManager::Instance().GetUI<UIMap>(); map && map->Ctrl()) map->NextStage().Forget();
    };
    // The caller gets a task to await. With no map loaded it is already complete, so the
    // commission's flow continues at once instead of waiting for an animation that nobody would
    // see.
    CommissionLogic::Instance().playCommissionUpLevel = [](int32_t commissionId, int32_t from, int32_t to) -> engine::Task<void> {
        UIMap* map = UIManager::Instance().IsLoaded<UIMap>() ? UIManager::Instance().GetUI<UIMap>() : nullptr;
        if (!map) return engine::CompletedTask();
        return map->PlayCommissionUpLevel(commissionId, from, to);
    };
    RedDotRoot::Instance().RegisterNode("BigMap/Commission", [] { return std::make_unique<CommissionBigMapRedDotNode>(); });
}

// Reached from both window registrations and through CampaignTemplateParts, so this can run more
// than once in a process; anything added here has to bear repetition.
void CampaignRegister::RegisterComponents() {
    RegisterBoundComponent<PlotPlayer>();
    RegisterBoundComponent<PlotMapPlayer>();
    RegisterBoundComponent<StageIcon>();
    RegisterBoundComponent<CommissionMapPlayer>();
    RegisterBoundComponent<BigMap>();
    RegisterBoundComponent<PlotMap>();
    RegisterBoundComponent<ChapterEnd>();
    // Bind covers only the icon's view references, so the chapter number is read from the
    // template's JSON here. An icon whose template gives no "chapter" gets 0 and then looks up map
    // and chapter row 0.
    RegisterBoundComponent<ChapterIcon>(
        [](ChapterIcon& icon, const engine::Json& j, engine::TemplateReader&) { icon.chapter = engine::TemplateReader::Int(j, "chapter", 0); });
    RegisterBoundComponent<CommissionCell>();
    RegisterCellGridComponent<CommissionGridView>();
    RegisterBoundComponent<PlotChapterCell>();
    RegisterBoundComponent<RecallCell>();
    RegisterBoundComponent<EnergyBar>();
    RegisterCellGridComponent<PlotChapterGridView>();
    RegisterCellGridComponent<RecallGridView>();
    // Registered directly with the engine's registry under an explicit name, with a reader that
    // resolves the two references itself; a new field of DialogOption has to be read here too.
    engine::ComponentRegistry::Global().Register<DialogOption>(
        "DialogOption", [](DialogOption& option, const engine::Json& j, engine::TemplateReader& reader) {
            option.textOption = RefTo<engine::Label>(j, "textOption", reader);
            option.buttonOption = RefTo<engine::Button>(j, "buttonOption", reader);
        });
}

}  // namespace game
