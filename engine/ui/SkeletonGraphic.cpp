#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::string SkeletonGraphic::FigureName() const { return GetGameObject().Name(); }

void SkeletonGraphic::Update() {
    SetColor({color.r, color.g, color.b, color.a});
    if (Engine* engine = Engine::Current()) Advance(engine->DeltaTime());
}

}  // namespace engine
