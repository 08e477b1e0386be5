// The drag: touches through the board's input component into swaps along a path of
// neighbouring cells (diagonals included), the cell collider, the move time (on the monotonic
// clock), presses in the wrong phase, lesson blocks, the tutorial's forced route, and the
// finger followed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/battle/GameControl.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/SpriteProgressBar.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace battletest;
using game::BoardCell;
using game::GamePhase;
using game::Gameplay;
using testing::ElementsAre;

namespace {

const std::vector<std::string> kBoard = {"612345", "123456", "234561", "345612", "456123"};

class BoardInputTest : public BattleTest {
protected:
    BoardInputTest() { Connect(); }

    // The battle of `type` started, its board waiting for the player; null (and the test
    // failed) when it is not.
    [[nodiscard]] Gameplay* Start(int32_t type = game::ConstGameplay::BATTLE_TYPE_CHALLENGE) {
        Gameplay* scene = OpenScene(type);
        if (!scene) return nullptr;
        if (type == game::ConstGameplay::BATTLE_TYPE_FORM_LESSON) {
            if (scene->StartUpFormLesson(2)) return scene;
            ADD_FAILURE() << "the lesson did not start";
            return nullptr;
        }
        const auto started = StartChallenge(*scene);
        if (started) return scene;
        ADD_FAILURE() << started.message();
        return nullptr;
    }
    // Whether `scene` took the challenge's start and its board waits for the player.
    [[nodiscard]] ::testing::AssertionResult StartChallenge(Gameplay& scene) {
        Proto::CmdStartGameplayChallengeRspMsg rsp;
        *rsp.mutable_beads() = Board(kBoard);
        *rsp.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
        return StartUp(scene, &Gameplay::StartUpChallenge, rsp);
    }
    static std::vector<BoardCell> Path(const Gameplay& scene) { return scene.movePath; }
};

TEST_F(BoardInputTest, APressAndReleaseInPlaceChangesNothing) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Touch(scene, 2, 2);
    ASSERT_TRUE(scene.dragBead);
    EXPECT_EQ(scene.startBead.Get(), scene.BeadAt(2, 2));
    MoveTo(scene, 2.3f, 2.2f);  // within the cell
    Lift();
    EXPECT_EQ(scene.phase, GamePhase::Prepare);
    EXPECT_FALSE(scene.dragBead);
    EXPECT_TRUE(scene.movePath.empty());
    EXPECT_EQ(scene.BeadAt(2, 2)->image->color.a, 1.0f);
    host.RunFrames(20);
    EXPECT_EQ(server.Count(game::CmdCode::GameTurnChallenge), 0);
}

TEST_F(BoardInputTest, EverySwapFollowsTheFingerOneNeighbourAtATimeAndIsRecorded) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    EXPECT_EQ(scene.phase, GamePhase::Move);
    MoveTo(scene, 2, 1);     // a diagonal step
    MoveTo(scene, 1, 0);     // back over a visited cell
    MoveTo(scene, 5, 0);     // a sweep far away moves one cell only, towards it
    MoveTo(scene, 5.0f, 4.0f);
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{1, 0}, BoardCell{2, 1}, BoardCell{1, 0}, BoardCell{2, 0}, BoardCell{3, 1}));
    // The dragged bead (4, bottom left) moved along; each bead it met stepped back one cell.
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345412", "566123"));
    EXPECT_EQ(scene.BeadAt(3, 1), scene.startBead.Get());
    EXPECT_EQ(scene.startGridX, 3);
    EXPECT_EQ(scene.startGridY, 1);
    host.RunFrames(15);  // the swap turns end with every bead on its cell's point
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const auto p = scene.BeadAt(x, y)->GetTransform().LocalPosition();
            const auto want = Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1);
            EXPECT_NEAR(p.x, want.x, 1e-4) << x << "," << y;
            EXPECT_NEAR(p.y, want.y, 1e-4) << x << "," << y;
        }
}

TEST_F(BoardInputTest, AFingerStillInsideTheCellColliderTakesNoStep) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Touch(scene, 2, 2);
    // 1.1 to the right lies in the next cell's square but still inside the collider.
    host.InputInjector().TouchMove(1, ScreenOf(scene, 2, 2, 1.1f, 0));
    host.Step();
    EXPECT_TRUE(scene.movePath.empty());
    host.InputInjector().TouchMove(1, ScreenOf(scene, 2, 2, 1.4f, 0));
    host.Step();
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{3, 2}));
}

