#pragma once
// The client copy of the equipment inventory by unique id. Filled by command 2200 at the
// join, rebuilt in place after a reconnection, emptied at logout, patched by push 2201 and by
// the replies of the equipment operations.
//
// A piece whose table id the equipment table lacks is logged and skipped on arrival, and so
// is a pushed update of a piece that is not held: the rest of the push still applies.

#include <cstdint>
#include <map>
#include <memory>

#include "CmdEquip.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/hero/Equip.h"
#include "game/protocol/Proto.h"

namespace game {

using EquipMap = std::map<int64_t, std::shared_ptr<Equip>>;

class EquipDataManager : public BaseDataManager<EquipDataManager> {
public:
    // Command 2200: result 0 replaces the store with new records (no event); any other result
    // fails and keeps the store.
    engine::Task<bool> LoadData() override;
    // The same request; pieces still listed keep their objects. Fires OnEquipChanged.
    engine::Task<bool> ReloadData() override;
    void ClearData() override;

    // Push 2201: adds, then updates in place (OnHeroChanged for each worn updated piece), then
    // removals.
    void UpdateEquip(const Proto::CmdPushUpdateEquipRspMsg& data);

    // Empty before the first load and after logout.
    const EquipMap& Equips() const { return equips; }
    Equip* FindEquip(int64_t equipUid) const;
    std::shared_ptr<Equip> FindEquipShared(int64_t equipUid) const;
    void RemoveEquip(int64_t equipUid) { equips.erase(equipUid); }

private:
    engine::Task<bool> Load(bool reuse);

    EquipMap equips;
    uint64_t generation = 0;
};

}  // namespace game
