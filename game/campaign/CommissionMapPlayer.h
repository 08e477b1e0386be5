#pragma once
// The side-commission markers of the campaign maps. A marker shows its commission's current
// level (the level's effect state and hero portrait) at a home point: on the big map that is
// the point of the level's chapter map, on a chapter map the level's own position. A tap on a
// big-map marker opens that chapter map; a tap on a chapter-map marker goes to the commission
// (as a map marker: an accepted target commission opens its window). A chapter-map marker whose
// home is outside the visible viewport is held at the viewport's edge, turned toward its home,
// and cannot be tapped there.
//
// The big-map commission badge ("BigMap/Commission") is lit while the map window shows a
// chapter map and an unfinished commission waits on another one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/campaign/PlotMapPlayer.h"
#include "game/core/ObjectPool.h"
#include "game/ui/RedDotNode.h"
#include "game/ui/UICtrlBase.h"

namespace game {

struct PropCommissionLevel;

class CommissionMapPlayer : public UISubCtrlBase {
public:
    PlotPlayer* plotPlayer = nullptr;
    engine::Button* buttonCommission = nullptr;

    int32_t commissionId = 0;
    int32_t commissionLevel = 0;
    // The home position, in the map's local units.
    float x = 0;
    float y = 0;
    bool bigMap = false;
    // Set while the map window animates the marker to its next level.
    bool moving = false;
    bool inPosition = true;

    void Bind(ViewBinder& b) override;
    // Stores both and shows the level row's icon.
    void SetCommission(int32_t commissionId, int32_t level);
    void OnClick();
    // Rotation 0 on the marker and its portrait, and tappable.
    void StandUpright();

    // The angle (degrees about the depth axis) that turns a marker at (cx, cy) toward its
    // home (hx, hy); the portrait turns back by the same angle.
    static float AngleToHome(float cx, float cy, float hx, float hy);

protected:
    void Start() override;
    void Update() override;
};

// The markers of one map: copies of the map's marker template from a pool of its own (parked
// beside the template, so they go with the view), keyed by commission id.
class CommissionMarkerSet {
public:
    // `templateObject` is the inactive marker template under the map.
    void Initialize(engine::GameObject* templateObject);
    // Every marker back to the pool.
    void Clear();
    // A marker of the commission at its level, at home (hx, hy) under `parent`, active.
    CommissionMapPlayer* Add(engine::GameObject& parent, int32_t commissionId, int32_t level, float hx, float hy, bool bigMap);
    // Every marker back to the pool, then one under `parent` per unfinished commission whose
    // current level `home` places (none: not on this map), sorted by y.
    void Rebuild(engine::GameObject& parent, bool bigMap,
                 const std::function<std::optional<engine::Vec2>(const PropCommissionLevel&)>& home);
    // Markers lower on the map draw over higher ones: highest home y first in sibling order.
    void SortByY();
    void Show(bool shown);
    CommissionMapPlayer* Get(int32_t commissionId) const;
    const std::map<int32_t, engine::Ref<CommissionMapPlayer>>& Markers() const { return markers; }

private:
    std::shared_ptr<ObjectPool> pool;
    std::map<int32_t, engine::Ref<CommissionMapPlayer>> markers;
};

// "BigMap/Commission".
class CommissionBigMapRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
