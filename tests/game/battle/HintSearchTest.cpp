// The hint search: the board evaluation (triples, edges, combos of joined groups), the
// priority, the 4-ary heap's own order among equal keys, and the search itself: on every
// board tried it finds a legal drag that leaves at least three combos, the same one each time,
// and it gives up within its bound where no such drag exists. The display: an idle dungeon
// turn is shown a route of three combos after a second, with its pictures, pulse and finger.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ScopeExit.h"
#include "game/battle/RouteFinder.h"
#include "game/battle/SimpleBoard.h"
#include "tests/game/battle/BattleTestSupport.h"

using game::QuaternaryHeap;
using game::RouteFinder;
using game::RoutePos;
using game::SimpleBoard;
using game::Gameplay;

namespace {

// Five lines of six digits, the top row first as drawn ('.' is an empty cell).
SimpleBoard BoardOf(const std::vector<std::string>& rowsTopFirst) {
    SimpleBoard board;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const char c = rowsTopFirst[static_cast<size_t>(4 - y)][static_cast<size_t>(x)];
            board.board[static_cast<size_t>(y)][static_cast<size_t>(x)] = c == '.' ? 0 : c - '0';
        }
    return board;
}

// The board after dragging the bead along `route`, and whether every step went to a free
// side neighbour.
bool Replay(SimpleBoard& board, const std::vector<RoutePos>& route) {
    for (size_t i = 1; i < route.size(); ++i) {
        const RoutePos a = route[i - 1], b = route[i];
        if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) return false;
        if (!SimpleBoard::OnBoard(b.x, b.y)) return false;
        if (std::count(route.begin(), route.end(), b) != 1) return false;
        std::swap(board.board[static_cast<size_t>(a.y)][static_cast<size_t>(a.x)],
                  board.board[static_cast<size_t>(b.y)][static_cast<size_t>(b.x)]);
    }
    return true;
}

TEST(HintSearch, EvaluationCountsTriplesEdgesAndJoinedGroups) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        RoutePos pos;
        int32_t matched, edges, combo;
        bool endMatched;
    } cases[] = {
        {"two separate fire triples are two combos",
         {"111234", "234561", "345612", "111345", "456123"},
         {0, 1},
         6,
         2,
         2,
         true},
        {"an L of a row and a column triple sharing a cell is one combo",
         {"123456", "234561", "134562", "145623", "111234"},
         {5, 4},
         5,
         2,
         1,
         false},
        {"a cross of five in the middle touches no side",
         {"234562", "341563", "411156", "561234", "623451"},
         {2, 2},
         5,
         0,
         1,
         true},
        {"one board-long column touches top and bottom",
         {"234516", "345626", "456136", "561246", "612356"},
         {5, 0},
         5,
         3,
         1,
         true},
        {"empty cells never match", {"......", "......", "......", "......", "......"}, {0, 0}, 0, 0, 0, false},
        {"no triple", {"123456", "234561", "345612", "456123", "561234"}, {3, 3}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = BoardOf(c.rows).Evaluate(c.pos);
        EXPECT_EQ(e.matched, c.matched);
        EXPECT_EQ(e.edges, c.edges);
        EXPECT_EQ(e.combo, c.combo);
        EXPECT_EQ(e.endMatched, c.endMatched);
    }
}

TEST(HintSearch, PriorityWeighsCombosCellsEdgesStepsAndAMatchedEnd) {
    // One triple along the bottom-left: matched 3, edges 2 (bottom, left), combo 1.
    const SimpleBoard board = BoardOf({"234561", "345612", "456123", "561234", "111456"});
    EXPECT_EQ(RouteFinder::GetPriority(board, {5, 4}, 0), std::make_pair(10 * (0 - 2) - 3 - 100, 1));
    EXPECT_EQ(RouteFinder::GetPriority(board, {5, 4}, 3), std::make_pair(10 * (3 - 2) - 3 - 100, 1));
    // The dragged bead ending inside the match costs 100.
    EXPECT_EQ(RouteFinder::GetPriority(board, {1, 0}, 2), std::make_pair(10 * (2 - 2) + 100 - 3 - 100, 1));
}

TEST(HintSearch, StepsGoLeftRightUpDownAndNeverReenterThePath) {
    const SimpleBoard board = BoardOf({"123456", "234561", "345612", "456123", "561234"});
    const auto children = board.NextStep({2, 2}, {{2, 1}, {2, 2}});
    ASSERT_EQ(children.size(), 3u);  // down is on the path
    EXPECT_EQ(children[0].first, (RoutePos{1, 2}));
    EXPECT_EQ(children[1].first, (RoutePos{3, 2}));
    EXPECT_EQ(children[2].first, (RoutePos{2, 3}));
    EXPECT_EQ(children[0].second.board[2][1], board.board[2][2]);  // the swap
    EXPECT_EQ(children[0].second.board[2][2], board.board[2][1]);
    EXPECT_EQ(board.NextStep({0, 0}, {{0, 0}}).size(), 2u);  // a corner has two
}

