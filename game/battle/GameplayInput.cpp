// The battle scene's drag: the press, the swaps along the path within the move time, the
// release, and the tutorial's forced route.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/SceneTweens.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/config/ConstGameplay.h"
#include "game/core/AudioManager.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"

namespace game {

namespace {
constexpr float SWAP_SECONDS = 0.12f;
// The carried bead is drawn this far above the pointer. The cell and collider tests use the
// pointer itself, so the lift does not affect which bead is swapped.
constexpr float DRAG_LIFT = 0.69f;

bool IsTutorial() { return BattleFlowPort::Get().BattleType() == ConstGameplay::BATTLE_TYPE_GUIDE; }
}  // namespace

// Takes a position in board space, where cells are 2 units of BASE_UNIT wide and the lower left
// corner is at (-6, -5) units. An x of -3.5 units gives 2.5 / 2 = 1.25, column 1. Floor matters
// left of the board: -6.5 units gives -0.25 and so column -1, where a plain cast would give 0.
// Callers clamp the result.
BoardCell Gameplay::CellOf(engine::Vec3 pos) {
    const float u = BASE_UNIT;
    return {static_cast<int32_t>(std::floor((pos.x + 6 * u) / (2 * u))),
            static_cast<int32_t>(std::floor((pos.y + 5 * u) / (2 * u)))};
}

void Gameplay::DragBeadTo(engine::Vec3 pos) {
    if (Bead* bead = dragBead.Get()) bead->GetTransform().SetLocalPosition({pos.x, pos.y + DRAG_LIFT, -3});
}

// Starts a drag without changing the board or the phase. The pressed bead stays in its cell,
// faded, and a copy follows the pointer. A press outside the board counts for the nearest edge
// cell.
void Gameplay::OnMouseDown(engine::Vec3 pos) {
    if (phase != GamePhase::Prepare) return;
    BoardCell cell = CellOf(pos);
    cell.x = std::clamp(cell.x, 0, WIDTH - 1);
    cell.y = std::clamp(cell.y, 0, HEIGHT - 1);
    if (IsTutorial() && (guideRoute || BattleWorldPort::Get().InGuide())) {
        // A tutorial's turns are the ones it points at: until its hand shows the next drag
        // the board takes none (a free drag would be answered by the lesson's written turn).
        // A guided battle that no tutorial runs (entered from its quest once the tutorial is
        // done) takes the player's own drags.
        if (!guideRoute || guideRoute->empty() || guideRoute->front() != RoutePos{cell.x, cell.y}) return;
        // The route's first cell is used up by the press, so the first swap has to enter the cell
        // at index 1.
        guideRouteIndex = 1;
    }
    // startGridX and startGridY follow the pressed bead from swap to swap, while moveStartPos
    // keeps the cell where the drag began for GetStartPos.
    startGridX = cell.x;
    startGridY = cell.y;
    moveStartPos = cell;
    movePath.clear();

    Bead* pressed = BeadAt(cell.x, cell.y);
    startBead = engine::Ref<Bead>(pressed);
    if (!pressed) return;
    EffectUtils::SetAlpha(pressed->GetGameObject(), 0.5f);
    // The collider is laid over the bead's current cell. OnMouseDrag ignores the pointer while it
    // is inside, so a swap needs the pointer to leave this shape and not merely to cross the
    // cell's border.
    if (engine::PolygonCollider2D* c = colli.Get())
        c->GetTransform().SetLocalPosition(BeadPosToBoardPos(static_cast<float>(cell.x), static_cast<float>(cell.y), 2));

    Bead* carried = CopyBead(pressed->id, pressed->strengthen, pressed->GetTransform().LocalPosition());
    if (carried) {
        LiftOffBoard(*carried);
        EffectUtils::SetAlpha(carried->GetGameObject(), 0.75f);
        carried->GetTransform().SetLocalScale({1.2f, 1.2f, 1});
    }
    dragBead = engine::Ref<Bead>(carried);
    DragBeadTo(pos);
}

// Makes at most one swap per call, between the pressed bead's cell and one of its neighbours,
// diagonal ones included. The carried copy follows the pointer even when no swap results.
void Gameplay::OnMouseDrag(engine::Vec3 pos) {
    if (phase == GamePhase::TurnEnd || !dragBead) return;
    DragBeadTo(pos);
    engine::GameObject* b = board.Get();
    if (!b) return;
    if (engine::PolygonCollider2D* c = colli.Get(); c && c->OverlapPoint(b->GetTransform().TransformPoint(pos).XY())) return;

    // Limits the step to one cell each way: with the bead in column 2 and the pointer over column
    // 5, this call moves to column 3 and later calls do the rest.
    BoardCell cell = CellOf(pos);
    cell.x = std::clamp(cell.x, std::max(startGridX - 1, 0), std::min(startGridX + 1, WIDTH - 1));
    cell.y = std::clamp(cell.y, std::max(startGridY - 1, 0), std::min(startGridY + 1, HEIGHT - 1));
    if (cell.x == startGridX && cell.y == startGridY) return;
    Bead* other = BeadAt(cell.x, cell.y);
    Bead* moved = startBead.Get();
    if (!other || !moved) return;
    // On a forced route only the next listed cell is accepted, and once the list is used up no
    // further swap is. The index advances just before the swap, after the checks that could still
    // refuse it.
    if (IsTutorial() && guideRoute) {
        if (guideRouteIndex >= static_cast<int32_t>(guideRoute->size())) return;
        if ((*guideRoute)[static_cast<size_t>(guideRouteIndex)] != RoutePos{cell.x, cell.y}) return;
        ++guideRouteIndex;
    }

    // The grid changes at once and the animation follows on its own, so the next drag event
    // already works on the swapped board.
    beads[static_cast<size_t>(startGridY)][static_cast<size_t>(startGridX)] = engine::Ref<Bead>(other);
    beads[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)] = engine::Ref<Bead>(moved);
    movePath.push_back(cell);
    // StartSwap reads the old cell from startGridX and startGridY, so they are updated after it.
    StartSwap(*moved, *other, cell.x, cell.y);
    AudioManager::Instance().PlaySound(SWAP_SOUND);

