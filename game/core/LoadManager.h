#pragma once
// The loading pipeline: runs a list of loader steps one after another, stops at the first
// step that fails, and reports progress weighted by the steps' costs. A caller maps one load
// onto part of the bar with LerpRange, so that two loads in a row fill one bar.

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/BaseLoader.h"
#include "game/core/FEvent.h"
#include "game/core/Singleton.h"

namespace game {

using LoaderList = std::vector<std::shared_ptr<BaseLoader>>;

class LoadManager : public Singleton<LoadManager> {
public:
    // Fired after each successful step with the overall progress, between lerpMin and lerpMax.
    FEvent<float> OnProgress;
    // Fired when every step of a non-empty list has succeeded.
    FEvent<> OnComplete;
    float lerpMin = 0.0f;
    float lerpMax = 1.0f;
    // True while a load runs. One flag for all loads: callers never overlap them.
    bool Loading = false;

    // Runs the steps in list order. True when every step succeeded (or the list is empty),
    // false at the first step that returned false (the rest do not run). A step that throws
    // ends the load and the exception reaches the caller. Loading is false again however the
    // load ends. The list is owned by the load while it runs.
    engine::Task<bool> Load(LoaderList loaders);

    // Stays as set until the next call; a load never resets it. Read at every progress value.
    void LerpRange(float min, float max) {
        lerpMin = min;
        lerpMax = max;
    }

private:
    engine::Task<bool> RunSteps(const LoaderList& loaders);
};

}  // namespace game
