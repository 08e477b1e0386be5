#pragma once
// The steps of the initialisation sequence that belong to the subsystems above the core: the
// network manager, the early tables, the policy texts, the window root, the login window, the
// publisher's SDK and the login procedure. GameInit calls them in its fixed order.
//
// The build's own steps are DefaultGameInitSteps; a host or a test may register others
// through the locator. A step whose subsystem is not part of the build logs that it was
// passed over and completes.

#include <string_view>

#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace game {

// Logs that a start-up step of a subsystem missing from the build was passed over.
void LogPassedOver(std::string_view step);

class GameInitSteps : public Service<GameInitSteps> {
public:
    virtual ~GameInitSteps() = default;
    // Creates the socket client and adds the 30-second heartbeat timer.
    virtual void InitNetManager() = 0;
    virtual engine::Task<void> LoadTipTable() = 0;
    virtual engine::Task<void> LoadTextTable() = 0;
    // The privacy-policy and user-agreement texts.
    virtual engine::Task<void> LoadPolicies() = 0;
    // The window root and the top layer.
    virtual engine::Task<void> InitUIRoot() = 0;
    virtual engine::Task<void> PreloadLoginWindow() = 0;
    // Creates the publisher SDK bridge and initialises it.
    virtual void InitSdk() = 0;
    // Starts the transition into the login procedure and returns at once.
    virtual void StartLoginProcedure() = 0;
};

class DefaultGameInitSteps : public GameInitSteps {
public:
    void InitNetManager() override;
    engine::Task<void> LoadTipTable() override;
    engine::Task<void> LoadTextTable() override;
    engine::Task<void> LoadPolicies() override;
    engine::Task<void> InitUIRoot() override;
    engine::Task<void> PreloadLoginWindow() override;
    void InitSdk() override;
    void StartLoginProcedure() override;
};

}  // namespace game