TEST_F(BoardInputTest, TheMoveTimeEndsTheTurnWithTheFingerDown) {
    server.Expect(game::CmdCode::GameTurnChallenge).Reply(5, Proto::CmdGameTurnChallengeRspMsg());
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    host.Clock().AdvanceMs(5000);
    host.Step();
    ASSERT_TRUE(scene.timeBar);
    EXPECT_NEAR(scene.timeBar->bar->size.x, 12.0f * 0.5f, 0.05f);  // the bar drains with the move time
    EXPECT_EQ(scene.phase, GamePhase::Move);
    host.Clock().AdvanceMs(5000);
    host.Step();
    EXPECT_EQ(scene.phase, GamePhase::TurnEnd);
    EXPECT_FALSE(scene.dragBead);
    MoveTo(scene, 2, 0);  // ignored until the next turn
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{1, 0}));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(game::CmdCode::GameTurnChallenge) == 1; }));
    const auto sent = server.Received().back();
    Proto::CmdGameTurnReqMsg request;
    ASSERT_TRUE(request.ParseFromArray(sent.body.data(), static_cast<int>(sent.body.size())));
    EXPECT_TRUE(request.has_startpos());
    EXPECT_EQ(request.startpos().x(), 0);
    ASSERT_EQ(request.movepath_size(), 1);
    EXPECT_EQ(request.movepath(0).x(), 1);

    // The server refused the turn: the drag is undone and the board takes input again.
    ASSERT_TRUE(host.RunUntilIo([&] { return scene.phase == GamePhase::Prepare; }));
    Lift();
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
    EXPECT_EQ(scene.round, 2);
}

// The move time and the idle wait are durations: a device clock set forward or back by the
// player neither ends a move nor holds the hint back.
TEST_F(BoardInputTest, TheMoveTimeAndTheIdleHintIgnoreTheDeviceClock) {
    server.Expect(game::CmdCode::GameTurnChallenge).Reply(5, Proto::CmdGameTurnChallengeRspMsg());
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    const int64_t utc = host.Clock().UtcNowMs();
    scene.PrepareNextTurn();
    host.Clock().SetUtcMs(utc - 3600 * 1000);  // an hour back during the turn's idle wait
    ASSERT_TRUE(host.RunUntil([&] { return scene.showingHint; }, 40, 50)) << "the hint came after a second";
    scene.ClearHint();

    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    ASSERT_EQ(scene.phase, GamePhase::Move);
    host.Clock().SetUtcMs(utc + 3600 * 1000);  // an hour forward
    host.Step();
    EXPECT_EQ(scene.phase, GamePhase::Move) << "the move went on";
    host.Clock().SetUtcMs(utc - 24 * 3600 * 1000);  // a day back
    host.Clock().AdvanceMs(5000);
    host.Step();
    EXPECT_NEAR(scene.timeBar->bar->size.x, 12.0f * 0.5f, 0.05f);
    host.Clock().AdvanceMs(5000);
    host.Step();
    EXPECT_EQ(scene.phase, GamePhase::TurnEnd) << "ten seconds of play end the move";
    Lift();
}

TEST_F(BoardInputTest, WithoutATimeLimitTheMoveLastsUntilRelease) {
    auto* const sceneStarted = Start(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    host.Clock().AdvanceMs(20000);
    host.RunFrames(3);
    EXPECT_EQ(scene.phase, GamePhase::Move);
    EXPECT_NEAR(scene.timeBar->bar->size.x, 12.0f, 1e-4);
}

TEST_F(BoardInputTest, PressesOutsidePrepareAndStepsIntoBlocksAreRefused) {
    auto* const sceneStarted = Start(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    for (GamePhase phase : {GamePhase::Move, GamePhase::TurnEnd, GamePhase::Block}) {
        scene.phase = phase;
        Touch(scene, 0, 0);
        EXPECT_FALSE(scene.dragBead);
        Lift();
    }
    scene.phase = GamePhase::Prepare;
    Touch(scene, 1, 2);  // a sealed bead beside the blocks at (2, 2) and (3, 2)
    MoveTo(scene, 2, 2);
    MoveTo(scene, 3, 2);
    EXPECT_TRUE(scene.movePath.empty());
    MoveTo(scene, 2, 3);  // round them
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{2, 3}));
}

