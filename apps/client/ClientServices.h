#pragma once
// The engine services of the desktop client, shared by the client host and the start-up
// benchmark: the sample content and the read-only data folder under one folder, the null
// renderer until a window backend takes over, input, interface, sound and preferences.

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace client {

// `configDir` empty: $ORLISK_CONFIG_DIR, else the user's config folder.
void AttachServices(engine::Engine& engine, const std::string& assets, const std::filesystem::path& configDir);

// The frame's work budget at `fps` frames a second: half the frame (about 8 ms at 60), the
// rest left to drawing and to the device.
double WorkBudgetMs(int fps);

}  // namespace client
