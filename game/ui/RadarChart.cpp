/*
 * Draws a radar chart as one mesh and places its labels and apex objects to match. Awake measures
 * the rect, fixes the centre and sets up the labels; Update measures again and, while an animation
 * runs, grows m_DataDisplay and marks the mesh dirty. Background, data and labels each compute 360
 * / m_Sides * index + m_Rotatioin with a negative radius, so that rule must change in all three
 * together.
 */
#include "game/ui/RadarChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
engine::Vec2 Unit(float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180;
    return {std::cos(r), std::sin(r)};
}
// `v` turned by +90 degrees and made unit length (zero stays zero).
engine::Vec2 Normal(engine::Vec2 v) {
    engine::Vec2 n{-v.y, v.x};
    float len = n.Length();
    // Two neighbouring zero values in DrawData give a zero vector here; without the test the
    // division would put NaN in the mesh.
    return len > 0 ? n * (1 / len) : engine::Vec2{};
}
}  // namespace

void RadarChart::UpdateSize() {
    engine::RectTransform* r = Rect();
    engine::Vec2 s = r ? r->Size() : engine::Vec2{};
    m_Size = std::min(s.x, s.y);
}

// Offset from the pivot to the middle of a square of side `size`: pivot (0, 0) and size 100 give
// (50, 50).
engine::Vec2 RadarChart::CenterFor(float size) const {
    engine::RectTransform* r = Rect();
    engine::Vec2 pivot = r ? r->Pivot() : engine::Vec2{0.5f, 0.5f};
    return {size * (0.5f - pivot.x), size * (0.5f - pivot.y)};
}

void RadarChart::Awake() {
    UpdateSize();
    if (!m_TextProto) m_TextProto = engine::Ref<engine::GameObject>(GetGameObject().FindChild("Text"));
    center = CenterFor(m_Size);
    m_DataDisplay = m_Data;
    SetVerticesDirty();
    DrawLabels();
}

void RadarChart::DrawLabels() {
    engine::GameObject* proto = m_TextProto.Get();
    if (!proto) {
        engine::LogWarning("radar chart {}: no label template (a child named \"Text\")", GetGameObject().Name());
        return;
    }
    engine::Scene* scene = GetScene();
    for (int a = 0; a < static_cast<int>(m_Indicators.size()) && a < m_Sides; ++a) {
        float angle = 360.0f / static_cast<float>(m_Sides) * static_cast<float>(a) + m_Rotatioin;
        std::string name = "Text" + std::to_string(a);
        // Labels are looked up by name, so a second call updates the existing ones instead of
        // adding copies.
        engine::GameObject* label = GetGameObject().FindChild(name);
        if (!label) {
            if (!scene) return;
            label = &scene->Instantiate(*proto, &GetGameObject());
            label->SetName(name);
        }
        float width = 0;
        if (auto* text = label->GetComponent<engine::Label>()) {
            text->SetText(m_Indicators[static_cast<size_t>(a)].Text);
            width = text->PreferredWidth();
        }
        // At the default rotation of -90, Unit gives (0, -1) for axis 0 and the minus turns it to
        // +y. Size 100 and a text 20 wide put the label 60 from the centre.
        float d = -(m_Size + width) / 2;
        engine::Vec2 u = Unit(angle);
        label->GetTransform().SetLocalPosition({u.x * d + center.x, u.y * d + center.y, 0});
    }
}

void RadarChart::UpdateDatas(std::vector<float> datas) {
    m_Data = datas;
    m_DataDisplay = std::move(datas);
    SetVerticesDirty();
}

void RadarChart::PlayAnimation() {
    if (m_DataDisplay.size() != m_Data.size())
        m_DataDisplay.assign(m_Data.size(), 0.0f);
    else
        std::fill(m_DataDisplay.begin(), m_DataDisplay.end(), 0.0f);
    m_PlayAnimation = true;
    m_PlayAnimationTimestamp = Now();
}