TEST(HintSearch, HeapKeepsItsOwnOrderAmongEqualKeys) {
    QuaternaryHeap<char> heap;
    const std::pair<int32_t, char> pushed[] = {{5, 'a'}, {5, 'b'}, {3, 'c'}, {5, 'd'}, {1, 'e'}, {5, 'f'}, {3, 'g'}, {5, 'h'}, {2, 'i'}, {5, 'j'}};
    for (auto [key, value] : pushed) heap.Push(key, value);
    std::string order;
    while (!heap.Empty()) order += heap.Pop().value;
    // Lowest keys first; equal keys as the sifting leaves them, not in the order pushed.
    EXPECT_EQ(order, "eigcbfhdaj");
}

TEST(HintSearch, FindsALegalDragOfAtLeastThreeCombosOnEveryBoard) {
    std::vector<SimpleBoard> boards = {
        BoardOf({"123456", "234561", "345612", "456123", "561234"}),  // diagonal stripes
        BoardOf({"112233", "445566", "112233", "445566", "112233"}),  // pairs
        BoardOf({"162534", "254163", "316245", "421356", "635412"}),
    };
    for (const SimpleBoard& board : battletest::RandomBoards(20260101, 24)) boards.push_back(board);
    for (size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "board " << i);
        RouteFinder::Stats stats;
        const auto started = std::chrono::steady_clock::now();
        const auto route = RouteFinder::Find(boards[i], &stats);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ASSERT_GE(route.size(), 2u);
        SimpleBoard after = boards[i];
        ASSERT_TRUE(Replay(after, route));
        EXPECT_GE(after.Evaluate(route.back()).combo, RouteFinder::STOP_COMBO);
        EXPECT_EQ(RouteFinder::Find(boards[i]), route);  // the same route every time
        EXPECT_LE(stats.loopCount, RouteFinder::MAX_LOOP_COUNT + 4);
        EXPECT_LT(ms, 2000.0);
    }
}

TEST(HintSearch, GivesUpWithinItsBoundWhereThreeCombosCannotBeMade) {
    // Two fire beads alone can never make a triple.
    const SimpleBoard board = BoardOf({"1.....", "......", "......", "......", ".....1"});
    RouteFinder::Stats stats;
    EXPECT_TRUE(RouteFinder::Find(board, &stats).empty());
    EXPECT_GE(stats.loopCount, RouteFinder::MAX_LOOP_COUNT);
    EXPECT_LE(stats.loopCount, RouteFinder::MAX_LOOP_COUNT + 4);
    EXPECT_GT(stats.maxSize, 0);
}

