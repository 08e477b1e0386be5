// Story scripts through the story player. The input is the text of the story table; a text
// the table reader refuses ends the input. Every node of an accepted table (the first 10) is
// played in a console run on a headless host, with taps, skips and the first choice taken,
// for a bounded span of game time, and the skip search runs from it for every command. Any
// crash, sanitizer report or escaping exception is a fault; a run may end or wait.
//
// One host serves every input: the other tables, the keyword service and the window root are
// loaded once, and only the story table is read from the input. Before each input every
// story window is closed and whatever the inputs before made of process-wide state (the story table,
// the story player, the story start, ...) is reset, so that an input plays alone as it plays
// in a run and nothing piles up over a campaign.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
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
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace {

constexpr int kMaxNodes = 10;
// A node's run: 1.5 s of game time in frames of 150 ms, a tap on next in each (a tap completes
// the text being typed, the next goes on), automatic advance from 600 ms, skip from 1050 ms,
// the first choice shown taken every other frame. A run that ends stops stepping.
constexpr double kFrameMs = 150;
constexpr int kFramesPerNode = 10;
constexpr int kAutoFrame = 3;
constexpr int kSkipFrame = 6;
constexpr double kCloseFrameMs = 16;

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

struct Stage {
    testsupport::HeadlessHost host;
    // Made anew for each input (it records every address asked for).
    std::optional<testsupport::TableTexts> tables;
    int setUp = 0;  // the process resets from here on are the inputs'

    void ServeTables() {
        tables.reset();
        tables.emplace();
        tables->UseSampleTables();
    }

    Stage() {
        engine::SetLogPrinting(false);
        ServeTables();
        for (auto load : {&game::PropHero::Load, &game::PropStage::Load, &game::PropPlotChapter::Load, &game::PropText::Load})
            if (!Run(host, load())) std::abort();
        game::KeywordService::Register(std::make_shared<game::KeywordServiceImpl>());
        if (!Run(host, game::UIManager::Instance().InitUIRoot())) std::abort();
        game::UIWindowRegistry::Instance().Register<game::UIPlot>();
        // The main screen is open under every story, as it is when the player starts one: a
        // run that ends does not open it again. (Its view needs windows this host has none of;
        // it stays open without one.)
        game::UIManager::Instance().OpenUI<game::UIMain>();
        host.Step(kCloseFrameMs);
        host.Step(kCloseFrameMs);
        setUp = engine::ProcessResetMark();
    }

    void Play(const std::string& script) {
        PutAway();
        ServeTables();
        tables->Put("PropPlot.txt", script);
        if (Run(host, game::PropPlot::Load())) PlayEveryNode();
        // What the input made is freed within it: a run that ends holding more than it held
        // at its start is run again by the fuzzer, to look for a leak.
        PutAway();
        tables.reset();
    }

    // Every story window closed and the process-wide state the inputs made reset.
    void PutAway() {
        game::UIManager::Instance().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
        host.Step(kCloseFrameMs);
        engine::RunProcessResetsSince(setUp);
    }

    void PlayEveryNode() {
        using game::PlotManager;
        auto& manager = game::UIManager::Instance();
        int played = 0;
        for (const auto& [id, node] : game::PropPlot::GetData()) {
            if (++played > kMaxNodes) break;
            for (int32_t command = 0; command <= 9; ++command) (void)game::PlotLogic::SkipCommand(id, command);
            game::PlotLogic::Instance().StartPlot(game::ConstPlot::PLOT_MODE_TEST, 0, id);
            for (int frame = 0; frame < kFramesPerNode; ++frame) {
                host.Step(kFrameMs);
                if (!manager.GetUI<game::UIPlot>()) break;
                game::UIPlotCtrl* view = PlotManager::Instance().Ctrl();
                if (!view) continue;
                view->buttonNext->onClick.Fire();
                if (frame == kAutoFrame) view->buttonAuto->onClick.Fire();
                if (frame == kSkipFrame) view->buttonSkip->onClick.Fire();
                if (frame % 2 == 0 && view->optionList)
                    for (engine::GameObject* child : view->optionList->GetGameObject().Children())
                        if (auto* option = child->GetComponent<game::DialogOption>(); option && child->ActiveSelf()) {
                            option->buttonOption->onClick.Fire();
                            break;
                        }
            }
            manager.CloseUI<game::UIPlot>();
            host.Step(kCloseFrameMs);
            PlotManager::Instance().autoPlay = false;
            PlotManager::Instance().skip = false;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made with the first input that holds a text (a fuzzer opens with an empty one) and left
    // to the process end; a host made and ended before it shows a fault of either at once.
    static Stage* stage = nullptr;
    if (!stage) {
        if (size == 0) return 0;
        { Stage ended; }
        stage = new Stage();
    }
    stage->Play(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