    startGridX = cell.x;
    startGridY = cell.y;
    if (engine::PolygonCollider2D* c = colli.Get())
        c->GetTransform().SetLocalPosition(BeadPosToBoardPos(static_cast<float>(cell.x), static_cast<float>(cell.y), 2));
    // The first swap makes this a turn and starts its clock. Until then the phase stays Prepare,
    // and a release costs the player nothing.
    if (phase == GamePhase::Prepare) {
        phase = GamePhase::Move;
        opEndTime = GetTimeStamp() + MOVE_TIME_MS;
    }
}

// Turns the two beads half a circle around a pivot midway between their cells. This is display
// only; the caller has already swapped them in the grid.
void Gameplay::StartSwap(Bead& moved, Bead& other, int32_t x, int32_t y) {
    engine::GameObject* b = board.Get();
    if (!b || !turnPool) return;
    const engine::Vec3 from = BeadPosToBoardPos(static_cast<float>(startGridX), static_cast<float>(startGridY), -1);
    const engine::Vec3 to = BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1);
    moved.GetTransform().SetLocalPosition(from);
    moved.GetTransform().SetLocalRotation(0);
    other.GetTransform().SetLocalPosition(to);
    other.GetTransform().SetLocalRotation(0);

    // The pair turns inside the bead layer: a top row's swap is cut at the board's edge.
    engine::GameObject& pivot = turnPool->Spawn(BeadParent());
    engine::Transform& pt = pivot.GetTransform();
    // The pivot comes from a pool and may still hold the half turn of its last use, so rotation
    // and scale are set as well as position.
    pt.SetLocalPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, -2});
    pt.SetLocalRotation(0);
    pt.SetLocalScale({1, 1, 1});
    for (Bead* bead : {&moved, &other}) {
        // Reparenting keeps each bead's place in the world; its local z is then zeroed so that
        // both take the pivot's depth of -2.
        bead->GetGameObject().SetParent(&pivot, true);
        const engine::Vec3 p = bead->GetTransform().LocalPosition();
        bead->GetTransform().SetLocalPosition({p.x, p.y, 0});
    }
    // A sideways step carries the dragged bead over the top of its neighbour in both directions,
    // and a vertical one takes it round by the left.
    const bool clockwise = startGridX < x || (startGridX == x && startGridY < y);
    engine::Ref<engine::GameObject> pivotRef(pivot);
    engine::Ref<Bead> a(moved), c(other);
    engine::Ref<Gameplay> self(this);
    // Turns the beads against the pivot so that they stay upright. A bead whose parent is no
    // longer this pivot has been taken over by a later swap and is left to that one.
    auto keepUpright = [pivotRef, a, c] {
        engine::GameObject* p = pivotRef.Get();
        if (!p) return;
        const float r = p->GetTransform().LocalRotation();
        for (const engine::Ref<Bead>& bead : {a, c})
            if (Bead* live = bead.Get(); live && live->GetGameObject().Parent() == p) live->GetTransform().SetLocalRotation(-r);
    };
    // Moves the beads back to the bead layer before the pivot goes to its pool, or they would go
    // with it. Weak references are used because a bead, the pivot or the scene may be gone by
    // then.
    auto settle = [pivotRef, a, c, self] {
        engine::GameObject* p = pivotRef.Get();
        if (!p) return;
        for (const engine::Ref<Bead>& bead : {a, c}) {
            Bead* live = bead.Get();
            if (!live || live->GetGameObject().Parent() != p) continue;
            Gameplay* scene = self.Get();
            engine::GameObject* home = scene ? scene->BeadParent() : nullptr;
            live->GetGameObject().SetParent(home, true);
            live->GetTransform().SetLocalRotation(0);
            engine::Vec3 at = live->GetTransform().LocalPosition();
            at.z = -1;
            // Back on its cell's point exactly: the turn leaves float noise behind.
            if (scene)
                for (int32_t yy = 0; yy < HEIGHT; ++yy)
                    for (int32_t xx = 0; xx < WIDTH; ++xx)
                        if (scene->BeadAt(xx, yy) == live) at = BeadPosToBoardPos(static_cast<float>(xx), static_cast<float>(yy), -1);
            live->GetTransform().SetLocalPosition(at);
        }
        if (auto* pooled = p->GetComponent<PooledObject>())
            pooled->Recycle();
        else
            engine::Destroy(p);
    };
    auto turn = engine::TweenRotateZ(pt, clockwise ? -180.0f : 180.0f, SWAP_SECONDS, true);
    // Settling hangs on the kill, so a swap cut short by FinishSwapAnimations puts its beads back
    // too.
    turn->OnUpdate(keepUpright)->OnKill(settle);
    swapTweens.push_back(turn);
    std::erase_if(swapTweens, [](const engine::TweenPtr& t) { return !t->IsActive(); });
}