void RadarChart::Update() {
    UpdateSize();
    m_Thickness = std::clamp(m_Thickness, 0.0f, std::max(0.0f, m_Size / 2));
    if (!m_PlayAnimation) return;
    // A value of 0.8 with a 0.25 s frame grows by 0.2; the cap keeps one long frame from adding
    // more than the whole value.
    float step = std::min(FrameTime(), 1.0f);
    for (size_t i = 0; i < m_DataDisplay.size() && i < m_Data.size(); ++i) m_DataDisplay[i] += m_Data[i] * step;
    // With the flag off DrawData reads m_Data, so the summed steps need not land exactly on the
    // target.
    if (Now() - m_PlayAnimationTimestamp > 1) m_PlayAnimation = false;
    SetVerticesDirty();
}

void RadarChart::OnPopulateMesh(engine::UIMeshBuilder& mesh) const {
    mesh.Clear();
    if (m_DrawRadarBg) DrawBackground(mesh, CenterFor(m_Size));
    DrawData(mesh, center);
}

void RadarChart::DrawBackground(engine::UIMeshBuilder& mesh, engine::Vec2 c) const {
    if (m_Sides < 1) return;
    // Rings run from largest to smallest, each painted over the last: size 100 gives 100, 80, 60,
    // 40, 20.
    for (int r = 0; r < 5; ++r) {
        float s = m_Size * (1 - static_cast<float>(r) / 5);
        float q = -s / 2;
        engine::Color band = r % 2 == 0 ? m_Color0 : m_Color1;
        engine::Vec2 prevP = c, prevQ = c;
        // The extra step returns to the first axis and closes the ring; the fill and border quads
        // of step 0 have no area.
        for (int j = 0; j <= m_Sides; ++j) {
            engine::Vec2 u = Unit(360.0f / static_cast<float>(m_Sides) * static_cast<float>(j) + m_Rotatioin);
            engine::Vec2 p = c + u * q;
            engine::Vec2 qq = c + u * (q + m_Thickness);
            AddQuad(mesh, prevP, p, c, c, band);
            AddQuad(mesh, prevP, p, qq, prevQ, m_BorderColor);
            // Spokes wait for the last ring so no later ring covers them; m_Size / s stretches the
            // radius back to full: 10 * 100 / 20 = 50.
            if (r == 4 && s != 0) {
                engine::Vec2 d = (p - c) * (m_Size / s);
                engine::Vec2 n = Normal(d) * (m_Thickness / 2);
                AddQuad(mesh, c - n, c + d - n, c + d + n, c + n, m_BorderColor);
            }
            prevP = p;
            prevQ = qq;
        }
    }
}

void RadarChart::DrawData(engine::UIMeshBuilder& mesh, engine::Vec2 c) const {
    if (m_Sides + 1 < 1 || m_Sides == 0) return;
    engine::Vec2 prev = c;
    for (int i = 0; i <= m_Sides; ++i) {
        float angle = 360.0f / static_cast<float>(m_Sides) * static_cast<float>(i) + m_Rotatioin;
        // The closing step i == m_Sides wraps to value 0.
        size_t k = static_cast<size_t>(i % m_Sides);
        const std::vector<float>& values = m_PlayAnimation ? m_DataDisplay : m_Data;
        float v = k < values.size() ? values[k] : 0.0f;
        engine::Vec2 e = c + Unit(angle) * (-m_Size / 2 * v);
        AddQuad(mesh, prev, e, c, c, m_InnerColor);
        engine::Vec2 n = Normal(e - prev);
        AddQuad(mesh, prev, e, e - n * m_Thickness, prev - n * m_Thickness, m_BorderColor);
        if (k < m_Apexes.size())
            if (engine::GameObject* apex = m_Apexes[k].Get()) apex->GetTransform().SetLocalPosition({e.x, e.y, 0});
        prev = e;
    }
}

void RadarChart::RemapReferences(const engine::CloneContext& context) {
    ChartBase::RemapReferences(context);
    for (auto& a : m_Apexes) a = context.Remap(a);
    m_TextProto = context.Remap(m_TextProto);
}

}  // namespace game
