#include "engine/anim/SkeletonAnimation.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other), loop(other.loop), timeScale(other.timeScale) {
    SetSkeletonData(other.data);
    if (other.state) {
        state->SetColor(other.state->Color());
        auto name = other.AnimationName();
        if (!name.empty()) SetAnimationName(name);
    }
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> value) {
    data = std::move(value);
    state = data ? std::make_unique<AnimationState>(data) : nullptr;
}

std::string SkeletonAnimation::AnimationName() const {
    if (!state) return {};
    auto entry = state->GetCurrent(0);
    return entry ? entry->AnimationName() : std::string();
}

void SkeletonAnimation::SetAnimationName(std::string_view name) {
    if (!state) {
        LogWarning("skeleton on {} has no data; cannot play \"{}\"", GetGameObject().Name(), name);
        return;
    }
    if (name.empty()) {
        state->ClearTrack(0);
        return;
    }
    if (AnimationName() == name) return;
    state->SetAnimation(0, name, loop);
}

void SkeletonAnimation::SetColor(const SkeletonColor& color) {
    if (state) state->SetColor(color);
}

void SkeletonAnimation::SetAlpha(float alpha) {
    if (state) state->SetAlpha(alpha);
}

void SkeletonAnimation::Update() {
    if (!state) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    state->Update(engine->DeltaTime() * timeScale);
}

SimpleAnimation::SimpleAnimation(const SimpleAnimation& other) : Component(other) {
    for (const auto& name : other.clips.ClipNames()) {
        if (const auto* clip = other.clips.FindClip(name)) {
            clips.AddClip(*clip);
            clips.SetSpeed(name, other.clips.Speed(name));
        }
    }
}

void SimpleAnimation::Update() {
    if (Engine* engine = Engine::Current()) clips.Update(engine->DeltaTime());
}

void RegisterSkeletonAssets(AssetCatalogue& catalogue) {
    catalogue.RegisterKind<SkeletonData>(
        "skeleton",
        [](const std::string& address, std::string bytes, std::vector<AssetNeed>&) {
            std::string error;
            auto data = SkeletonData::Parse(bytes, address, &error);
            if (!data) throw AssetLoadError("skeleton " + address + ": " + error);
            return data;
        },
        [](const std::string& address) { return SkeletonData::Placeholder(address); });
}

void RegisterAnimComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<SkeletonAnimation>("SkeletonAnimation", [](SkeletonAnimation& s, const Json& j, TemplateReader&) {
        s.loop = j.value("loop", true);
        s.timeScale = j.value("timeScale", 1.0f);
    });
    r.Register<SimpleAnimation>("SimpleAnimation", [](SimpleAnimation& s, const Json& j, TemplateReader&) {
        if (auto clips = j.find("clips"); clips != j.end() && clips->is_array()) {
            for (const auto& c : *clips) {
                if (!c.is_object()) continue;
                s.Clips().AddClip({c.value("name", std::string()), c.value("duration", 0.0f)});
            }
        }
    });
}

}  // namespace engine
