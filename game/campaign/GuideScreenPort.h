#pragma once
// What the tutorial's highlights ask of screens built beside the campaign: the battle setup,
// the hero list, the assist list and the home base. The composition root registers the
// implementation at start-up; until then Get() answers with NullGuideScreenPort, which points
// at nothing. Main thread only.

#include <cstdint>

#include "game/core/Service.h"
#include "game/ui/IUIView.h"

namespace game {

class NullGuideScreenPort;

class GuideScreenPort : public Service<GuideScreenPort> {
public:
    using Null = NullGuideScreenPort;
    virtual ~GuideScreenPort() = default;

    // The highlight rectangle a step asks for (by the step's type and first param); empty when
    // that screen is not open.
    virtual UIRect GuideStepRect(int32_t type, int32_t param0) = 0;
};

// No such screens: an empty rectangle.
class NullGuideScreenPort : public GuideScreenPort {
public:
    UIRect GuideStepRect(int32_t, int32_t) override { return {}; }
};

}  // namespace game
