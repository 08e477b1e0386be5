/*
 * Moves a cloud left by speed times frame time and wraps it from minX to maxX, keeping its height.
 */
#include "game/homebase/Cloud.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace game {

void Cloud::Start() {
    auto& random = engine::Random::Global();
    const float x = random.Range(minX, maxX);
    const float y = random.Range(minY, maxY);
    speed = random.Range(minSpeed, maxSpeed);
    GetTransform().SetLocalPosition({x, y, 0});
}

void Cloud::Update() {
    const engine::Engine* engine = engine::Engine::Current();
    // Without a running engine the step is 0, so the cloud stays where it is.
    const float dt = engine ? engine->DeltaTime() : 0;
    auto& transform = GetTransform();
    const engine::Vec3 p = transform.LocalPosition();
    float x = p.x - speed * dt;
    // The position restarts exactly at maxX, so any overshoot past minX is dropped.
    if (x <= minX) {
        x = maxX;
        speed = engine::Random::Global().Range(minSpeed, maxSpeed);
    }
    transform.SetLocalPosition({x, p.y, 0});
}

}  // namespace game
