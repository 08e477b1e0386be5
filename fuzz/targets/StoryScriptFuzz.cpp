// Story scripts through the story player. The input is the text of the story table; a text
// the table reader refuses ends the input. Every node of an accepted table (the first 10) is
// played in a console run on a headless host, with taps, skips and the first choice taken,
// for a bounded number of frames, and the skip search runs from it for every command. Any
// crash, sanitizer report or escaping exception is a fault; a run may end or wait.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/UIPlot.h"
#include "game/config/ConstPlot.h"
#include "game/config/DataTableError.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlot.h"
#include "game/config/PropPlotChapter.h"
#include "game/config/PropStage.h"
#include "game/config/PropText.h"
#include "game/core/KeywordService.h"
#include "game/ui/KeywordServiceImpl.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace {

constexpr int kMaxNodes = 10;
constexpr int kFramesPerNode = 30;

template <class T>
bool Run(testsupport::HeadlessHost& host, engine::Task<T> task) {
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) host.Step(16);
    if (!task.IsCompleted()) return false;
    try {
        task.Result();
    } catch (const game::DataTableError&) {
        return false;
    }
    return true;
}

void PlayEveryNode(testsupport::HeadlessHost& host) {
    using game::PlotManager;
    auto& manager = game::UIManager::Instance();
    int played = 0;
    for (const auto& [id, node] : game::PropPlot::GetData()) {
        if (++played > kMaxNodes) break;
        for (int32_t command = 0; command <= 9; ++command) (void)game::PlotLogic::SkipCommand(id, command);
        game::PlotLogic::Instance().StartPlot(game::ConstPlot::PLOT_MODE_TEST, 0, id);
        for (int frame = 0; frame < kFramesPerNode; ++frame) {
            host.Step(50);
            game::UIPlotCtrl* view = PlotManager::Instance().Ctrl();
            if (!view) continue;
            if (frame % 3 == 0) view->buttonNext->onClick.Fire();
            if (frame == 10) view->buttonAuto->onClick.Fire();
            if (frame == 20) view->buttonSkip->onClick.Fire();
            if (frame % 5 == 0 && view->optionList)
                for (engine::GameObject* child : view->optionList->GetGameObject().Children())
                    if (auto* option = child->GetComponent<game::DialogOption>(); option && child->ActiveSelf()) {
                        option->buttonOption->onClick.Fire();
                        break;
                    }
        }
        manager.CloseUI<game::UIPlot>();
        host.Step(16);
        PlotManager::Instance().autoPlay = false;
        PlotManager::Instance().skip = false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogPrinting(false);
    testsupport::HeadlessHost host;
    testsupport::TableTexts tables;
    tables.UseSampleTables();
    tables.Put("PropPlot.txt", std::string(reinterpret_cast<const char*>(data), size));
    if (!Run(host, game::PropPlot::Load())) return 0;
    for (auto load : {&game::PropHero::Load, &game::PropStage::Load, &game::PropPlotChapter::Load, &game::PropText::Load})
        if (!Run(host, load())) return 0;
    game::KeywordService::Register(std::make_shared<game::KeywordServiceImpl>());
    if (!Run(host, game::UIManager::Instance().InitUIRoot())) return 0;
    game::UIWindowRegistry::Instance().Register<game::UIPlot>();
    PlayEveryNode(host);
    return 0;
}
