// The board model: cell points, the opening board's layout, which picture each element's
// beads show (the heroes in battle, the defaults, the invalid pictures), the front skill's
// board change, lesson boards, and the bead images following the deaths of heroes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/battle/BattleRecords.h"
#include "game/core/Paths.h"
#include "game/ui/CompositeStateHolder.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace battletest;
using game::Bead;
using game::Gameplay;
using testing::ElementsAre;

namespace {

class BoardModelTest : public BattleTest {
protected:
    // The picture address a bead shows ("" for none).
    static std::string Picture(const Bead* bead) {
        if (!bead || !bead->image || !bead->image->sprite) return "";
        return bead->image->sprite->address;
    }
    static std::string BeadPicture(const std::string& name) { return std::string(game::Paths::BEAD_ROOT) + name; }

    // A challenge battle started from `board` with the given friends, its opening drop played.
    // Null (and the test failed) when it does not start.
    [[nodiscard]] Gameplay* Start(const BeadList& board, std::vector<Proto::BattleObjData> friends) {
        Proto::CmdStartGameplayChallengeRspMsg rsp;
        *rsp.mutable_beads() = board;
        *rsp.mutable_battlefield() = Field(std::move(friends), {Monster(100, 0)});
        return StartBattle(game::ConstGameplay::BATTLE_TYPE_CHALLENGE, &Gameplay::StartUpChallenge, rsp);
    }
};

const std::vector<std::string> kBoard = {"612345", "123456", "234561", "345612", "456123"};

TEST(BoardPoints, CellCentresAndRowsAboveTheBoard) {
    const auto a = Gameplay::BeadPosToBoardPos(0, 0, -1);
    EXPECT_FLOAT_EQ(a.x, -5.175f);
    EXPECT_FLOAT_EQ(a.y, -4.14f);
    EXPECT_EQ(a.z, -1);
    const auto b = Gameplay::BeadPosToBoardPos(5, 4, -1);
    EXPECT_FLOAT_EQ(b.x, 5.175f);
    EXPECT_FLOAT_EQ(b.y, 4.14f);
    EXPECT_FLOAT_EQ(Gameplay::BeadPosToBoardPos(2, 6, -2).y, 8.28f);
    // A point falls into the square around each centre.
    EXPECT_EQ(Gameplay::CellOf({-5.175f, -4.14f, 0}), (game::BoardCell{0, 0}));
    EXPECT_EQ(Gameplay::CellOf({1.0f, 2.0f, 0}), (game::BoardCell{3, 3}));
    EXPECT_EQ(Gameplay::CellOf({-7.0f, 6.0f, 0}), (game::BoardCell{-1, 5}));
}

TEST_F(BoardModelTest, OpeningBoardFillsRowsFromTheBottomAndShowsNoStrengthenedMark) {
    auto* const sceneStarted = Start(Board({"612345", "123456", "234561", "345612", "4+56123"}), {Hero(1, 0, 1001, 1)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
    EXPECT_EQ(scene.BeadAt(0, 0)->id, 4);  // entry 0: bottom left
    EXPECT_EQ(scene.BeadAt(5, 0)->id, 3);  // entry 5: bottom right
    EXPECT_EQ(scene.BeadAt(5, 4)->id, 5);  // entry 29: top right
    EXPECT_FALSE(scene.BeadAt(0, 0)->strengthen);
    EXPECT_FALSE(scene.BeadAt(0, 0)->buffObj);
    // After the drop every bead rests on its cell's point.
    const auto p = scene.BeadAt(3, 2)->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, Gameplay::BeadPosToBoardPos(3, 2, -1).x);
    EXPECT_FLOAT_EQ(p.y, Gameplay::BeadPosToBoardPos(3, 2, -1).y);
    EXPECT_EQ(p.z, -1);
}

TEST_F(BoardModelTest, ElementsShowTheHeroesInBattleOrTheirDefaultsAndInvalidPictures) {
    // Water has two heroes of one quality: the higher level shows. Fire has none.
    auto low = Hero(1, 0, 1002, 2);
    auto high = Hero(2, 1, 1002, 2);
    low.set_level(5);
    high.set_level(9);
    auto* const sceneStarted = Start(Board(kBoard), {low, high, Hero(3, 2, 1004, 4)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    const auto fire = [&] { return Picture(scene.BeadAt(0, 3)); };  // a fire bead
    EXPECT_EQ(fire(), BeadPicture("Bead1021.png"));
    EXPECT_FALSE(scene.beadValid[1]);
    EXPECT_EQ(scene.beadImageId[2], 1002);
    EXPECT_TRUE(scene.beadValid[2]);
    EXPECT_EQ(Picture(scene.BeadAt(0, 4)), BeadPicture("Bead1000.png"));  // life: always hero 1000

    world->showValid = true;
    scene.UpdateBeadValid();
    EXPECT_EQ(fire(), BeadPicture("fire.png"));
    EXPECT_EQ(Picture(scene.BeadAt(0, 4)), BeadPicture("Bead1000.png"));  // life is never invalid
    world->showValid = false;
    scene.UpdateBeadValid();
    EXPECT_EQ(fire(), BeadPicture("Bead1021.png"));
}

TEST_F(BoardModelTest, ADeadHerosElementChoosesAgainOnlyWhenItsPictureHasNoOtherCharacter) {
    auto strong = Hero(1, 0, 1001, 1);
    auto twin = Hero(2, 1, 1001, 1);
    auto* const sceneStarted = Start(Board(kBoard), {strong, twin});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    auto* field = scene.battleField.Get();
    ASSERT_EQ(scene.beadImageId[1], 1001);

    field->RemoveCharacterOnDie(*field->GetCharacterById(1));
    EXPECT_EQ(scene.beadImageId[1], 1001);  // its twin still stands
    EXPECT_TRUE(scene.beadValid[1]);
    field->RemoveCharacterOnDie(*field->GetCharacterById(2));
    EXPECT_EQ(scene.beadImageId[1], 1021);
    EXPECT_FALSE(scene.beadValid[1]);
    EXPECT_EQ(Picture(scene.BeadAt(0, 3)), BeadPicture("Bead1021.png"));  // redrawn at once
}

TEST_F(BoardModelTest, AFrontSkillBoardReplacesOnlyTheCellsThatDiffer) {
    auto* const sceneStarted = Start(Board(kBoard), {Hero(1, 0, 1001, 1)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Bead* kept = scene.BeadAt(0, 0);
    Bead* changed = scene.BeadAt(2, 2);
    auto after = Board(kBoard);
    after[6 * 2 + 2].set_strengthen(true);  // the same element, now strengthened
    scene.ChangeBoard(after);

    EXPECT_EQ(scene.BeadAt(0, 0), kept);
    Bead* replacement = scene.BeadAt(2, 2);
    ASSERT_NE(replacement, changed);
    EXPECT_EQ(replacement->id, changed->id);
    EXPECT_TRUE(replacement->strengthen);
    EXPECT_TRUE(replacement->buffObj);
    // The old bead fades out over 0.5 s and goes back to its pool; the new one fades in.
    host.RunFrames(40);
    EXPECT_FALSE(changed->GetGameObject().ActiveSelf());
    EXPECT_TRUE(replacement->GetGameObject().ActiveSelf());
    EXPECT_THAT(Cells(scene), ElementsAre("612345", "123456", "234561", "345612", "456123"));
}

TEST_F(BoardModelTest, LessonBoardsLaySealsBlocksAndHeroesTopRowFirst) {
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(scene.StartUpFormLesson(2));
    // Lesson 2's third table row is the middle board row: 0 0 -1 -1 0 0.
    EXPECT_THAT(Cells(scene), ElementsAre("445511", "541541", "00..00", "154154", "415415"));
    EXPECT_EQ(scene.phase, game::GamePhase::Prepare);
    EXPECT_TRUE(scene.inStage);
    ASSERT_EQ(scene.blocks.size(), 2u);
    auto look = [](const engine::GameObject& block) { return block.GetComponent<game::CompositeStateHolder>()->CurrentState(); };
    EXPECT_EQ(look(*scene.blocks[0]), (2 + 2) % 2);
    EXPECT_EQ(look(*scene.blocks[1]), (3 + 2) % 2);
    EXPECT_EQ(Picture(scene.BeadAt(0, 2)), BeadPicture("seal.png"));
    // A cell keeps the hero its own table value names; the element keeps the last laid out.
    EXPECT_EQ(scene.beadImageId[4], 1004);
    EXPECT_TRUE(scene.beadValid[0]);
    EXPECT_EQ(scene.beadValid.count(6), 0u);
}

// A lesson's board is its group's first five rows of six cells: a sixth row and a seventh
// cell are ignored, while a group or a row that is shorter gives no board.
TEST_F(BoardModelTest, ALessonBoardIsTheFirstFiveRowsAndSixCellsOfItsGroup) {
    texts.Put("PropLessonBoard.txt",
              "id|board_0|board_1|board_2|board_3|board_4|board_5|board_6\r\n"
              "7|1001|1002|1003|1004|1005|1001|1002\r\n"
              "7|1002|1003|1004|1005|1001|1002|1003\r\n"
              "7|1003|1004|1005|1001|1002|1003|-1\r\n"
              "7|1004|1005|1001|1002|1003|1004|1005\r\n"
              "7|1005|1001|1002|1003|1004|1005|0\r\n"
              "7|0|0|-1|-1|0|0|0\r\n"
              "8|1001|1002|1003|1004|1005|1001|null\r\n"
              "8|1001|1002|1003|1004|1005|1001|null\r\n"
              "8|1001|1002|1003|1004|1005|1001|null\r\n"
              "8|1001|1002|1003|1004|1005|1001|null\r\n"
              "9|1001|1002|1003|1004|1005|1001|null\r\n"
              "9|1001|1002|1003|1004|1005|null|null\r\n"
              "9|1001|1002|1003|1004|1005|1001|null\r\n"
              "9|1001|1002|1003|1004|1005|1001|null\r\n"
              "9|1001|1002|1003|1004|1005|1001|null\r\n");
    auto load = game::PropLessonBoard::Load();
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    load.Result();

    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);

    ASSERT_NE(sceneStarted, nullptr);

    Gameplay& scene = *sceneStarted;
    ASSERT_TRUE(scene.StartUpFormLesson(7));
    EXPECT_THAT(Cells(scene), ElementsAre("123451", "234512", "345123", "451234", "512345"));
    EXPECT_TRUE(scene.blocks.empty());  // the sixth row's blocks and the seventh cells are not laid
    for (const int32_t shorter : {8, 9}) {
        SCOPED_TRACE(shorter);
        EXPECT_FALSE(scene.StartUpFormLesson(shorter));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no board of five rows of six"), 2);
}

TEST_F(BoardModelTest, ABoardOfOtherThanThirtyBeadsIsDroppedWhole) {
    auto* const sceneStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_CHALLENGE);
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    Proto::CmdStartGameplayChallengeRspMsg rsp;
    *rsp.mutable_beads() = Board(kBoard);
    rsp.mutable_beads()->RemoveLast();
    *rsp.mutable_battlefield() = Field({Hero(1, 0, 1001, 1)}, {Monster(100, 0)});
    EXPECT_FALSE(scene.StartUpChallenge(rsp));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a board of 29 beads"), 1);
    EXPECT_EQ(scene.BeadAt(0, 0), nullptr);
    EXPECT_FALSE(flow->battleWindowOpen);

    *rsp.mutable_beads() = Board(kBoard);
    rsp.mutable_battlefield()->mutable_friends(0)->set_pos(10);
    EXPECT_FALSE(scene.StartUpChallenge(rsp));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "at stand 10"), 1);
}

}  // namespace

namespace {

// The scene's layout follows the screen: a screen taller than 9:16 moves the top part up and the
// bottom part down, the top less when the screen is very tall; a resize refits the next frame.
TEST_F(BoardModelTest, TheLayoutFitsTheScreenAndRefitsAfterAResize) {
    auto* const sceneStarted = Start(Board(kBoard), {Hero(1, 0, 1001, 1)});
    ASSERT_NE(sceneStarted, nullptr);
    Gameplay& scene = *sceneStarted;
    struct Case {
        int w, h;
        float topY, bottomY;
    } cases[] = {
        {1242, 2208, 10.75f, -5.84f},         // exactly 9:16
        {1536, 2048, 10.75f, -5.84f},         // wider
        {1080, 2400, 12.79f, -8.60f},         // extra 5.52, a = 2760: the top 0.72 less
        {1080, 2160, 12.13f, -7.22f},         // extra 2.76, a = 2484: no correction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        host.Screen().SetSize(c.w, c.h);
        host.Step();
        EXPECT_NEAR(scene.top->GetTransform().LocalPosition().y, c.topY, 1e-4);
        EXPECT_NEAR(scene.bottom->GetTransform().LocalPosition().y, c.bottomY, 1e-4);
    }
}

}  // namespace
