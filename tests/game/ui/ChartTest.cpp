#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/ui/HalfPieChart.h"
#include "game/ui/RadarChart.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace game;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// The radar's data polygon follows its 6 · 5 · 3 background quads (rings × (sides + 1) × 2, plus
// spokes on the last ring); each data step adds a fill quad and a border quad.
constexpr int kSides = 6;
constexpr size_t kBackgroundQuads = 5 * (kSides + 1) * 2 + (kSides + 1);

UIMeshBuilder MeshOf(const Graphic& chart) {
    UIMeshBuilder m;
    chart.PopulateMesh(m);
    return m;
}

Vec2 Corner(const UIMeshBuilder& mesh, size_t quad, size_t corner) { return mesh.vertices[quad * 4 + corner].position; }

struct Radar {
    HeadlessHost host;
    UiDriver ui{host};
    RadarChart* chart = nullptr;
    GameObject* apex = nullptr;
    Radar() {
        GameObject& canvas = ui.Canvas();
        GameObject& o = ui.Box("radar", canvas, {0, 0}, {400, 300});
        GameObject& proto = ui.Box("Text", o, {0, 0}, {50, 20});
        proto.AddComponent<Label>();
        apex = &ui.Box("apex", o, {0, 0}, {10, 10});
        o.SetActive(false);
        chart = &o.AddComponent<RadarChart>();
        chart->m_Sides = kSides;
        chart->m_Apexes.push_back(Ref<GameObject>(apex));
        for (const char* t : {"速", "攻", "防", "技", "巧", "稳"}) chart->m_Indicators.push_back({t, 1});
        o.SetActive(true);
    }
    UIMeshBuilder Mesh() { return MeshOf(*chart); }
};
}  // namespace

TEST(ChartTest, RadarValuesOfOneLieOnTheOuterRingWithAxisZeroUp) {
    Radar r;
    EXPECT_EQ(r.chart->m_Size, 300);
    r.chart->UpdateDatas({1, 1, 1, 1, 1, 1});
    UIMeshBuilder m = r.Mesh();
    ASSERT_EQ(m.vertices.size() / 4, kBackgroundQuads + 2 * (kSides + 1));
    // Data step 0: the fill quad (centre, E(0), centre, centre) with E(0) straight above.
    Vec2 e0 = Corner(m, kBackgroundQuads, 1);
    EXPECT_NEAR(e0.x, 0, 1e-3f);
    EXPECT_NEAR(e0.y, 150, 1e-3f);
    // Every vertex E(i) is 150 from the centre, the next axis counter-clockwise.
    for (int i = 0; i <= kSides; ++i) EXPECT_NEAR(Corner(m, kBackgroundQuads + 2 * i, 1).Length(), 150, 1e-3f);
    Vec2 e1 = Corner(m, kBackgroundQuads + 2, 1);
    EXPECT_LT(e1.x, 0);
    EXPECT_EQ(r.apex->GetTransform().LocalPosition().XY().y, e0.y);  // the marker moved to the data point
    EXPECT_EQ(m.vertices[kBackgroundQuads * 4].uv, (Vec2{0, 1}));

    // Labels: "Text0" .. "Text5", axis 0 above the chart by (300 + its width) ÷ 2.
    GameObject* t0 = r.chart->GetGameObject().FindChild("Text0");
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(t0->GetComponent<Label>()->Text(), "速");
    float width = t0->GetComponent<Label>()->PreferredWidth();
    EXPECT_NEAR(t0->GetTransform().LocalPosition().y, (300 + width) / 2, 1e-3f);
    EXPECT_NE(r.chart->GetGameObject().FindChild("Text5"), nullptr);
}

TEST(ChartTest, RadarWithFewerValuesDrawsTheMissingAxesAtTheCentreAndGrowsIn) {
    Radar r;
    r.chart->m_DrawRadarBg = false;
    r.chart->UpdateDatas({1, 0.5f});
    UIMeshBuilder m = r.Mesh();
    ASSERT_EQ(m.vertices.size() / 4, 2u * (kSides + 1));
    EXPECT_NEAR(Corner(m, 2, 1).Length(), 75, 1e-3f);
    for (int i = 2; i < kSides; ++i) EXPECT_NEAR(Corner(m, 2 * static_cast<size_t>(i), 1).Length(), 0, 1e-4f) << i;

    // Growing: every axis shows its displayed value, the last one too.
    r.chart->UpdateDatas({1, 1, 1, 1, 1, 1});
    r.chart->PlayAnimation();
    r.host.Step(250);
    m = r.Mesh();
    for (int i = 0; i < kSides; ++i) EXPECT_NEAR(Corner(m, 2 * static_cast<size_t>(i), 1).Length(), 150 * 0.25f, 0.01f) << i;
    r.host.RunFrames(80, 16);
    EXPECT_FALSE(r.chart->m_PlayAnimation);
    m = r.Mesh();
    EXPECT_NEAR(Corner(m, 2 * (kSides - 1), 1).Length(), 150, 1e-3f);  // values shown as set
}

namespace {
struct Pie {
    HeadlessHost host;
    UiDriver ui{host};
    HalfPieChart* chart = nullptr;
    explicit Pie(std::vector<float> values) {
        GameObject& canvas = ui.Canvas();
        GameObject& o = ui.Box("pie", canvas, {0, 0}, {400, 200});
        o.SetActive(false);
        chart = &o.AddComponent<HalfPieChart>();
        for (float v : values) chart->m_Data.push_back({"", v});
        chart->m_Colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
        o.SetActive(true);
    }
    UIMeshBuilder Mesh() { return MeshOf(*chart); }
};
}  // namespace

TEST(ChartTest, HalfRingStepsAndSliceColours) {
    {
        Pie empty({});
        EXPECT_EQ(empty.Mesh().vertices.size(), 0u);
    }
    Pie p({1, 3});
    EXPECT_EQ(p.chart->m_fillAmount, 0);  // grows in from waking
    p.chart->m_PlayAnimation = false;
    p.chart->m_fillAmount = 0.5f;
    p.chart->SetVerticesDirty();
    UIMeshBuilder half = p.Mesh();
    EXPECT_EQ(half.vertices.size() / 12, 180u);  // three quads a step
    // The last step reaches just short of the top centre (R = 200).
    Vec2 last = Corner(half, 179 * 3, 1);
    EXPECT_LT(last.x, 0);
    EXPECT_NEAR(last.Length(), 200, 1e-3f);

    p.chart->m_fillAmount = 1;
    p.chart->SetVerticesDirty();
    UIMeshBuilder full = p.Mesh();
    ASSERT_EQ(full.vertices.size() / 12, 361u);
    EXPECT_EQ(Corner(full, 0, 1), (Vec2{-200, 0}));
    EXPECT_NEAR(Corner(full, 360 * 3, 1).x, 200, 1e-3f);
    auto sliceColour = [&](size_t step) { return full.vertices[step * 12].color; };
    EXPECT_EQ(sliceColour(90), (Color{1, 0, 0, 1}));
    EXPECT_EQ(sliceColour(91), (Color{0, 0, 1, 1}));
    EXPECT_EQ(full.vertices[4].color, p.chart->m_BorderColor);
}

TEST(ChartTest, HalfRingGrowsInOverOneSecond) {
    Pie p({2});
    p.host.Step(500);
    EXPECT_NEAR(p.chart->m_fillAmount, 0.5f, 0.02f);
    p.host.RunFrames(40, 16);
    EXPECT_EQ(p.chart->m_fillAmount, 1);
    EXPECT_FALSE(p.chart->m_PlayAnimation);
}
