#pragma once
// The engine's services as the desktop programs (the client, the window gallery) attach them:
// the content folder, the preferences, and an SDL window or hidden surface with its input.

#include <memory>
#include <string>

namespace engine {
class Engine;
class SdlRenderer;
class SdlInputSource;
}  // namespace engine

// The sample content and the read-only data folder under `assets`, the preferences under
// `configDir` (empty: $ORLISK_CONFIG_DIR, else the user's config folder); frames go to the null
// renderer until a window takes over. A file under `assetsOverlay` (when given, laid out as
// `assets`) is read in place of the content's file of the same address.
void AttachDesktopServices(engine::Engine& engine, const std::string& assets, const std::string& configDir,
                           const std::string& assetsOverlay = {});

// The frame's work budget at `fps` frames a second: a quarter of the frame (4 ms at 60), so
// that with the frame's own phases (the interface's layout and draw lists among them) and the
// last step begun within the budget the main thread's work stays within half the frame; the
// rest is left to drawing and to the device.
double DesktopWorkBudgetMs(int fps);

// The SDL window (or hidden surface), its input and clipboard, attached to the engine.
struct DesktopWindow {
    std::shared_ptr<engine::SdlRenderer> renderer;
    std::shared_ptr<engine::SdlInputSource> input;

    // A size of 0 takes the backend's default; errors are printed.
    bool Open(engine::Engine& engine, bool visible, int width, int height);
    void FitScreen(engine::Engine& engine);
    void Close(engine::Engine& engine);
};
