#pragma once
// The steps the showcase's windows, scenes and window states are reached by, shared between
// them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Task.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/Showcase.h"

namespace gallery {

inline game::GameplayLogic& Battle() { return game::GameplayLogic::Instance(); }
inline game::UIManager& Windows() { return game::UIManager::Instance(); }

// Steps `pump` until `done` holds; false when it did not within the bound.
bool PumpUntil(const FramePump& pump, const std::function<bool()>& done, int frames = 3000);

// Back to the main screen's home state with no scene of a battle or the home base open.
void LeaveScenes(const FramePump& pump);

// The team setup of a battle of `type` over the battlefield, as the mode's start button opens it.
engine::Task<void> Prepare(int32_t type, int32_t param);

// Takes the steps to a window and completes once it is open, or once the way there failed.
using Staging = std::function<engine::Task<void>()>;

// The windows reached by a player's steps (a battle's, the home base's, a story's ...), each
// with the steps to it.
const std::map<std::string, Staging>& Stagings();

}  // namespace gallery