// Takes the list out of the member before killing, so a callback that touches swapTweens cannot
// disturb the loop.
void Gameplay::FinishSwapAnimations() {
    auto running = std::move(swapTweens);
    swapTweens.clear();
    for (auto& tween : running)
        if (tween->IsActive()) tween->Kill(true);
}

void Gameplay::OnMouseUp() {
    // A release ends the drag whatever the board does meanwhile: the bead leaves the hand.
    if (dragBead || startBead) EndOp();
}

// Ends a drag in either case: a press without a swap just restores the bead, while a drag that
// swapped also starts EndTurn. The phase changes first, so a second call finds it no longer in
// Move.
void Gameplay::EndOp() {
    // Only a drag that swapped ends the turn, and only once.
    const bool moved = phase == GamePhase::Move;
    if (moved) phase = GamePhase::TurnEnd;
    if (Bead* carried = dragBead.Get()) {
        // The copy was enlarged to 1.2 for the drag; its scale is put back before the pool can
        // hand it out again.
        carried->Clear();
        carried->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* pooled = carried->GetComponent<PooledObject>())
            pooled->Recycle();
        else
            engine::Destroy(&carried->GetGameObject());
    }
    if (Bead* pressed = startBead.Get()) EffectUtils::SetAlpha(pressed->GetGameObject(), 1);
    dragBead.Reset();
    startBead.Reset();
    if (moved) EndTurn().Forget();
}

