#pragma once
// The program's entry point: the start-up component of the first scene. When it wakes it
// hands the main camera to the game camera and starts the initialisation sequence without
// waiting for it; when it first runs it fixes the frame rate and the sleep setting and plays
// the engine's splash screen to its end, then marks the splash as done. The two meet only
// through that flag.
//
// The initialisation runs once per process. An exception in any of its steps ends it there:
// it is logged and shown on the start-up error screen, so the player never faces a dead
// screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

namespace game {

// A font whose glyphs are generated while the program runs.
class DynamicFont {
public:
    virtual ~DynamicFont() = default;
    // Drops the generated glyph and atlas data, keeping the atlas texture at its size.
    virtual void ClearDynamicData() = 0;
};

class GameStart : public engine::Component {
public:
    // Set in the scene: a camera behind everything (white while the sequence runs, black
    // from the SDK's initialisation on), the world camera, and the fonts whose generated
    // glyphs are cleared at the start.
    engine::Ref<engine::Camera> backCamera;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<std::shared_ptr<DynamicFont>> clearFontList;

    // The initialisation sequence. It never fails: what goes wrong is logged and shown.
    engine::Task<void> GameInit();

    // The first scene: a back camera, the main world camera (fitted to the screen) and the
    // start-up object, which wakes, and so starts the program, before this returns.
    static GameStart& BuildFirstScene(engine::Scene& scene);

    // The name of the object the start-up error screen is shown on.
    static constexpr const char* ERROR_SCREEN_NAME = "StartupError";

protected:
    void Awake() override;
    void Start() override;

private:
    static engine::Task<void> RunInit(engine::Ref<engine::Camera> backCamera,
                                      std::vector<std::shared_ptr<DynamicFont>> fonts);
    static engine::Task<void> SplashRoutine(engine::CancelToken lifetime);
    static void ShowStartupError(const std::string& description);
};

// Plays the splash screen to its end, and nothing else: it sets no flag and changes no
// setting.
class SplashScreenStarter : public engine::Component {
protected:
    void Start() override;

private:
    static engine::Task<void> Play(engine::CancelToken lifetime);
};

}  // namespace game
