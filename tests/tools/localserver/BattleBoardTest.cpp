// The sandbox's board: it clears by the rule the client's hint search uses, its cascades are
// what the client's replay makes of them and end without a line, and it takes only drags a
// player can make.

#include <random>

#include <gtest/gtest.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "game/battle/SimpleBoard.h"
#include "tests/support/BoardModel.h"
#include "tools/localserver/rules/BattleBoard.h"
#include "tools/localserver/rules/BattleTurn.h"

namespace {

using namespace localserver::battle;

// Holds the sandbox's board rules against two other implementations: SimpleBoard counts the groups
// of a board, and BoardModel replays drags and cascades. Seeded, AnyBoard and RandomRoute make
// repeatable input, while Simple, ModelOf and ModelRoute turn a Board or Route into what the other
// side takes. Seeded keeps its engine behind a shared pointer, so copies of one Draw continue a
// single sequence instead of repeating it; both bounds of a draw are included.
Draw Seeded(uint64_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(*engine); };
}

// Any elements, lines or not.
Board AnyBoard(const Draw& draw) {
    Board board;
    for (Bead& bead : board.cells) bead.element = static_cast<int32_t>(draw(1, kLife));
    return board;
}

// The two boards index differently: SimpleBoard by row and then column, Board by a cell of x and
// y.
game::SimpleBoard Simple(const Board& board) {
    game::SimpleBoard simple;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) simple.board[y][x] = board.At({x, y}).element;
    return simple;
}

nlohmann::json Json(const google::protobuf::Message& message) {
    std::string text;
    EXPECT_TRUE(google::protobuf::util::MessageToJsonString(message, &text).ok());
    return nlohmann::json::parse(text);
}

// Goes by way of the wire message and its JSON, so the model reads the beads in the form a reply
// carries them. The start message serves as a container for them.
testsupport::BoardModel ModelOf(const Board& board) {
    Proto::CmdStartGameplayChallengeRspMsg start;
    board.ToWire(start.mutable_beads());
    std::string fault;
    auto model = testsupport::BoardModel::FromBeads(Json(start)["beads"], &fault);
    EXPECT_EQ(fault, "");
    return model;
}

// The model wants the start as the first cell of the walk, so a route of n steps becomes n + 1
// cells.
std::vector<testsupport::Cell> ModelRoute(const Route& route) {
    std::vector<testsupport::Cell> cells{{route.start.x, route.start.y}};
    for (const Cell& c : route.path) cells.push_back({c.x, c.y});
    return cells;
}

// A random walk of `steps` moves to neighbouring cells, diagonals included.
Route RandomRoute(const Draw& draw, int steps) {
    Route route;
    route.start = {static_cast<int32_t>(draw(0, kWidth - 1)), static_cast<int32_t>(draw(0, kHeight - 1))};
    Cell at = route.start;
    while (static_cast<int>(route.path.size()) < steps) {
        const Cell next{at.x + static_cast<int32_t>(draw(-1, 1)), at.y + static_cast<int32_t>(draw(-1, 1))};
        // A draw of (0, 0) stands still and one at the edge may leave the board. Both are drawn
        // again without counting, so the route has exactly the steps asked for.
        if (next == at || !Board::OnBoard(next.x, next.y)) continue;
        route.path.push_back(next);
        at = next;
    }
    return route;
}

TEST(BattleBoardTest, TheBoardClearsWhatTheHintSearchCountsOnEveryBoard) {
    const Draw draw = Seeded(11);
    for (int n = 0; n < 3000; ++n) {
        const Board board = AnyBoard(draw);
        const auto groups = Groups(board);
        // Sums cells over the groups, so a cell that lay in two groups would count twice and break
        // the match with the hint search.
        int matched = 0;
        for (const auto& group : groups) matched += static_cast<int>(group.size());
        const auto evaluation = Simple(board).Evaluate({0, 0});
        ASSERT_EQ(matched, evaluation.matched) << "board " << n;
        ASSERT_EQ(static_cast<int32_t>(groups.size()), evaluation.combo) << "board " << n;
        ASSERT_EQ(HasLine(board), evaluation.matched > 0);
    }
}

