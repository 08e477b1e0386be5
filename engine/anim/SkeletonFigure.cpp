#include "engine/anim/SkeletonFigure.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SkeletonFigure::SkeletonFigure(const SkeletonFigure& other) : loop(other.loop), timeScale(other.timeScale) {
    // Runs before the state is used below: it builds this figure's own state from the shared data,
    // so whenever the other figure has a state, this one does too.
    SetSkeletonData(other.data);
    if (other.state) {
        state->SetColor(other.state->Color());
        auto name = other.AnimationName();
        if (!name.empty()) state->SetAnimation(0, name, loop);
    }
}

void SkeletonFigure::SetSkeletonData(std::shared_ptr<const SkeletonData> value) {
    data = std::move(value);
    state = data ? std::make_unique<AnimationState>(data) : nullptr;
    standIn.reset();
    // Real data leaves the picture null, as does a missing engine or catalogue.
    if (data && data->IsPlaceholder())
        if (Engine* engine = Engine::Current())
            if (auto* catalogue = engine->Find<AssetCatalogue>()) standIn = catalogue->StandInFor(data->Name());
}

std::string SkeletonFigure::AnimationName() const {
    if (!state) return {};
    auto entry = state->GetCurrent(0);
    return entry ? entry->AnimationName() : std::string();
}

void SkeletonFigure::SetAnimationName(std::string_view name) {
    if (!state) {
        LogWarning("skeleton on {} has no data; cannot play \"{}\"", FigureName(), name);
        return;
    }
    if (name.empty()) {
        state->ClearTrack(0);
        return;
    }
    if (AnimationName() == name) return;
    state->SetAnimation(0, name, loop);
}

void SkeletonFigure::SetColor(const SkeletonColor& color) {
    if (state) state->SetColor(color);
}

void SkeletonFigure::SetAlpha(float alpha) {
    if (state) state->SetAlpha(alpha);
}

void SkeletonFigure::Advance(float deltaSeconds) {
    if (state) state->Update(deltaSeconds * timeScale);
}

}  // namespace engine
