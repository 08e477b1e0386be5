/*
 * Builds the first scene and runs two independent coroutines from its start-up component. Awake
 * launches the initialisation, which checks the configuration, registers the game's parts, and
 * then runs the steps of a GameInitSteps object one after another up to the login procedure. Start
 * launches the splash loop, which advances once per frame and finally sets a flag in CommonLogic.
 * Neither coroutine is awaited by its caller, so GameInit catches its own exceptions, logs them
 * and puts the text on screen.
 */
#include "game/boot/GameStart.h"

#include "engine/render/RenderSystem.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"
#include "game/core/DayChangeLogic.h"
#include "game/core/GameCamera.h"
#include "game/core/GameConfig.h"
#include "game/boot/GameInitSteps.h"
#include "game/boot/GameRegister.h"
#include "game/session/CommonLogic.h"

namespace game {

namespace {

constexpr int TARGET_FRAME_RATE = 60;

// The registered instance is looked up on every call and wins over the built-in one, which is
// created only when a call first finds none registered.
GameInitSteps& Steps() {
    if (auto* registered = GameInitSteps::Instance()) return *registered;
    static DefaultGameInitSteps builtIn;
    return builtIn;
}

// Draws the splash once per frame until it has finished; one that has already finished
// draws nothing.
engine::Task<void> PlaySplashToEnd(engine::Application& application, engine::CancelToken lifetime) {
    application.BeginSplash();
    while (!application.IsSplashFinished()) {
        application.DrawSplash();
        // Without this wait the loop would spin inside a single frame and the splash could not
        // advance.
        co_await engine::NextFrame(lifetime);
    }
}

void SetBackground(const engine::Ref<engine::Camera>& camera, engine::Color colour) {
    // The reference is resolved at each use because the sequence holds it across several awaits,
    // during which the camera may have been destroyed; the colour change is then skipped.
    if (engine::Camera* live = camera.Get()) live->backgroundColor = colour;
}

}  // namespace

namespace {
// The renderer's text atlases: its glyphs are drawn while the program runs.
class RendererFontAtlases final : public DynamicFont {
public:
    void ClearDynamicData() override {
        if (engine::Engine* host = engine::Engine::Current())
            if (auto* render = host->Find<engine::RenderSystem>()) render->ResetFontAtlases();
    }
};
}  // namespace

GameStart& GameStart::BuildFirstScene(engine::Scene& scene) {
    auto& back = scene.CreateObject("BackCamera");
    back.GetTransform().SetLocalPosition({0, 0, -100});
    auto& backCamera = back.AddComponent<engine::Camera>();
    backCamera.depth = -1;

    auto& world = scene.CreateObject("MainCamera");
    world.GetTransform().SetLocalPosition({0, 0, -10});
    auto& mainCamera = world.AddComponent<engine::Camera>();
    mainCamera.MakeMain();
    world.AddComponent<GameCamera>();

    // Its fields are set before it wakes, as a scene file would have them.
    auto& object = scene.CreateObject("GameStart");
    object.SetActive(false);
    auto& start = object.AddComponent<GameStart>();
    start.backCamera = &backCamera;
    start.mainCamera = &mainCamera;
    start.clearFontList.push_back(std::make_shared<RendererFontAtlases>());
    // Activation runs Awake, which reads the three fields set above; a field assigned after this
    // line would come too late for GameInit.
    object.SetActive(true);
    return start;
}

void GameStart::Awake() {
    // The configuration comes first because RunInit begins by asking it about the version address,
    // and the camera is handed over before GameInit because the error screen looks it up there.
    GameConfig::Init();
    GameCamera::mainCamera = mainCamera;
    GameInit().Forget();
}

void GameStart::Start() { SplashRoutine(LifetimeToken()).Forget(); }

engine::Task<void> GameStart::GameInit() {
    // The sequence outlives nothing of this component: it takes its inputs now, so that it
    // runs on whatever happens to the start-up object.
    std::exception_ptr failure;
    try {
        co_await RunInit(backCamera, clearFontList);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    engine::LogException(failure, "start-up");
    // Showing the error can itself throw; that second exception is logged too, since nobody awaits
    // this task to receive it.
    try {
        ShowStartupError(engine::DescribeException(failure));
    } catch (...) {
        engine::LogException(std::current_exception(), "showing the start-up error");
    }
}

// Static, with parameters taken by value: the coroutine frame owns its copies, so nothing here
// reaches back into the component after a suspension.
engine::Task<void> GameStart::RunInit(engine::Ref<engine::Camera> backCamera,
                                      std::vector<std::shared_ptr<DynamicFont>> fonts) {
    // A build that could never fetch its version file stops here, saying which setting is
    // wrong, rather than at every login with a network error.
    if (const std::string problem = GameConfig::VersionAddressProblem(); !problem.empty())
        throw std::runtime_error(problem);
    SetBackground(backCamera, engine::Color::White());
    for (const auto& font : fonts)
        if (font) font->ClearDynamicData();
    GameRegister::RegisterAll();
    // This reference is used across all the awaits below, so a registered steps object must stay
    // alive until the login procedure has been started.
    GameInitSteps& steps = Steps();
    steps.InitNetManager();
    co_await steps.LoadTipTable();
    co_await steps.LoadTextTable();
    co_await steps.LoadPolicies();
    DayChangeLogic::Instance().Init();
    co_await steps.InitUIRoot();
    co_await steps.PreloadLoginWindow();
    // Reached only when every earlier step succeeded; after a failure before this point the back
    // camera keeps its white, and ShowStartupError blackens the main camera instead.
    SetBackground(backCamera, engine::Color::Black());
    steps.InitSdk();
    steps.StartLoginProcedure();
}

void GameStart::ShowStartupError(const std::string& description) {
    engine::Engine* host = engine::Engine::Current();
    if (!host) return;
    auto& scene = engine::Scene::Of(*host);
    auto& screen = scene.CreateObject(ERROR_SCREEN_NAME);
    scene.KeepAcrossLoads(screen);
    if (engine::Camera* camera = GameCamera::mainCamera.Get()) {
        const engine::Vec3 eye = camera->GetTransform().Position();
        // Takes the camera's x and y but a depth of 0: with the camera at (0, 0, -10), as
        // BuildFirstScene places it, the text stands at (0, 0, 0), ten units in front. Without a
        // camera the text is still created, at the object's initial position.
        screen.GetTransform().SetPosition({eye.x, eye.y, 0});
        camera->backgroundColor = engine::Color::Black();
    }
    auto& text = screen.AddComponent<engine::TextMesh>();
    text.text = "游戏初始化失败，请重新启动游戏。\n" + description;
    text.color = engine::Color::White();
}

engine::Task<void> GameStart::SplashRoutine(engine::CancelToken lifetime) {
    auto& application = engine::Application::Of(engine::Engine::Get());
    application.SetTargetFrameRate(TARGET_FRAME_RATE);
    application.SetSleepTimeout(engine::Application::kNeverSleep);
    co_await PlaySplashToEnd(application, lifetime);
    // Set after the splash loop has ended, whether or not the initialisation has finished or
    // failed by then.
    CommonLogic::Instance().doneSplashScreen = true;
}

void SplashScreenStarter::Start() { Play(LifetimeToken()).Forget(); }

engine::Task<void> SplashScreenStarter::Play(engine::CancelToken lifetime) {
    co_await PlaySplashToEnd(engine::Application::Of(engine::Engine::Get()), lifetime);
}

}  // namespace game
