/*
 * Checks how Game swaps its one current component for another and how GameCamera fits an
 * orthographic camera to the screen. The fixture registers small components under template paths,
 * and its Open helper drives the asynchronous open on a headless host until the task has ended.
 * The tests then look at what Game holds, at its child objects and at the raycaster on the main
 * camera. Child counts are read after a host step, when replaced objects are expected to be gone.
 * The fit cases use no Game; they resize the screen and step once.
 */
#include <memory>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/WorldRaycaster.h"
#include "tests/support/HeadlessHost.h"

using game::Game;
using game::GameCamera;

namespace {

// Whether a component was current when the next one woke (the new one is built first).
bool previousWasAlive = false;

class Board : public game::GameComponent {
protected:
    // Runs while the open is still under way, so the answer is stored in a flag the test can read
    // afterwards.
    void Awake() override { previousWasAlive = static_cast<bool>(Game::Instance().obj); }
};
class Home : public game::GameComponent {
public:
    bool IsEventSystemEnabled() const override { return true; }
};
// Registered under the empty template, so its path resolves and its prefab loads, but the
// component is not found on it.
class Unplaced : public game::GameComponent {};

constexpr const char* BOARD = "Assets/Prefabs/Test/Board.prefab";
constexpr const char* HOME = "Assets/Prefabs/Test/Home.prefab";
constexpr const char* EMPTY = "Assets/Prefabs/Test/Empty.prefab";

template <class T>
std::unique_ptr<engine::GameObject> TemplateWith(const char* name) {
    auto root = engine::GameObject::CreateDetached(name);
    root->AddComponent<T>();
    // A position other than zero shows whether the template's placement survives being parented
    // under Game.
    root->GetTransform().SetLocalPosition({1, 2, 0});
    return root;
}

class GameTest : public testing::Test {
protected:
    GameTest() {
        host.Assets().RegisterTemplate(BOARD, [] { return TemplateWith<Board>("Board"); });
        host.Assets().RegisterTemplate(HOME, [] { return TemplateWith<Home>("Home"); });
        host.Assets().RegisterTemplate(EMPTY, [] { return engine::GameObject::CreateDetached("Empty"); });
        auto& cameraObject = host.Scene().CreateObject("MainCamera");
        GameCamera::mainCamera = &cameraObject.AddComponent<engine::Camera>();
        game.Register<Board>(BOARD);
        game.Register<Home>(HOME);
        game.Register<Unplaced>(EMPTY);
        previousWasAlive = false;
    }
    // Runs an Open to its end and rethrows what it failed with.
    template <class T>
    void Open() {
        auto task = game.Open<T>();
        // A fatal assertion here leaves only this helper, so callers that need the open to succeed
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 10));
        task.Result();
    }
    bool WorldHits() {
        // A camera without a raycaster counts as switched off, just like a disabled one.
        auto* raycaster = GameCamera::mainCamera->GetComponent<game::WorldRaycaster>();
        return raycaster && raycaster->IsEnabled();
    }

    // Declared before game, so the host exists when Game::Instance() is first read.
    testsupport::HeadlessHost host;
    Game& game = Game::Instance();
};

TEST_F(GameTest, OpeningReplacesTheCurrentComponentAndSwitchesWorldHitsForIt) {
    game.Close();  // nothing open: nothing happens
    EXPECT_FALSE(game.obj);

    ASSERT_NO_FATAL_FAILURE(Open<Home>());
    Home* home = game.Get<Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetGameObject().Parent(), &game.GetGameObject());
    EXPECT_EQ(home->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_TRUE(WorldHits());

    ASSERT_NO_FATAL_FAILURE(Open<Board>());
    EXPECT_TRUE(previousWasAlive);
    EXPECT_EQ(game.Get<Home>(), nullptr);
    EXPECT_NE(game.Get<Board>(), nullptr);
    EXPECT_FALSE(WorldHits());
    host.Step();
    EXPECT_EQ(game.GetGameObject().ChildCount(), 1u);  // the home base is gone

    // The same type again: a fresh copy.
    Board* first = game.Get<Board>();
    ASSERT_NO_FATAL_FAILURE(Open<Board>());
    // The old pointer is only compared, never dereferenced, as its object has been replaced.
    EXPECT_NE(game.Get<Board>(), first);

    game.Close();
    EXPECT_EQ(game.Get<Board>(), nullptr);
    host.Step();
    EXPECT_EQ(game.GetGameObject().ChildCount(), 0u);
}

TEST_F(GameTest, AFailedOpenKeepsTheCurrentComponent) {
    ASSERT_NO_FATAL_FAILURE(Open<Home>());
    Home* home = game.Get<Home>();

    class NeverRegistered : public game::GameComponent {};
    EXPECT_THROW(Open<NeverRegistered>(), std::logic_error);
    EXPECT_THROW(game.GetPrefabPath<NeverRegistered>(), std::logic_error);
    EXPECT_THROW(Open<Unplaced>(), std::logic_error);  // its template carries no such component

    // Registering the type again replaces the fixture's path, so this open gets as far as loading
    // and fails there.
    game.Register<Board>("Assets/Prefabs/Test/Missing.prefab");
    EXPECT_ANY_THROW(Open<Board>());

    EXPECT_EQ(game.Get<Home>(), home);
    EXPECT_TRUE(WorldHits());
    // After the step, one child means that the failed opens left nothing of their own under Game.
    host.Step();
    EXPECT_EQ(game.GetGameObject().ChildCount(), 1u);
}

struct FitCase {
    int width, height;
    float orthographicSize;
    friend std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.width << "x" << c.height; }
};

class CameraFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(CameraFitTest, TheDesignAreaIsAlwaysFullyVisible) {
    testsupport::HeadlessHost host;
    // The size is set before GameCamera is added, so the first fit already gives 11.04.
    host.Screen().SetSize(1242, 2208);
    auto& object = host.Scene().CreateObject("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    object.AddComponent<GameCamera>();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 11.04f);

    host.Screen().SetSize(GetParam().width, GetParam().height);
    host.Step();  // refits on the size change
    EXPECT_FLOAT_EQ(camera.orthographicSize, GetParam().orthographicSize);
}

// Up to a height/width ratio of 2208/1242 = 1.778 the size stays 11.04. Taller screens scale it to
// keep the width visible: 2400/1080 = 2.222, which is 1.25 times as tall, giving 11.04 * 1.25 =
// 13.8.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         testing::Values(FitCase{1080, 1920, 11.04f}, FitCase{1080, 2400, 13.8f},
                                         FitCase{1536, 2048, 11.04f}, FitCase{720, 1280, 11.04f}));

}  // namespace