// Routes as the search gives them, in "xy" cells: a change of the search's order (its heap, its
// step order, its stop rule, its bound) shows here. The boards' searches run from a few dozen
// nodes to the bound.
TEST(HintSearch, TheRoutesOfTheseBoardsStayAsTheyAre) {
    struct Case {
        std::vector<std::string> rows;
        int64_t loopCount;
        std::string route;
    } cases[] = {
        {{"356545", "145566", "156434", "441223", "321146"}, 91, "24 23 22 21 20 30 31 32 33"},
        {{"664341", "664114", "536362", "262535", "431456"}, 358, "11 12 22 21 31 41 42 43 33 34 44 54"},
        {{"146416", "162136", "513241", "354635", "161346"}, 1744, "02 12 22 32 42 43 44 54 53 52 51 50 40 30"},
        {{"255665", "216332", "413641", "126326", "425541"}, 7122, "11 01 02 03 04 14 24 23 22"},
        {{"112233", "445566", "112233", "445566", "112233"}, 118, "13 12 02 01 11 21 22 32"},
        {{"162534", "254163", "316245", "421356", "635412"}, 29563, "30 40 41 31 21 22 32 33 23 13 12 11 01 02 03 04 14 24 34 44 54 53 43"},
        {{"1.....", "......", "......", "......", ".....1"}, 40002, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        RouteFinder::Stats stats;
        std::string route;
        for (RoutePos p : RouteFinder::Find(BoardOf(c.rows), &stats))
            route += (route.empty() ? "" : " ") + std::to_string(p.x) + std::to_string(p.y);
        EXPECT_EQ(route, c.route);
        EXPECT_EQ(stats.loopCount, c.loopCount);
    }
}

// However the search is cut, it ends with the route and the node count of the whole search, and
// a slice ends once its clock has moved on.
TEST(HintSearch, ASearchCutIntoSlicesEndsAsTheWholeSearchDoes) {
    std::vector<SimpleBoard> boards = {BoardOf({"162534", "254163", "316245", "421356", "635412"}),
                                       BoardOf({"1.....", "......", "......", "......", ".....1"})};
    for (const SimpleBoard& board : battletest::RandomBoards(7, 6)) boards.push_back(board);
    for (size_t i = 0; i < boards.size(); ++i) {
        RouteFinder::Stats whole;
        const auto route = RouteFinder::Find(boards[i], &whole);
        for (int64_t slice : {1, 7, 500}) {
            SCOPED_TRACE(testing::Message() << "board " << i << ", slices of " << slice);
            game::RouteSearch search(boards[i]);
            while (!search.Advance(slice)) {
            }
            EXPECT_EQ(search.Route(), route);
            EXPECT_EQ(search.GetStats().loopCount, whole.loopCount);
            EXPECT_TRUE(search.Advance(slice));  // ended stays ended
        }
    }
    // A clock that moves 1 µs at each look: a 40 µs slice ends long before the bound.
    game::RouteSearch search(boards[1]);
    int64_t now = 0;
    EXPECT_FALSE(search.RunFor(40, [&now] { return now++; }));
    EXPECT_FALSE(search.Done());
    EXPECT_GT(search.GetStats().loopCount, 0);
    EXPECT_LT(search.GetStats().loopCount, RouteFinder::MAX_LOOP_COUNT / 4);
}

class HintDisplayTest : public battletest::BattleTest {
protected:
    HintDisplayTest() { Connect(); }
    static std::vector<float> Rotations(const game::Gameplay& scene) {
        std::vector<float> out;
        for (const auto& piece : scene.routeList) out.push_back(piece->GetTransform().LocalRotation());
        return out;
    }
    static std::vector<const engine::Sprite*> Pictures(const game::Gameplay& scene) {
        std::vector<const engine::Sprite*> out;
        for (const auto& piece : scene.routeList) out.push_back(piece->GetComponent<engine::SpriteRenderer>()->sprite.get());
        return out;
    }
};

TEST_F(HintDisplayTest, AnIdleDungeonTurnIsShownARouteOfThreeCombosAfterASecondUntilTheSettingGoes) {
    auto* const fieldStarted = StartDungeon({battletest::Hero(1, 0, 1001, 1)}, {battletest::Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    game::BattleField& field = *fieldStarted;
    game::Gameplay& scene = *field.GetGameplay();
    // The turn starts afresh: no hint before a second has passed.
    scene.ClearHint();
    scene.PrepareNextTurn();
    host.RunFrames(10, 50);
    EXPECT_FALSE(scene.showingHint);
    ASSERT_TRUE(host.RunUntil([&] { return scene.showingHint; }, 20, 50));
    const int64_t waited = scene.hintStartTime - scene.turnStartTime;
    EXPECT_GE(waited, 1000);
    EXPECT_LE(waited, 1050);
    ASSERT_GE(scene.route.size(), 2u);
    EXPECT_EQ(scene.routeList.size(), scene.route.size());
    SimpleBoard after = scene.ToSimpleBoard();
    ASSERT_TRUE(Replay(after, scene.route));
    EXPECT_GE(after.Evaluate(scene.route.back()).combo, 3);
    EXPECT_TRUE(scene.finger->ActiveSelf());

    world->showHint = false;
    host.Step();
    EXPECT_FALSE(scene.showingHint);
    EXPECT_TRUE(scene.routeList.empty());
    EXPECT_FALSE(scene.finger->ActiveSelf());
    host.RunFrames(40, 50);
    EXPECT_FALSE(scene.showingHint);

    // A form lesson draws no hint of its own, however long the player waits.
    auto* const lessonStarted = OpenScene(game::ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    ASSERT_NE(lessonStarted, nullptr);
    game::Gameplay& lesson = *lessonStarted;
    world->showHint = true;
    ASSERT_TRUE(lesson.StartUpFormLesson(2));
    host.RunFrames(60, 50);
    EXPECT_FALSE(lesson.showingHint);
}

// With no time to spare in a frame, every frame takes one small slice: the search spreads over
// frames, starts again when the board changes under it, shows the route of the board as it is
// when it ends, and is dropped when the player starts a drag.
TEST_F(HintDisplayTest, ALongSearchGoesOnOverFramesAndStartsAgainOnTheBoardAsItIs) {
    const int64_t savedSlice = Gameplay::hintSliceUs;
    engine::ScopeExit restore{[savedSlice] { Gameplay::hintSliceUs = savedSlice; }};
    Gameplay::hintSliceUs = 0;
    auto* const fieldStarted = StartDungeon({battletest::Hero(1, 0, 1001, 1)}, {battletest::Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    game::BattleField& field = *fieldStarted;
    game::Gameplay& scene = *field.GetGameplay();
    scene.ClearHint();
    scene.PrepareNextTurn();
    ASSERT_TRUE(host.RunUntil([&] { return scene.hintSearch != nullptr; }, 30, 50));
    host.RunFrames(3, 50);
    ASSERT_TRUE(scene.hintSearch);  // thousands of nodes on this board: still under way
    EXPECT_FALSE(scene.showingHint);
    EXPECT_TRUE(scene.routeList.empty());

    const std::vector<std::string> rows = {"112233", "445566", "112233", "445566", "112233"};
    scene.ChangeBoard(battletest::Board(rows));
    host.Step();
    ASSERT_TRUE(scene.hintSearch);
    EXPECT_EQ(scene.hintSearch->Board(), BoardOf(rows));
    ASSERT_TRUE(host.RunUntil([&] { return scene.showingHint; }, 100, 50));
    EXPECT_EQ(scene.route, RouteFinder::Find(BoardOf(rows)));
    EXPECT_FALSE(scene.hintSearch);

    // The next turn's search is dropped by the drag, and no route comes of it.
    scene.ClearHint();
    scene.ChangeBoard(battletest::Board({"612345", "123456", "234561", "345612", "456123"}));
    scene.PrepareNextTurn();
    ASSERT_TRUE(host.RunUntil([&] { return scene.hintSearch != nullptr; }, 30, 50));
    Touch(scene, 2, 2);
    MoveTo(scene, 3, 2);
    EXPECT_EQ(scene.phase, game::GamePhase::Move);
    host.Step();
    EXPECT_FALSE(scene.hintSearch);
    host.RunFrames(5, 50);
    EXPECT_FALSE(scene.showingHint);
    EXPECT_TRUE(scene.routeList.empty());
}

TEST_F(HintDisplayTest, RoutePicturesTurnWithTheDragAndTheFingerTracesThenRests) {
    auto* const fieldStarted = StartDungeon({battletest::Hero(1, 0, 1001, 1)}, {battletest::Monster(100, 0)});
    ASSERT_NE(fieldStarted, nullptr);
    game::BattleField& field = *fieldStarted;
    game::Gameplay& scene = *field.GetGameplay();
    scene.DisableHintThisTurn();
    const auto* start = scene.spRouteStart.get();
    const auto* end = scene.spRouteEnd.get();
    const auto* turn = scene.spRouteTurn.get();
    const auto* straight = scene.spRouteStraight.get();
    struct Case {
        const char* what;
        std::vector<RoutePos> cells;
        std::vector<const engine::Sprite*> pictures;
        std::vector<float> degrees;
    } cases[] = {
        {"one step left", {{1, 0}, {0, 0}}, {start, end}, {0, 0}},
        {"left, then down", {{2, 1}, {1, 1}, {1, 0}}, {start, turn, end}, {0, 180, 90}},
        {"down, then left", {{1, 1}, {1, 0}, {0, 0}}, {start, turn, end}, {90, 0, 0}},
        {"right twice, then up", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {start, straight, turn, end}, {180, 180, 360, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.ShowRoute(c.cells);
        EXPECT_EQ(Pictures(scene), c.pictures);
        EXPECT_EQ(Rotations(scene), c.degrees);
    }

    // Two cells: the finger moves for 200 ms, then rests hidden for 1000 ms; the route pulses
    // from 0.6 up to 1 over two seconds.
    scene.ShowRoute({{1, 0}, {0, 0}});
    scene.hintStartTime = 5000;
    const engine::Vec3 a = Gameplay::BeadPosToBoardPos(1, 0, 0), b = Gameplay::BeadPosToBoardPos(0, 0, 0);
    scene.AnimationHint(5100);
    EXPECT_TRUE(scene.finger->ActiveSelf());
    EXPECT_NEAR(scene.finger->GetTransform().LocalPosition().x, (a.x + b.x) / 2 + Gameplay::fingerDX, 1e-5);
    EXPECT_NEAR(scene.routeList[0]->GetComponent<engine::SpriteRenderer>()->color.a, 0.6f, 0.01f);
    scene.AnimationHint(5300);
    EXPECT_FALSE(scene.finger->ActiveSelf());
    scene.AnimationHint(7000);  // 2000 ms: the pulse at its top, the second cycle at 800 ms
    EXPECT_NEAR(scene.routeList[0]->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f, 1e-4);
    EXPECT_FALSE(scene.finger->ActiveSelf());
    scene.AnimationHint(6250);  // the second cycle's start
    EXPECT_TRUE(scene.finger->ActiveSelf());
}

}  // namespace
