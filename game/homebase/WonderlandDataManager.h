#pragma once
// The home base's buildings and building shops, loaded at the join (command 1800) and again
// at every day change; push 1807 replaces one shop.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "CmdWonderland.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/homebase/Building.h"

namespace game {

class WonderlandDataManager : public BaseDataManager<WonderlandDataManager>, public IDayChangeHandler {
public:
    using BuildingMap = std::map<int32_t, std::unique_ptr<Building>>;

    // Command 1800 (no body). Result 0 replaces both maps whole (a later record of a slot
    // replaces an earlier one; a building whose id has no table row is logged and left out);
    // any other result gives false and keeps both.
    engine::Task<bool> LoadData() override;
    // Logout: the buildings become absent. The shops stay until the next load replaces them;
    // nothing reads them before it.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnWonderlandShopChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    // The building of a slot; null when the slot is not in the copy (or nothing is loaded).
    Building* GetBuilding(int32_t pos) const;
    // The buildings of the last load, by slot; null before the first load and after logout.
    const BuildingMap* Buildings() const { return buildings ? &*buildings : nullptr; }

    const std::map<int32_t, WonderlandShop>& Shops() const { return shops; }
    WonderlandShop* GetShop(int32_t pos);
    // Push 1807: reloads the existing shop of the message's slot and fires
    // OnWonderlandShopChanged; a slot without a shop changes nothing and fires nothing.
    void UpdateWonderlandShop(const Proto::CmdPushWonderlandShopUpdateRspMsg& msg);

private:
    std::optional<BuildingMap> buildings;
    std::map<int32_t, WonderlandShop> shops;
    // Moves on at every logout, so a load reply that arrives after it is not stored.
    uint64_t generation = 0;
};

}  // namespace game
