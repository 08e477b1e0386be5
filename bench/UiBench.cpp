// A list window's interface work per frame: the layout pass and the draw list of a vertical
// list of 200 labelled cells, against measuring the same texts alone (the baseline).

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"

namespace {
constexpr int kCells = 200;

// The colour tag gives StripRichText something to remove, and the numbers vary the text from cell
// to cell: cell 95 shows player 95 at level 5, since 95 % 90 is 5.
std::string CellText(int i) { return "<color=#1a942c>好友</color> 玩家" + std::to_string(i) + " 等级 " + std::to_string(i % 90); }

struct ListScene {
    engine::Engine engine;
    engine::UISystem* ui = nullptr;
    ListScene() {
        engine::Scene::Of(engine);
        ui = &engine::UISystem::Of(engine);
        engine::GameObject& canvas = engine::CreateUIObject("canvas");
        canvas.AddComponent<engine::CanvasScaler>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& content = engine::CreateUIObject("content", &canvas);
        auto& group = content.AddComponent<engine::VerticalLayoutGroup>();
        group.childControlWidth = group.childControlHeight = true;
        group.childForceExpandHeight = false;
        group.spacing = 8;
        // The content takes its height from its cells, so the pass has to work upward from the
        // labels. The gaps alone come to 199 * 8 = 1592 units.
        content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
        for (int i = 0; i < kCells; ++i) {
            engine::GameObject& cell = engine::CreateUIObject("cell", &content);
            cell.AddComponent<engine::Image>();
            engine::GameObject& text = engine::CreateUIObject("text", &cell);
            text.AddComponent<engine::Label>().SetText(CellText(i));
            // Every cell has a group of its own around its label, so a pass handles 201 nested
            // vertical groups, not one flat list.
            auto& v = cell.AddComponent<engine::VerticalLayoutGroup>();
            v.childControlWidth = v.childControlHeight = true;
        }
    }
};

void BM_MeasureTextsBaseline(benchmark::State& state) {
    engine::FixedAdvanceMeasurer m;
    std::vector<std::string> texts;
    // Tags are stripped before the timed loop, so the baseline holds the measuring alone.
    for (int i = 0; i < kCells; ++i) texts.push_back(engine::StripRichText(CellText(i)));
    for (auto _ : state) {
        float total = 0;
        for (const auto& t : texts) total += m.MeasureWidth(t, 40);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasureTextsBaseline);

void BM_ListLayoutPass(benchmark::State& state) {
    ListScene s;
    // Nothing in the scene changes between iterations, so from the second one on this times a pass
    // over a list already laid out.
    for (auto _ : state) s.ui->UpdateLayout();
}
BENCHMARK(BM_ListLayoutPass);

void BM_ListDrawList(benchmark::State& state) {
    ListScene s;
    // One pass outside the timed loop gives the cells their places, so the loop measures only the
    // building of the draw list.
    s.ui->UpdateLayout();
    for (auto _ : state) benchmark::DoNotOptimize(s.ui->BuildDrawList());
}
BENCHMARK(BM_ListDrawList);
}  // namespace
