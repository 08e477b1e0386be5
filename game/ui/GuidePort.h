#pragma once
// What the windows ask of the tutorial director, which is built on the window layer: the
// campaign's tutorial registers the implementation with its guide data. Until then Get()
// answers with NullGuidePort: no guide runs or can start, and a signal to it does nothing.
// Main thread only.

#include <cstdint>
#include <string>

#include "game/core/Service.h"

namespace game {

class NullGuidePort;

class GuidePort : public Service<GuidePort> {
public:
    using Null = NullGuidePort;
    virtual ~GuidePort() = default;

    // Ends a tutorial wait for exactly this condition (and text).
    virtual void CheckNextStep(int32_t condition, const std::string& text) = 0;
    // Starts the first guide that can start; `closeWindows` first closes every window but the
    // main screen and the reward overlay.
    virtual void CheckGuide(bool closeWindows) = 0;
    // A guide can start now.
    virtual bool HasActivedGuide() = 0;
    // Starts the first story scene when the tutorial's first battle is still due; true when it
    // did (the main procedure then opens no main screen).
    virtual bool StartFirstStoryIfDue() = 0;
    // A guide runs now.
    virtual bool InGuide() = 0;
    // Ends the running guide as done, its mask taken away (a guided step that cannot happen).
    virtual void SkipGuide() = 0;
};

// No tutorial: nothing runs, nothing can start, and signals go nowhere.
class NullGuidePort : public GuidePort {
public:
    void CheckNextStep(int32_t, const std::string&) override {}
    void CheckGuide(bool) override {}
    bool HasActivedGuide() override { return false; }
    bool StartFirstStoryIfDue() override { return false; }
    bool InGuide() override { return false; }
    void SkipGuide() override {}
};

}  // namespace game