TEST(BattleBoardTest, AGroupIsOneElementsJoinedLinesInTheOrderTheClientShowsThem) {
    // Rows from the top: an L of fire joined at its corner (one group), a line of water apart.
    Board board;
    // The strings run from the top row down while y counts from the bottom, so y = 0 reads the
    // last string, 124563.
    const char* rows[] = {"345612", "456123", "111234", "156222", "124563"};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) board.At({x, y}).element = rows[kHeight - 1 - y][x] - '0';
    const auto groups = Groups(board);
    ASSERT_EQ(groups.size(), 2u);
    // The column (0, 0) to (0, 2) and the row (0, 2) to (2, 2) share their corner: 3 + 3 - 1 = 5
    // cells.
    EXPECT_EQ(groups[0].size(), 5u) << "the fire L";
    EXPECT_EQ(groups[0].front(), (Cell{0, 0}));
    // The 2 at (3, 2) touches this line from above but is in no line of three itself, so it stays
    // out of the group.
    EXPECT_EQ(groups[1].size(), 3u) << "the water line";
    for (const Cell& c : groups[1]) EXPECT_EQ(board.At(c).element, 2);
}

TEST(BattleBoardTest, EveryCascadeReplaysAsTheClientDropsItAndStopsWithoutALine) {
    const Draw draw = Seeded(5);
    int chained = 0;
    for (int n = 0; n < 1500; ++n) {
        Board board = RandomBoard(draw);
        ASSERT_FALSE(HasLine(board));
        // Taken before PlayMove, which changes the board in place; the model has to make the same
        // move from the same start.
        testsupport::BoardModel model = ModelOf(board);
        const Route route = RandomRoute(draw, static_cast<int>(draw(1, 12)));
        auto cascade = PlayMove(board, route, draw, true);
        ASSERT_TRUE(cascade) << "a walk between neighbours is a drag";
        ASSERT_EQ(model.Drag(ModelRoute(route)), "");
        // Applied in order, since each action starts from the board the one before it left.
        for (const auto& action : cascade->actions) ASSERT_EQ(model.Apply(Json(action)), "") << "move " << n;
        EXPECT_EQ(model.Rows(), ModelOf(board).Rows()) << "move " << n;
        ASSERT_FALSE(HasLine(board)) << "move " << n << " left a line at rest";
        ASSERT_EQ(cascade->groups.size(), static_cast<size_t>(cascade->Combo()));
        // More than one action means that falling beads formed groups after the first clearing.
        chained += cascade->actions.size() > 1 ? 1 : 0;
    }
    // Keeps the test from passing on moves that never chained.
    EXPECT_GT(chained, 0) << "no drop ever made a group of its own";
}

TEST(BattleBoardTest, OnlyADragAPlayerCanMakeMovesTheBoard) {
    const Board start = RandomBoard(Seeded(3));
    struct Case {
        const char* what;
        Route route;
    };
    std::vector<Case> cases = {
        {"no step", {{2, 2}, {}}},
        {"a start off the board", {{6, 0}, {{5, 0}}}},
        {"a step off the board", {{0, 0}, {{-1, 0}}}},
        {"a jump of two cells", {{0, 0}, {{2, 0}}}},
        {"a step onto itself", {{1, 1}, {{1, 1}}}},
    };
    Route endless{{0, 0}, {}};
    // Adds kMaxPath + 1 steps, back and forth between two neighbouring cells. Each step is fine by
    // itself, so the length is the one reason to refuse.
    for (size_t i = 0; i <= kMaxPath; ++i) endless.path.push_back(i % 2 ? Cell{0, 0} : Cell{1, 0});
    cases.push_back({"a path longer than a move's time allows", endless});
    for (const Case& c : cases) {
        Board board = start;
        EXPECT_FALSE(PlayMove(board, c.route, Seeded(1), true)) << c.what;
        // A refused route must leave the board as it was, including the steps before the bad one.
        EXPECT_EQ(board, start) << c.what;
    }
    Board lesson = start;
    lesson.At({1, 0}).element = kBlock;
    EXPECT_FALSE(Drag(lesson, {0, 0}, {{1, 0}})) << "a step into a block";
}

TEST(BattleBoardTest, ALessonMoveClearsItsFirstGroupsOnlyAndLeavesTheirCellsEmpty) {
    Board board;
    const char* rows[] = {"612345", "123456", "211345", "345612", "456123"};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) board.At({x, y}).element = rows[kHeight - 1 - y][x] - '0';
    board.At({5, 0}).element = kSealed;
    // The fire bead at (0, 3) moved down makes a row of three fire at (0..2, 2).
    auto cascade = PlayMove(board, {{0, 3}, {{0, 2}}}, Seeded(1), false);
    ASSERT_TRUE(cascade);
    ASSERT_EQ(cascade->actions.size(), 1u);
    EXPECT_EQ(cascade->actions[0].fallbeads_size(), 0);
    ASSERT_EQ(cascade->Combo(), 1);
    EXPECT_EQ(cascade->groups[0].element, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(board.At({x, 2}).element, kBlock);
    EXPECT_EQ(board.At({5, 0}).element, kSealed) << "a sealed bead never clears";
}

}  // namespace
