#pragma once
// HalfPieChart: a semicircular band from the left end over the top to the right end, split
// into coloured slices by value (colours reused in turn), between an inner and an outer border
// band. It grows in over one second each time it wakes.

#include <string>
#include <vector>

#include "game/ui/ChartBase.h"

namespace game {

struct PieChartDataNode {
    std::string Text;
    float Value = 0;
};

class HalfPieChart : public ChartBase {
public:
    float thickness = 5;
    int segments = 360;
    engine::Color m_BorderColor{0.3f, 0.3f, 0.3f, 1};
    std::vector<PieChartDataNode> m_Data;
    std::vector<engine::Color> m_Colors;
    bool m_PlayAnimation = false;
    float m_PlayAnimationTimestamp = 0;
    float m_fillAmount = 1;

    void PlayAnimation();

protected:
    void Awake() override { PlayAnimation(); }
    void Update() override;
    void OnPopulateMesh(engine::UIMeshBuilder& mesh) const override;
};

}  // namespace game