// Reads items of two digits, column then row, split by commas: "21,31,32" becomes (2,1), (3,1),
// (3,2). Characters after the second in an item are ignored. An empty text or a trailing comma
// gives an empty item and is refused. The cells are stored only after all items pass, so a bad
// text leaves the present route as it was.
void Gameplay::GuidePath(std::string_view path) {
    std::vector<RoutePos> cells;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(',', begin);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view item = path.substr(begin, end - begin);
        if (item.size() < 2 || !std::isdigit(static_cast<unsigned char>(item[0])) ||
            !std::isdigit(static_cast<unsigned char>(item[1])) || item[0] - '0' >= WIDTH || item[1] - '0' >= HEIGHT) {
            engine::LogError("battle scene: the tutorial route \"{}\" has an item \"{}\" that is no cell", path, item);
            return;
        }
        cells.push_back({item[0] - '0', item[1] - '0'});
        begin = end + 1;
    }
    ShowRoute(cells);
    showingHint = true;
    hintStartTime = GetTimeStamp();
    guideRoute = cells;
    guideRouteIndex = 0;
    // The route opens the board only where the board waits between turns: not during a drag,
    // a front skill, a turn on its way or in its replay, nor after a turn of unknown outcome
    // or the battle's end.
    if (phase == GamePhase::TurnEnd && inStage && turnsRunning == 0 && !turnOutcomeUnknown) phase = GamePhase::Prepare;
}

Proto::BoardPos Gameplay::GetStartPos() const {
    Proto::BoardPos pos;
    pos.set_x(moveStartPos.x);
    pos.set_y(moveStartPos.y);
    return pos;
}

// Lists the cells entered, in order and with repeats. The cell of the press is not among them: a
// drag from (2,1) right and then up gives (3,1), (3,2), with (2,1) coming from GetStartPos.
void Gameplay::SaveMovePath(google::protobuf::RepeatedPtrField<Proto::BoardPos>* list) const {
    for (const BoardCell& cell : movePath) {
        auto* pos = list->Add();
        pos->set_x(cell.x);
        pos->set_y(cell.y);
    }
}

// Undoes a drag by repeating its swaps from last to first. Unlike movePath, the path given here
// must begin with the starting cell: for A, B, C it swaps C with B, then B with A. A path of fewer
// than two cells swaps nothing.
void Gameplay::RestoreDrag(const std::vector<BoardCell>& path) {
    // Running turns are finished first, so that none of them moves a bead after it has been put
    // back.
    FinishSwapAnimations();
    for (size_t i = path.size(); i-- > 1;) {
        const BoardCell a = path[i], b = path[i - 1];
        if (a.x < 0 || a.x >= WIDTH || a.y < 0 || a.y >= HEIGHT || b.x < 0 || b.x >= WIDTH || b.y < 0 || b.y >= HEIGHT) continue;
        std::swap(beads[static_cast<size_t>(a.y)][static_cast<size_t>(a.x)], beads[static_cast<size_t>(b.y)][static_cast<size_t>(b.x)]);
    }
    // The swaps above changed only the grid; this brings the beads on the path to the points of
    // their restored cells.
    for (const BoardCell& cell : path)
        if (Bead* bead = BeadAt(cell.x, cell.y)) {
            if (engine::GameObject* layer = BeadParent()) bead->GetGameObject().SetParent(layer, false);
            bead->GetTransform().SetLocalRotation(0);
            bead->GetTransform().SetLocalPosition(BeadPosToBoardPos(static_cast<float>(cell.x), static_cast<float>(cell.y), -1));
        }
}

}  // namespace game
