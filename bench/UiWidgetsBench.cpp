// Recycled list layout: scrolling a grid of 10,000 items through its rows (cells reused and
// refilled as rows come in) and replacing its items, against copying the shown item ids alone
// (the baseline).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/GridView.h"

namespace {
constexpr int kItems = 10000;
constexpr int kPerRow = 4;

class BenchCell : public game::GridViewCell<int> {
public:
    engine::Ref<engine::Label> label;
    void UpdateContent(const int& item) override {
        if (auto* l = label.Get()) l->SetText("物品 " + std::to_string(item));
    }
};

class BenchGrid : public game::GridView<int> {
public:
    engine::Ref<BenchCell> cell;
    void SetupCellTemplate() override { SetupCells(cell.Get()); }
};

std::vector<int> Items() {
    std::vector<int> v(kItems);
    for (int i = 0; i < kItems; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

struct GridScene {
    engine::Engine engine;
    BenchGrid* grid = nullptr;
    GridScene() {
        engine::Scene::Of(engine);
        engine::UISystem::Of(engine);
        engine::GameObject& canvas = engine::CreateUIObject("canvas");
        canvas.AddComponent<engine::CanvasScaler>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& view = engine::CreateUIObject("view", &canvas);
        engine::RectOf(view)->SetSizeDelta({1000, 1600});
        engine::GameObject& content = engine::CreateUIObject("content", &view);
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        scroll.content = engine::Ref<engine::RectTransform>(engine::RectOf(content));
        scroll.horizontal = false;
        engine::GameObject& templ = engine::CreateUIObject("cell", &view);
        engine::RectOf(templ)->SetSizeDelta({240, 200});
        engine::GameObject& text = engine::CreateUIObject("text", &templ);
        auto& cell = templ.AddComponent<BenchCell>();
        cell.label = engine::Ref<engine::Label>(&text.AddComponent<engine::Label>());
        templ.SetActive(false);
        grid = &view.AddComponent<BenchGrid>();
        grid->cell = engine::Ref<BenchCell>(&cell);
        grid->SetCellsPerRow(kPerRow);
        grid->SetSpacingY(10);
        grid->UpdateContents(Items());
    }
};

// Baseline: the ids a view of the same size shows at each scroll step, copied out.
void BM_VisibleIdsBaseline(benchmark::State& state) {
    std::vector<int> items = Items();
    std::vector<int> shown;
    float position = 0;
    for (auto _ : state) {
        position += 37;
        if (position > 490000) position = 0;
        int firstRow = static_cast<int>(position / 210), rows = 9;
        shown.assign(items.begin() + std::min(kItems, firstRow * kPerRow),
                     items.begin() + std::min(kItems, (firstRow + rows) * kPerRow));
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_VisibleIdsBaseline);

// One scroll step of 37 units: on average one row in six is new and refilled.
void BM_GridScrollStep(benchmark::State& state) {
    GridScene s;
    float position = 0;
    float end = s.grid->MaxScrollPosition();
    for (auto _ : state) {
        position += 37;
        if (position > end) position = 0;
        s.grid->UpdatePosition(position);
    }
}
BENCHMARK(BM_GridScrollStep);

// A jump far away: every shown cell is refilled.
void BM_GridJump(benchmark::State& state) {
    GridScene s;
    int index = 0;
    for (auto _ : state) {
        index = (index + 997) % kItems;
        s.grid->JumpTo(index, game::Alignment::Middle);
    }
}
BENCHMARK(BM_GridJump);

// Replacing all 10,000 items and laying out the shown rows again.
void BM_GridUpdateContents(benchmark::State& state) {
    GridScene s;
    std::vector<int> items = Items();
    for (auto _ : state) s.grid->UpdateContents(items);
}
BENCHMARK(BM_GridUpdateContents);
}  // namespace
