#pragma once
// The asset kinds the catalogue serves out of the box. Assets are immutable once loaded and
// shared (std::shared_ptr<const T>); holders keep them alive after a release.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/StandIn.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A picture. Its native size is in pixels; the world size is pixels / pixelsPerUnit.
struct Sprite {
    std::string address;
    std::string name;  // file name without folder and extension
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100;
    bool placeholder = false;
    Color placeholderColour;  // what a placeholder without a stand-in is drawn with
    std::shared_ptr<const std::string> data;  // the file's bytes (null for a placeholder)
    // What a placeholder is drawn as: made once per address, from what the address names.
    std::shared_ptr<const StandInArt> standIn;

    Vec2 NativeSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

struct TextAsset {
    std::string address;
    std::string text;  // the file's bytes, UTF-8 as stored (a byte-order mark is kept)
};

struct AudioClip {
    std::string address;
    std::string name;
    int64_t lengthMs = 0;  // 0 when the format does not tell
    bool placeholder = false;  // a silent clip
    std::shared_ptr<const std::string> data;
};

// An object template: a detached tree that is only ever copied (Instantiate).
struct ObjectTemplate {
    std::string address;
    std::unique_ptr<GameObject> root;
    const GameObject& Root() const { return *root; }
};

}  // namespace engine