TEST_F(BoardInputTest, TheTutorialsForcedRouteBindsThePressAndEveryStep) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_GUIDE;
    scene.GuidePath("00,10,11");
    EXPECT_TRUE(scene.showingHint);
    EXPECT_EQ(scene.routeList.size(), 3u);

    Touch(scene, 1, 0);  // not the route's first cell
    EXPECT_FALSE(scene.dragBead);
    Lift();
    Touch(scene, 0, 0);
    MoveTo(scene, 0, 1);  // off the route
    EXPECT_TRUE(scene.movePath.empty());
    MoveTo(scene, 1, 0);
    MoveTo(scene, 1, 1);
    MoveTo(scene, 2, 1);  // past the route's last cell
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{1, 0}, BoardCell{1, 1}));
}

TEST_F(BoardInputTest, ATutorialBoardTakesNoDragUntilItsHandShowsOne) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_GUIDE;
    ASSERT_FALSE(scene.guideRoute.has_value());
    Drag(scene, {0, 0}, {{1, 0}, {1, 1}});
    host.RunFrames(10);
    EXPECT_EQ(server.Count(game::CmdCode::GameTurnGuide), 0);
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
    EXPECT_EQ(scene.phase, GamePhase::Prepare);
    // Once it points at a drag, that drag is taken.
    scene.GuidePath("00,10");
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{1, 0}));
}

TEST_F(BoardInputTest, AGuidedBattleThatNoTutorialRunsTakesThePlayersOwnDrags) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_GUIDE;
    world->inGuide = false;
    Drag(scene, {0, 0}, {{1, 0}, {1, 1}});
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(game::CmdCode::GameTurnGuide) == 1; }));
}

TEST_F(BoardInputTest, ATutorialDragReleasedBeforeTheRoutesEndIsPutBackAndSendsNothing) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_GUIDE;
    scene.GuidePath("00,10,11,21");
    Drag(scene, {0, 0}, {{1, 0}, {1, 1}});
    host.RunFrames(10);
    EXPECT_EQ(scene.phase, GamePhase::Prepare);
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
    EXPECT_EQ(scene.round, 2);
    EXPECT_EQ(server.Count(game::CmdCode::GameTurnGuide), 0);
    EXPECT_TRUE(scene.guideRoute.has_value());
    // The next press must start on the route's first cell again.
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{1, 0}));
}

TEST_F(BoardInputTest, AResetSceneStartsTheNextBattleAsANewOneWould) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    flow->battleType = game::ConstGameplay::BATTLE_TYPE_GUIDE;
    scene.GuidePath("00,10,11");
    Touch(scene, 0, 0);
    MoveTo(scene, 1, 0);  // a drag along the tutorial's route, its drawing shown
    scene.Reset();
    EXPECT_FALSE(scene.inStage);
    EXPECT_FALSE(scene.dragBead);
    EXPECT_FALSE(scene.guideRoute.has_value());
    EXPECT_FALSE(scene.showingHint);
    EXPECT_TRUE(scene.routeList.empty());
    EXPECT_EQ(scene.BeadAt(0, 0), nullptr);
    Lift();  // the finger of the old battle lifts: nothing is sent
    host.RunFrames(5);

    flow->battleType = game::ConstGameplay::BATTLE_TYPE_CHALLENGE;
    ASSERT_TRUE(StartChallenge(scene));
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
    Drag(scene, {0, 1}, {{0, 2}});  // off the old route: no route binds it any more
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{0, 2}));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(game::CmdCode::GameTurnChallenge) == 1; }));
    EXPECT_EQ(server.Count(game::CmdCode::GameTurnGuide), 0);
}

TEST_F(BoardInputTest, TheFingerThatPressedIsFollowed) {
    auto* const sceneStarted = Start();
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    host.InputInjector().TouchDown(7, ScreenOf(scene, 0, 0));
    host.Step();
    host.InputInjector().TouchDown(8, ScreenOf(scene, 4, 4));
    host.Step();
    host.InputInjector().TouchMove(8, ScreenOf(scene, 5, 4));
    host.Step();
    EXPECT_TRUE(scene.movePath.empty());
    host.InputInjector().TouchMove(7, ScreenOf(scene, 0, 1));
    host.Step();
    EXPECT_THAT(Path(scene), ElementsAre(BoardCell{0, 1}));
}

}  // namespace
