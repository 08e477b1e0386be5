/*
 * Puts a marker on the map for each unfinished commission that has a place there, and keeps
 * chapter-map markers within view. CommissionMarkerSet takes markers from its pool, gives them
 * home and level, and orders them by height. Each chapter-map marker then has the map window
 * constrain its home position every update and turns when it is held away from it. The inPosition
 * flag carries the outcome to the tap, which acts only at home. The badge node looks for
 * unfinished commissions on other maps than the one shown.
 */
#include "game/campaign/CommissionMapPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/CommissionLogic.h"
#include "game/campaign/UIMap.h"
#include "game/config/ConstCommission.h"
#include "game/config/PropCommissionLevel.h"
#include "game/core/Events.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Differences below this count as being at home, so rounding in the constrained position doesn't
// tilt a marker. It is also the smallest horizontal difference AngleToHome divides by.
constexpr float kAtHome = 0.01f;
constexpr float kPi = 3.14159265f;
// More finished commissions than this darken the map badges for the day.
constexpr int32_t kFinishedForTheDay = 3;

}  // namespace

void CommissionMapPlayer::Bind(ViewBinder& b) {
    b(plotPlayer, "plotPlayer");
    b(buttonCommission, "buttonCommission");
}

void CommissionMapPlayer::Start() {
    UISubCtrlBase::Start();
    // The handler holds a Ref and tests it on each click, so a click that comes after the marker
    // is gone does nothing.
    if (buttonCommission)
        buttonCommission->onClick.Add([self = engine::Ref<CommissionMapPlayer>(this)] {
            if (self) self->OnClick();
        });
}

void CommissionMapPlayer::SetCommission(int32_t id, int32_t level) {
    commissionId = id;
    commissionLevel = level;
    // Without a level row both numbers are still stored and the icon stays as it was.
    if (const PropCommissionLevel* row = CommissionLogic::LevelRow(id, level); row && plotPlayer)
        plotPlayer->SetIcon(row->effect, row->hero);
}

void CommissionMapPlayer::OnClick() {
    if (bigMap) {
        const PropCommissionLevel* row = CommissionLogic::LevelRow(commissionId, commissionLevel);
        UIMap* window = UIManager::Instance().GetUI<UIMap>();
        if (row && window && window->Ctrl()) window->OpenSubMap(row->map).Forget();
        return;
    }
    if (!moving && inPosition) CommissionLogic::Instance().CommissionGo(true, commissionId);
}

void CommissionMapPlayer::StandUpright() {
    if (plotPlayer) {
        plotPlayer->GetTransform().SetLocalRotation(0);
        if (plotPlayer->icon) plotPlayer->icon->GetTransform().SetLocalRotation(0);
    }
    inPosition = true;
}

float CommissionMapPlayer::AngleToHome(float cx, float cy, float hx, float hy) {
    if (std::fabs(cx - hx) < kAtHome) return cy < hy ? 0.0f : 180.0f;
    float angle = std::atan((cy - hy) / (cx - hx)) * 180.0f / kPi;
    // atan only covers -90 to 90 degrees and can't tell left from right, so a home to the right
    // gets half a turn more. From (0, 0), a home at (10, 0) gives 0 + 180 - 90 = 90, and one at
    // (-10, 0) gives 0 - 90 = -90.
    if (cx < hx) angle += 180.0f;
    return angle - 90.0f;
}

void CommissionMapPlayer::Update() {
    if (bigMap) return;
    // While the window animates the marker its position is left alone here, as writing it would
    // undo the movement; only the rotation is kept at 0.
    if (moving) {
        StandUpright();
        return;
    }
    UIMap* window = UIManager::Instance().GetUI<UIMap>();
    if (!window || !window->Ctrl()) return;
    engine::Transform& transform = GetTransform();
    // Constrained from the home point, not from where the marker stands now, so it slides back and
    // settles at home once the view allows it.
    const engine::Vec3 held = window->ConstrainPlotMapPlayerPosition(x, y, transform.LocalPosition().z);
    transform.SetLocalPosition(held);
    if (std::fabs(held.x - x) < kAtHome && std::fabs(held.y - y) < kAtHome) {
        StandUpright();
        return;
    }
    const float angle = AngleToHome(held.x, held.y, x, y);
    if (plotPlayer) {
        plotPlayer->GetTransform().SetLocalRotation(angle);
        if (plotPlayer->icon) plotPlayer->icon->GetTransform().SetLocalRotation(-angle);
    }
    inPosition = false;
}

// ---- the markers of one map ---------------------------------------------------------------

