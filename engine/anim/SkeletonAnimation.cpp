/*
 * Connects animation clips to scene objects and to the loading code. Each frame SkeletonAnimation
 * advances its state and writes the resulting pose to the sprite on the same object, while
 * SimpleAnimation only advances its clips. The registration functions supply the callbacks that
 * fill skeleton data and both components from JSON.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/anim/StandInPose.h"
#include "engine/core/Log.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

std::string SkeletonAnimation::FigureName() const { return GetGameObject().Name(); }

void SkeletonAnimation::Update() {
    // Comes before the pose is read, so the sprite shows this frame's time. With no current engine
    // no time passes, but the pose is still applied.
    if (Engine* engine = Engine::Current()) Advance(engine->DeltaTime());
    // The figure is drawn as the stand-in picture of the sprite beside it, moved by the clip.
    auto* sprite = GetGameObject().GetComponent<SpriteRenderer>();
    if (!sprite) return;
    // Fills an empty slot only; a picture that is already set stays.
    if (!sprite->sprite && StandInPicture()) sprite->sprite = StandInPicture();
    const StandInPose pose = PoseOf(State());
    const Vec2 size = sprite->DrawSize();
    const SkeletonColor tint = Color();
    sprite->pose.offset = pose.OffsetFor(size);
    sprite->pose.scale = pose.scale;
    // The engine:: prefix is needed because the Color() method hides the type of that name here.
    sprite->pose.tint = engine::Color(tint.r, tint.g, tint.b, tint.a) * pose.tint;
}

// Takes over the clips and their speeds, but not which clip is playing or how far it has got.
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
            // Parse reports a fault by null and a text; it is turned into an exception here.
            if (!data) throw AssetLoadError("skeleton " + address + ": " + error);
            return data;
        },
        [](const std::string& address) { return SkeletonData::Placeholder(address); });
}

void ReadSkeletonFigure(SkeletonFigure& figure, const Json& j, TemplateReader& reader) {
    // Set before the skeleton is asked for, because SetAnimationName starts the clip with the loop
    // flag as it stands.
    figure.loop = TemplateReader::Bool(j, "loop", true);
    figure.timeScale = TemplateReader::Float(j, "timeScale", 1.0f);
    std::string address = TemplateReader::String(j, "skeleton");
    if (address.empty()) return;
    std::string animation = TemplateReader::String(j, "animation");
    reader.NeedAsset<SkeletonData>(address, [&figure, animation](std::shared_ptr<const SkeletonData> data) {
        // The data goes first: it brings a fresh state with nothing playing, so a name set earlier
        // would be lost.
        figure.SetSkeletonData(std::move(data));
        if (!animation.empty()) figure.SetAnimationName(animation);
    });
}

void RegisterAnimComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<SkeletonAnimation>("SkeletonAnimation", [](SkeletonAnimation& s, const Json& j, TemplateReader& reader) {
        ReadSkeletonFigure(s, j, reader);
    });
    r.Register<SimpleAnimation>("SimpleAnimation", [](SimpleAnimation& s, const Json& j, TemplateReader&) {
        if (auto clips = j.find("clips"); clips != j.end() && clips->is_array()) {
            for (const auto& c : *clips) {
                // Entries that are not objects are skipped; an object lacking both keys becomes a
                // clip with an empty name and 0 seconds.
                if (!c.is_object()) continue;
                s.Clips().AddClip({c.value("name", std::string()), c.value("duration", 0.0f)});
            }
        }
    });
}

}  // namespace engine
