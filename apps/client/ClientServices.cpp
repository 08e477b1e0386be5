/*
 * Prepares an engine to run without a window: component types first, then the screen at its design
 * size, the content folder as asset provider, a null renderer, and last the preferences and
 * application settings. The same folder serves as the content and as the application's data
 * folder.
 */
#include "apps/client/ClientServices.h"

#include <cstdlib>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace client {

void AttachServices(engine::Engine& engine, const std::string& assetsDir, const std::filesystem::path& configDir) {
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::Scene::Of(engine);
    engine::Screen::Of(engine).SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& assets = engine::AssetCatalogue::Of(engine);
    assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(assetsDir));
    engine::RegisterSkeletonAssets(assets);
    engine::RenderSystem::Of(engine).SetBackend(std::make_shared<engine::NullRenderer>());
    engine::Input::Of(engine);
    engine::UISystem::Of(engine);
    engine::SoundManager::Of(engine);
    // The caller's folder wins, then a non-empty environment variable; otherwise the path goes on
    // empty and ConfigFolder picks the place.
    std::filesystem::path config = configDir;
    if (config.empty())
        if (const char* env = std::getenv("ORLISK_CONFIG_DIR"); env && *env) config = env;
    engine::Preferences::Attach(engine, engine::Preferences::ConfigFolder("orlisk", config) / "prefs.json");
    auto& application = engine::Application::Of(engine);
    application.SetDataFolderPath(assetsDir);
    application.SetSplashDuration(0);  // the desktop has no splash
}

// 500 is half of a second's 1000 ms: 30 frames a second give about 16.7 ms. A rate of 0 or less
// counts as 60.
double WorkBudgetMs(int fps) { return 500.0 / (fps > 0 ? fps : 60); }

}  // namespace client
