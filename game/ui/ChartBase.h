#pragma once
// ChartBase: an interface graphic that builds its own mesh of coloured quads (the charts). Its
// whole rectangle takes pointer hits.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/MeshGraphic.h"

namespace game {

class ChartBase : public engine::MeshGraphic {
public:
    // The corners of every chart quad, in the order its points are given.
    static constexpr std::array<engine::Vec2, 4> kQuadUvs{engine::Vec2{0, 1}, engine::Vec2{1, 1}, engine::Vec2{1, 0},
                                                          engine::Vec2{0, 0}};

    static std::array<engine::UIVertex, 4> SetVbo(const std::array<engine::Vec2, 4>& vertices,
                                                  const std::array<engine::Vec2, 4>& uvs, engine::Color color);
    static std::vector<engine::UIVertex> SetVboV(const std::vector<engine::Vec2>& vertices,
                                                 const std::vector<engine::Vec2>& uvs, engine::Color color);

protected:
    // One quad with the chart's texture coordinates.
    static void AddQuad(engine::UIMeshBuilder& mesh, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d,
                        engine::Color color) {
        mesh.AddQuad(SetVbo({a, b, c, d}, kQuadUvs, color));
    }
    // Seconds of scaled time since the engine started.
    static float Now();
    static float FrameTime();
};

}  // namespace game
