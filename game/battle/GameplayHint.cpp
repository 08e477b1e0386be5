// The battle scene's hint: the search on an integer copy of the board, a slice of it each frame
// until it ends (started again when the board has changed), the route drawn over the board and
// the finger that traces it. The same drawing shows the tutorial's forced route.

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/battle/RouteFinder.h"
#include "game/core/ObjectPool.h"

namespace game {

namespace {
// Beads rest at z -1 and the dragged copy is held at -3; the route and the finger lie between
// them, 0.05 apart.
constexpr float ROUTE_Z = -1.9f;
constexpr float FINGER_Z = -1.95f;
constexpr int64_t FINGER_STEP_MS = 200;
constexpr int64_t FINGER_REST_MS = 1000;
constexpr int64_t HINT_OFF_MS = 1000000000;
}  // namespace

// Copies only the bead ids. A cell without a bead keeps the value SimpleBoard starts with. The
// copy does not follow later moves, which is what lets ShowHint notice a changed board.
SimpleBoard Gameplay::ToSimpleBoard() const {
    SimpleBoard simple;
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x)
            if (const Bead* bead = BeadAt(x, y)) simple.board[static_cast<size_t>(y)][static_cast<size_t>(x)] = bead->id;
    return simple;
}

// Has to be called repeatedly: a call that uses up hintSliceUs before the search ends draws
// nothing and leaves hintSearch in place for the next call to continue.
void Gameplay::ShowHint() {
    const SimpleBoard current = ToSimpleBoard();
    if (hintSearch && !(hintSearch->Board() == current)) hintSearch.reset();
    if (!hintSearch) hintSearch = std::make_unique<RouteSearch>(current);
    const engine::Engine& eng = engine::Engine::Get();
    if (!hintSearch->RunFor(hintSliceUs, [&eng] { return eng.MonotonicUs(); })) return;
    // The result is taken out first because the reset below destroys the search.
    const std::vector<RoutePos> found = hintSearch->Route();
    hintSearch.reset();
    if (found.size() < 2) {
        // Nothing to show on this board: no new search until the next turn starts.
        DisableHintThisTurn();
        return;
    }
    ShowRoute(found);
    // Set after ShowRoute, whose ClearHint call lowers the flag.
    showingHint = true;
    hintStartTime = GetTimeStamp();
}

// Gives the step's direction in quarter turns: 0 left, 1 down, 2 right, 3 up. Only the signs
// matter, so (2,1) to (3,1) gives 2, which ShowRoute turns into 180 degrees.
int32_t Gameplay::GetAngleRoute(RoutePos startNode, RoutePos endNode) {
    if (startNode.y == endNode.y) return endNode.x < startNode.x ? 0 : 2;
    return endNode.y < startNode.y ? 1 : 3;
}

// Replaces whatever hint was drawn, and also ends a running search, because ClearHint does both.
// The first and last pieces look one step ahead or back, which is why fewer than two cells cannot
// be drawn.
void Gameplay::ShowRoute(const std::vector<RoutePos>& cells) {
    ClearHint();
    engine::GameObject* b = board.Get();
    if (cells.size() < 2 || !b || !routePool) {
        if (cells.size() < 2) engine::LogWarning("battle scene: a route of {} cells is not drawn", cells.size());
        return;
    }
    const size_t n = cells.size();
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject& piece = routePool->Spawn(b);
        piece.GetTransform().SetLocalPosition(BeadPosToBoardPos(static_cast<float>(cells[i].x), static_cast<float>(cells[i].y), ROUTE_Z));
        std::shared_ptr<const engine::Sprite> sprite;
        float degrees = 0;
        if (i == 0) {
            sprite = spRouteStart;
            degrees = static_cast<float>(GetAngleRoute(cells[0], cells[1]) * 90);
        } else if (i == n - 1) {
            sprite = spRouteEnd;
            degrees = static_cast<float>(GetAngleRoute(cells[n - 2], cells[n - 1]) * 90);
        } else {
            // A middle piece depends on the step into its cell and the step out of it. Equal
            // directions give a straight piece. A corner must look the same walked either way:
            // right then up is 2 then 3, giving 2 * 90 + 180 = 360 degrees, and down then left is
            // 1 then 0, giving 0 degrees, the same picture.
            const int32_t before = GetAngleRoute(cells[i - 1], cells[i]);
            const int32_t after = GetAngleRoute(cells[i], cells[i + 1]);
            if (before == after) {
                sprite = spRouteStraight;
                degrees = static_cast<float>(before * 90);
            } else if (after == (before + 1) % 4) {
                sprite = spRouteTurn;
                degrees = static_cast<float>(before * 90 + 180);
            } else {
                sprite = spRouteTurn;
                degrees = static_cast<float>(after * 90);
            }
        }
        piece.GetTransform().SetLocalRotation(degrees);
        if (auto* renderer = piece.GetComponent<engine::SpriteRenderer>()) {
            renderer->sprite = sprite;
            // 0.6 is also the value AnimationHint computes at time 0, so the pulse starts without
            // a jump.
            renderer->color = engine::Color(1, 1, 1, 0.6f);
        }
        routeList.emplace_back(piece);
    }
    route = cells;
    if (engine::GameObject* f = finger.Get()) {
        const engine::Vec3 p = BeadPosToBoardPos(static_cast<float>(cells[0].x), static_cast<float>(cells[0].y), FINGER_Z);
        f->GetTransform().SetLocalPosition({p.x + fingerDX, p.y + fingerDY, FINGER_Z});
        f->SetActive(true);
    }
}

