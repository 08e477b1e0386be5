/*
 * Packs chart corners into interface vertices and reads the engine's clock for charts that change
 * over time.
 */
#include "game/ui/ChartBase.h"

#include "engine/core/Engine.h"

namespace game {

std::array<engine::UIVertex, 4> ChartBase::SetVbo(const std::array<engine::Vec2, 4>& vertices,
                                                  const std::array<engine::Vec2, 4>& uvs, engine::Color color) {
    std::array<engine::UIVertex, 4> out;
    for (size_t k = 0; k < 4; ++k) out[k] = {vertices[k], color, uvs[k]};
    return out;
}

// The vertex count decides the length: a vertex without a matching uv gets a default one, and
// surplus uvs are ignored.
std::vector<engine::UIVertex> ChartBase::SetVboV(const std::vector<engine::Vec2>& vertices,
                                                 const std::vector<engine::Vec2>& uvs, engine::Color color) {
    std::vector<engine::UIVertex> out;
    out.reserve(vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) out.push_back({vertices[k], color, k < uvs.size() ? uvs[k] : engine::Vec2{}});
    return out;
}

// Divides in double before narrowing, so 2,500,000 microseconds become 2.5 seconds; without a
// running engine the time is 0.
float ChartBase::Now() {
    engine::Engine* e = engine::Engine::Current();
    return e ? static_cast<float>(e->ScaledTimeUs() / 1e6) : 0;
}

float ChartBase::FrameTime() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->DeltaTime() : 0;
}

}  // namespace game
