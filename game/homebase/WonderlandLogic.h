#pragma once
// The home base's operations: collecting rewards, levelling and re-skinning buildings,
// buying building-shop offers, and the client's own reward clock. Each request patches the
// copy only after the server's result 0; a request of one kind already in flight makes a
// second tap do nothing, so a double tap spends once.

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/homebase/Building.h"
#include "game/homebase/MapData.h"

namespace game {

class WonderlandLogic : public Singleton<WonderlandLogic> {
public:
    // A built building is ready to collect this long after its last collection.
    static constexpr int64_t REWARD_READY_MS = 3600000;

    // The map file as the join loaded it.
    MapData mapData;
    // The selected slot: what level-up (1804) and appearance selection (1805) act on.
    int32_t buildingPos = 0;
    // The slot of the icon last clicked; the level-up window plays its show on it. -1: none.
    int32_t lastBuildingIconPos = -1;

    // What the open home-base scene does for the logic: reload the picture of a slot's icon
    // after its appearance changed. Empty while no scene is open.
    std::function<engine::Task<void>(int32_t pos)> reloadAppearance;
    // Called after a selected appearance was stored (the appearance window refreshes).
    std::function<void()> appearanceSelected;

    engine::Task<void> ReceiveBuildingReward(int32_t pos);
    engine::Task<void> ReceiveAllBuildingReward();
    // True when the server built or raised the building.
    engine::Task<bool> LevelUpBuilding();
    engine::Task<void> SelectBuildingAppearance(int32_t appearance);
    engine::Task<void> BuyWonderlandShopItem(int32_t pos, int32_t shopItemId, int32_t num);

    // A built building of the copy was collected at least REWARD_READY_MS ago.
    bool CanReceiveReward() const;
    // Moves the building's clock as the server's collection at `realCurrentTime` did: a full
    // store restarts both clocks there; otherwise the clock moves by the whole intervals
    // produced, the part of an interval not yet complete staying to be collected.
    static void UpdateBuildingReward(Building& building, int64_t realCurrentTime);

    // Requests in flight, for the windows' buttons and for tests.
    bool LevelUpInFlight() const { return levelUpInFlight; }

private:
    std::set<int32_t> receiveInFlight;
    bool receiveAllInFlight = false;
    bool levelUpInFlight = false;
    bool appearanceInFlight = false;
    bool buyInFlight = false;
};

}  // namespace game
