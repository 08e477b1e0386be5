// Clip files: the reader must refuse or accept any text without crashing, an accepted file
// keeps every event within its clip, and playing every clip, looping and not, ends.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogPrinting(false);
    std::string error;
    auto skeleton =
        engine::SkeletonData::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    if (!skeleton) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& clip : skeleton->Clips()) {
        for (const auto& event : clip.EventsByTime()) {
            if (event.timeUs < 0 || event.timeUs > clip.DurationUs()) std::abort();
        }
    }
    engine::AnimationState state(skeleton);
    int track = 0;
    for (const auto& clip : skeleton->Clips()) {
        state.SetAnimation(track % 4, clip.Name(), track % 2 == 0);
        state.AddAnimation(track % 4, clip.Name(), true, 0.1f);
        ++track;
    }
    for (int i = 0; i < 20; ++i) state.Update(i % 5 == 0 ? 30.0f : 0.05f);
    return 0;
}
