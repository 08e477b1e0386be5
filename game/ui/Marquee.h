#pragma once
// Marquee: scrolls a label that is wider than its frame: it waits `startPause` seconds, moves
// at `speed` units per second until its end shows, waits `endPause` seconds there, and starts
// over. A text that fits never moves; a new text starts the cycle again. Times are the device
// clock's.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class Marquee : public engine::Component {
public:
    engine::Ref<engine::Label> text;
    float speed = 100;
    float startPause = 1;
    float endPause = 1;
    float textLength = 0;
    float showLength = 0;
    std::string lastText;
    engine::Vec2 pos;
    int64_t startTime = 0;

    void RemapReferences(const engine::CloneContext& context) override { text = context.Remap(text); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Layout();
};

}  // namespace game
