#pragma once
// What the session's join and the main screen ask of the home base, which is built on them:
// its scene's template (the join preloads it and the templates of its buildings), the map
// step of the join, and the way into its scene. The composition root registers the
// implementation with the home-base scene; until then Get() answers with NullHomeBasePort: no
// home base in the build, so nothing to preload or open. Main thread only.

#include <string>

#include "engine/core/Task.h"
#include "game/core/LoadManager.h"
#include "game/core/Service.h"

namespace game {

class NullHomeBasePort;

class HomeBasePort : public Service<HomeBasePort> {
public:
    using Null = NullHomeBasePort;
    virtual ~HomeBasePort() = default;

    // The template address of the home-base scene component; empty without a home base.
    virtual std::string SceneTemplateAddress() = 0;
    // The home-base map step (reads the map file into the home-base logic).
    virtual void AddMapLoader(LoaderList& loaders) = 0;
    // Opens the home-base scene.
    virtual engine::Task<void> OpenScene() = 0;
};

// No home base: no scene, no step, and opening it is over at once.
class NullHomeBasePort : public HomeBasePort {
public:
    std::string SceneTemplateAddress() override { return {}; }
    void AddMapLoader(LoaderList&) override {}
    engine::Task<void> OpenScene() override { return engine::CompletedTask(); }
};

}  // namespace game
