/*
 * Animates the fill and builds the chart's mesh. PlayAnimation restarts the fill at zero, Update
 * advances it and marks the vertices dirty, and OnPopulateMesh turns the current fill into a
 * number of angular steps, each adding a slice quad and two border quads joined to the previous
 * step's points.
 */
#include "game/ui/HalfPieChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"

namespace game {

void HalfPieChart::PlayAnimation() {
    m_PlayAnimation = true;
    m_PlayAnimationTimestamp = Now();
    m_fillAmount = 0;
    SetVerticesDirty();
}

void HalfPieChart::Update() {
    engine::RectTransform* r = Rect();
    float width = r ? r->Size().x : 0;
    thickness = std::clamp(thickness, 0.0f, std::max(0.0f, width / 2));
    if (!m_PlayAnimation) return;
    m_fillAmount += std::min(FrameTime(), 1.0f);
    // The clock ends the animation, not the summed frame times, so the fill is then set to exactly
    // 1.
    if (Now() - m_PlayAnimationTimestamp > 1) {
        m_PlayAnimation = false;
        m_fillAmount = 1;
    }
    SetVerticesDirty();
}

void HalfPieChart::OnPopulateMesh(engine::UIMeshBuilder& mesh) const {
    mesh.Clear();
    // Nothing to draw without slices or colours, or with no angular steps.
    if (m_Data.empty() || m_Colors.empty() || segments < 1) return;
    engine::RectTransform* rect = Rect();
    float pivotX = rect ? rect->Pivot().x : 0.5f;
    float width = rect ? rect->Size().x : 0;
    const float t = thickness, radius = pivotX * width;
    const int n = segments;
    float total = 0;
    for (const auto& d : m_Data) total += d.Value;
    // n segments need n + 1 points: with 360 segments a fill of 0.5 gives 180 steps, and 1 gives
    // 361, which reaches the right end.
    int count = static_cast<int>(std::clamp(m_fillAmount, 0.0f, 1.0f) * static_cast<float>(n + 1));
    if (count < 1) return;
    size_t j = 0;
    float limit = m_Data[0].Value;
    engine::Color colour = m_Colors[0];
    engine::Vec2 prevO, prevI, prevC, prevK;
    for (int i = 0; i < count; ++i) {
        float angle = -180.0f / static_cast<float>(n) * static_cast<float>(i);
        float rad = angle * std::numbers::pi_v<float> / 180;
        engine::Vec2 u{std::cos(rad), std::sin(rad)};
        // At most one slice change per step; a zero total keeps the first slice.
        if (total > 0 && limit / total * static_cast<float>(n) < static_cast<float>(i) && j + 1 < m_Data.size()) {
            ++j;
            colour = m_Colors[j % m_Colors.size()];
            // limit is a running sum: for values 1 and 3 over 360 segments the colour changes at
            // step 91.
            limit += m_Data[j].Value;
        }
        // With radius 100 and thickness 5 these points lie 100, 95, 55 and 60 from the centre.
        engine::Vec2 o = u * -radius, in = u * (t - radius), c = u * (t - 0.6f * radius), k = u * (-0.6f * radius);
        AddQuad(mesh, prevO, o, c, prevC, colour);
        AddQuad(mesh, prevO, o, in, prevI, m_BorderColor);
        AddQuad(mesh, prevK, k, c, prevC, m_BorderColor);
        prevO = o;
        prevI = in;
        prevC = c;
        prevK = k;
    }
}

}  // namespace game