void CommissionMarkerSet::Initialize(engine::GameObject* templateObject) {
    // Must come before the pool is dropped, since Clear hands the markers back to the pool they
    // came from. With no template the set stays without a pool, and Add then returns null.
    Clear();
    pool.reset();
    if (!templateObject) return;
    templateObject->SetActive(false);
    engine::GameObject* parent = templateObject->Parent();
    pool = std::make_shared<ObjectPool>(*templateObject, parent ? &parent->GetTransform() : nullptr);
}

void CommissionMarkerSet::Clear() {
    // A Ref gives null once its marker has been destroyed, for instance along with the view; such
    // entries are just forgotten.
    for (auto& [id, marker] : markers)
        if (CommissionMapPlayer* live = marker.Get(); live && pool) pool->Recycle(*live);
    markers.clear();
}

CommissionMapPlayer* CommissionMarkerSet::Add(engine::GameObject& parent, int32_t commissionId, int32_t level, float hx,
                                              float hy, bool bigMap) {
    if (!pool) return nullptr;
    auto* marker = pool->Spawn<CommissionMapPlayer>(&parent, engine::Vec3{hx, hy, 0});
    if (!marker) return nullptr;
    // A pooled marker may carry values from its last use, so home, flags, rotation and icon are
    // all set anew. StandUpright also undoes a tilt left from being held at the edge.
    marker->x = hx;
    marker->y = hy;
    marker->bigMap = bigMap;
    marker->moving = false;
    marker->StandUpright();
    marker->SetCommission(commissionId, level);
    markers[commissionId] = engine::Ref<CommissionMapPlayer>(marker);
    return marker;
}

void CommissionMarkerSet::Rebuild(engine::GameObject& parent, bool bigMap,
                                  const std::function<std::optional<engine::Vec2>(const PropCommissionLevel&)>& home) {
    // Emptied first, so each id added below is new to the map and no marker is left behind
    // untracked.
    Clear();
    for (const auto& [id, state] : CommissionDataManager::Instance().commissionStates) {
        if (state.state == ConstCommission::COMMISSION_STATE_COMPLETED) continue;
        const PropCommissionLevel* level = CommissionLogic::LevelRow(id, state.level);
        // `home` is asked only when the level has a row; an empty answer from it means that no
        // marker is added.
        const std::optional<engine::Vec2> at = level ? home(*level) : std::nullopt;
        if (at) Add(parent, id, state.level, at->x, at->y, bigMap);
    }
    SortByY();
}

void CommissionMarkerSet::SortByY() {
    std::vector<CommissionMapPlayer*> sorted;
    for (const auto& [id, marker] : markers)
        if (CommissionMapPlayer* live = marker.Get()) sorted.push_back(live);
    // Highest y first; the stable sort keeps markers of equal y in id order, so their overlap
    // doesn't change between calls.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->y > b->y; });
    // Moving each to the end in turn leaves them in sorted order: for y 30, 10 and 20 the siblings
    // end as 30, 20, 10, and the one at 10 is drawn on top.
    for (CommissionMapPlayer* marker : sorted) marker->GetGameObject().SetAsLastSibling();
}

void CommissionMarkerSet::Show(bool shown) {
    for (const auto& [id, marker] : markers)
        if (CommissionMapPlayer* live = marker.Get()) live->GetGameObject().SetActive(shown);
}

CommissionMapPlayer* CommissionMarkerSet::Get(int32_t commissionId) const {
    auto it = markers.find(commissionId);
    return it == markers.end() ? nullptr : it->second.Get();
}

// ---- the big-map badge --------------------------------------------------------------------

void CommissionBigMapRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // The answer depends on the list and on the map being shown, so a change of either must
    // recompute it.
    Subscribe(Events::OnCommissionChanged, [this] { UpdateState(); });
    Subscribe(Events::OnMapChanged, [this] { UpdateState(); });
}

bool CommissionBigMapRedDotNode::IsRedDot() {
    const auto& data = CommissionDataManager::Instance();
    const UIMap* window = UIManager::Instance().GetUI<UIMap>();
    // Without a map window there is no current map to compare with, so the badge stays off.
    if (data.commissionStates.empty() || !window) return false;
    if (data.FinishedCount() > kFinishedForTheDay) return false;
    for (const auto& [id, state] : data.commissionStates) {
        if (state.state == ConstCommission::COMMISSION_STATE_COMPLETED) continue;
        const PropCommissionLevel* row = CommissionLogic::LevelRow(id, state.level);
        // One unfinished commission on another map is enough; those on the shown map have their
        // own markers and don't light the badge.
        if (row && row->map != window->GetMapId()) return true;
    }
    return false;
}

}  // namespace game
