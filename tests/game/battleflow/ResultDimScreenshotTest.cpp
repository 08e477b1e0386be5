// The result windows through the SDL backend with no display, at the phone, long-phone and
// tablet shapes: each one's dim reaches every edge of the screen, and a battle scene that
// does not fill the screen (black where it ends) shows through no band.

#include <cmath>
#include <vector>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleFlowRegister.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/ConstGameplay.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/social/SocialRegister.h"
#include "game/ui/UIManager.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/RecordingPorts.h"
#include "tests/support/SdlScreen.h"

using namespace game;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

struct Shape {
    const char* name;
    int width, height;
    friend void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }
};

class ResultDimScreenshotTest : public herotest::HeroTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        std::string error;
        screen = testsupport::SdlScreen::Attach(host, GetParam().width, GetParam().height, &error);
        ASSERT_TRUE(screen) << error;
        camera = &host.Scene().CreateObject("MainCamera").AddComponent<engine::Camera>();
        camera->MakeMain();
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        BattleFlowNeighboursPort::Register(std::make_shared<testsupport::RecordingBattleFlowNeighboursPort>());
        RegisterPlayerWidgetComponents();
        RegisterBattleFlowComponents();
        SocialRegister::RegisterComponents();
        auto root = UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return root.IsCompleted(); }, 30));
        ASSERT_TRUE(LoadRoster(0, herotest::Roster({herotest::HeroData(11, 1001, 3)},
                                                   {herotest::TeamData(1, {11}, {{0, 11}})}, 1)));
    }
    void TearDown() override { screen.reset(); }
    // What is drawn now, read back.
    std::unique_ptr<Picture> Shot() { return std::make_unique<Picture>(screen->Shot()); }
    // The screen's edges, away from any content of the window: its corners and the middle of
    // its top and bottom rows.
    static std::vector<std::pair<int, int>> EdgePoints(const Picture& p) {
        const int w = p.Width(), h = p.Height();
        return {{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}, {w / 2, 1}, {w / 2, h - 2}, {1, h / 2}, {w - 2, h / 2}};
    }

    std::unique_ptr<testsupport::SdlScreen> screen;
    engine::Camera* camera = nullptr;
};

TEST_P(ResultDimScreenshotTest, EveryResultWindowsDimReachesEveryEdge) {
    auto& logic = GameplayLogic::Instance();
    struct Window {
        const char* name;
        int32_t type;
        void (GameplayLogic::*show)(int32_t);
    } windows[] = {
        {"UIBattleEnd", ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT, &GameplayLogic::ShowBattleEnd},
        {"UIBattleEndChallenge", ConstGameplay::BATTLE_TYPE_CHALLENGE, &GameplayLogic::ShowBattleEndChallenge},
        {"UIBattleEndDungeon", ConstGameplay::BATTLE_TYPE_DUNGEON, &GameplayLogic::ShowBattleEndDungeon},
        {"UIBattleEndLesson", ConstGameplay::BATTLE_TYPE_FORM_LESSON, &GameplayLogic::ShowBattleEndLesson},
        {"UIBattleEndTrial", ConstGameplay::BATTLE_TYPE_TRIAL, &GameplayLogic::ShowBattleEndTrial},
    };
    // Behind: a bright scene (as white as a scene gets) and none at all (the clear colour).
    const engine::Color bright{1, 1, 1, 1}, none{0, 0, 0, 1};
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        logic.battleType = window.type;
        logic.battleParam = 2;
        (logic.*window.show)(1);
        ASSERT_TRUE(host.RunUntil([&] { return UIManager::Instance().IsLoaded(window.name); }, 30));
        camera->backgroundColor = bright;
        host.Step();
        auto overBright = Shot();
        camera->backgroundColor = none;
        host.Step();
        auto overNone = Shot();
        ASSERT_TRUE(overBright->Ok() && overNone->Ok());
        for (const auto& [x, y] : EdgePoints(*overBright)) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            const Rgb lit = overBright->At(x, y), dark = overNone->At(x, y);
            // Dimmed there: the white scene does not show through.
            EXPECT_LT(lit.r + lit.g + lit.b, 3 * 60) << "no dim at this edge";
            // And a scene ending there reads as no band: at most a twentieth of what lies behind
            // shows through, a few levels of a real (darker) scene.
            EXPECT_LE(std::abs(lit.r - dark.r) + std::abs(lit.g - dark.g) + std::abs(lit.b - dark.b), 3 * 13);
        }
        UIManager::Instance().CloseAllUI();
        ASSERT_TRUE(host.RunUntil([&] { return !UIManager::Instance().IsLoaded(window.name); }, 30));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultDimScreenshotTest,
                         testing::Values(Shape{"Phone", 207, 368}, Shape{"LongPhone", 207, 449}, Shape{"Tablet", 276, 368}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