// The route's alpha swings between 0.6 and 1 with a period of 4000 ms: 0.6 at 0 ms, 0.8 at 1000
// ms, 1 at 2000 ms. A timestamp before hintStartTime counts as 0, which keeps the step index below
// from going negative.
void Gameplay::AnimationHint(int64_t timestamp) {
    const int64_t t = std::max<int64_t>(0, timestamp - hintStartTime);
    const float alpha = 0.8f + 0.2f * std::sin(std::numbers::pi_v<float> * static_cast<float>(t) / 2000 - std::numbers::pi_v<float> / 2);
    for (auto& piece : routeList)
        if (engine::GameObject* p = piece.Get())
            if (auto* renderer = p->GetComponent<engine::SpriteRenderer>()) renderer->color.a = alpha;

    engine::GameObject* f = finger.Get();
    const int64_t n = static_cast<int64_t>(route.size());
    if (!f || n < 2) return;
    // With 4 cells a cycle is 3 * 200 + 1000 = 1600 ms. At t = 1850 within is 250, so s is 1 and k
    // is 0.25: a quarter of the way from the second cell to the third. From 600 ms on, s is at
    // least 3 and the finger is hidden.
    const int64_t cycle = (n - 1) * FINGER_STEP_MS + FINGER_REST_MS;
    const int64_t within = t % cycle;
    const int64_t s = within / FINGER_STEP_MS;
    engine::Vec3 at;
    if (s < n - 1) {
        const float k = static_cast<float>(within % FINGER_STEP_MS) / FINGER_STEP_MS;
        const RoutePos a = route[static_cast<size_t>(s)], c = route[static_cast<size_t>(s + 1)];
        const engine::Vec3 from = BeadPosToBoardPos(static_cast<float>(a.x), static_cast<float>(a.y), FINGER_Z);
        const engine::Vec3 to = BeadPosToBoardPos(static_cast<float>(c.x), static_cast<float>(c.y), FINGER_Z);
        at = from + (to - from) * k;
        f->SetActive(true);
    } else {
        const RoutePos last = route.back();
        at = BeadPosToBoardPos(static_cast<float>(last.x), static_cast<float>(last.y), FINGER_Z);
        f->SetActive(false);
    }
    f->GetTransform().SetLocalPosition({at.x + fingerDX, at.y + fingerDY, FINGER_Z});
}

void Gameplay::ClearHint() {
    showingHint = false;
    hintSearch.reset();
    for (auto& piece : routeList)
        if (engine::GameObject* p = piece.Get()) {
            // Pieces from a pool go back to it; a piece without a PooledObject has no pool to
            // return to and is destroyed.
            if (auto* pooled = p->GetComponent<PooledObject>())
                pooled->Recycle();
            else
                engine::Destroy(p);
        }
    routeList.clear();
    if (engine::GameObject* f = finger.Get()) f->SetActive(false);
}

// Moves turnStartTime about eleven and a half days ahead. BoardReady ends this by writing the
// current time over it.
void Gameplay::DisableHintThisTurn() {
    hintSearch.reset();
    turnStartTime = GetTimeStamp() + HINT_OFF_MS;
}

}  // namespace game
