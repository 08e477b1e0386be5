#pragma once
// RadarChart: values over N axes as a polygon (0 at the centre, 1 on the outer ring) on a
// background of five alternating bands with border lines and spokes, with a label beside each
// axis. PlayAnimation grows the values in from the centre over one second. Drags that start on
// it stay with it (a scroll view behind it does not move).

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/ui/ChartBase.h"

namespace game {

struct RadarChartIndicator {
    std::string Text;
    float MaxValue = 0;
};

class RadarChart : public ChartBase,
                   public engine::IPointerDownHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    bool m_DrawRadarBg = true;
    float m_Thickness = 5;
    int m_Sides = 3;
    float m_Rotatioin = -90;
    float m_baseRotation = 0;
    float m_Size = 0;
    engine::Color m_Color0{1, 1, 1, 1};
    engine::Color m_Color1{0.9f, 0.9f, 0.9f, 1};
    engine::Color m_BorderColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color m_InnerColor{0.2f, 0.6f, 1, 0.6f};
    std::vector<RadarChartIndicator> m_Indicators;
    std::vector<float> m_Data;
    std::vector<engine::Ref<engine::GameObject>> m_Apexes;
    engine::Ref<engine::GameObject> m_TextProto;
    bool m_PlayAnimation = false;
    float m_PlayAnimationTimestamp = 0;
    std::vector<float> m_DataDisplay;
    engine::Vec2 center;

    void UpdateDatas(std::vector<float> datas);
    void PlayAnimation();
    void DrawLabels();

    void OnPointerDown(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
    void Update() override;
    void OnPopulateMesh(engine::UIMeshBuilder& mesh) const override;

private:
    void UpdateSize();
    engine::Vec2 CenterFor(float size) const;
    void DrawBackground(engine::UIMeshBuilder& mesh, engine::Vec2 c) const;
    void DrawData(engine::UIMeshBuilder& mesh, engine::Vec2 c) const;
};

}  // namespace game
