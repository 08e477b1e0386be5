/*
 * Connects an engine to the desktop in two stages. AttachDesktopServices comes first and leaves a
 * null renderer in place, which is enough for a run without a window. DesktopWindow::Open then
 * swaps in the SDL renderer, input, clipboard and text measurer, and Close takes them out again.
 * The window and the engine refer to the same renderer and input objects, so Close has to clear
 * both sides.
 */
#include "apps/client/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/UISystem.h"

// 240 is a little under a quarter of a second's 1000 ms, which makes 60 frames a second come to
// exactly 4 ms; 30 give 8 ms. A rate of 0 or less counts as 60.
double DesktopWorkBudgetMs(int fps) { return 240.0 / (fps > 0 ? fps : 60); }

void AttachDesktopServices(engine::Engine& engine, const std::string& assetsDir, const std::string& configDirGiven,
                           const std::string& assetsOverlay) {
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::Scene::Of(engine);
    engine::Screen::Of(engine).SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& assets = engine::AssetCatalogue::Of(engine);
    // The catalogue takes the first provider that has an address.
    if (!assetsOverlay.empty()) assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(assetsOverlay));
    // Added after the overlay, so the content folder answers only for addresses the overlay lacks;
    // the other order would hide the overlay's files.
    assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(assetsDir));
    engine::RegisterSkeletonAssets(assets);
    engine::RenderSystem::Of(engine).SetBackend(std::make_shared<engine::NullRenderer>());
    engine::Input::Of(engine);
    engine::UISystem::Of(engine);
    engine::SoundManager::Of(engine);
    std::filesystem::path configDir = configDirGiven;
    if (configDir.empty())
        if (const char* env = std::getenv("ORLISK_CONFIG_DIR"); env && *env) configDir = env;
    engine::Preferences::Attach(engine, engine::Preferences::ConfigFolder("orlisk", configDir) / "prefs.json");
    auto& application = engine::Application::Of(engine);
    // The data folder is the content folder itself; the overlay takes part in the catalogue's
    // look-ups alone.
    application.SetDataFolderPath(assetsDir);
    application.SetSplashDuration(0);  // the desktop has no splash
}

bool DesktopWindow::Open(engine::Engine& engine, bool visible, int width, int height) {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more (the renderer's pictures: a text's, a megabyte for a large
    // glyph) are mapped on their own and given back when freed. Left to glibc, the threshold
    // rises to the largest block freed so far, and such pictures then stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    engine::SdlRendererOptions sdl;
    sdl.visible = visible;
    // Both sides must be given: a width without a height leaves the backend's default for both.
    if (width > 0 && height > 0) {
        sdl.width = width;
        sdl.height = height;
    }
    std::string error;
    renderer = engine::SdlRenderer::Create(sdl, &error);
    // Nothing has been attached to the engine yet, so a failure leaves its earlier backend in
    // place, and a later Close finds no renderer and does nothing.
    if (!renderer) {
        std::fprintf(stderr, "client: %s\n", error.c_str());
        return false;
    }
    input = std::make_shared<engine::SdlInputSource>();
    auto& in = engine::Input::Of(engine);
    in.SetSource(input);
    in.SetClipboard(std::make_shared<engine::SdlClipboard>());
    engine::SetTextMeasurer(renderer->Measurer());
    engine::RenderSystem::Of(engine).SetBackend(renderer);
    // The surface may not have the size asked for, so the screen takes the renderer's actual
    // output size.
    FitScreen(engine);
    return true;
}

// Needs an open window, as `renderer` is used unchecked. The frame loop calls it again after each
// reported resize.
void DesktopWindow::FitScreen(engine::Engine& engine) {
    auto [w, h] = renderer->OutputSize();
    engine::Screen::Of(engine).SetSize(w, h);
}

void DesktopWindow::Close(engine::Engine& engine) {
    // Makes Close harmless when Open was not called or failed, and on a second call.
    if (!renderer) return;
    // The engine lets go of the renderer, its measurer, the input and the clipboard before the
    // window drops its own references, so the engine is not left using them afterwards.
    engine::RenderSystem::Of(engine).SetBackend(nullptr);
    engine::SetTextMeasurer(nullptr);
    auto& in = engine::Input::Of(engine);
    in.SetSource(nullptr);
    in.SetClipboard(nullptr);
    input.reset();
    renderer.reset();
}
