#pragma once
// The account's item stacks by uid. Only the server changes them: the join's load, the reload
// after a re-established login and push 601. Windows refresh on Events::OnItemChanged.
//
// Stacks are kept behind stable addresses: an update changes the held Item in place, so an
// Item* that a window holds sees the new count; an add of a held uid, a removal, a reload and
// logout end the old object.
//
// Entries are checked on arrival: an update of a uid that is not held is logged and skipped;
// the rest of the message applies. A stack whose item id is not in the item table is logged
// and kept (its count is the server's; windows show it with placeholder looks).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "CmdItem.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/player/Item.h"
#include "game/protocol/Proto.h"

namespace game {

using ItemMap = std::unordered_map<int64_t, std::unique_ptr<Item>>;

class ItemDataManager : public BaseDataManager<ItemDataManager> {
public:
    // Command 600: result 0 replaces the map with the reply's stacks (a later entry of an
    // equal uid replacing the earlier) and succeeds; any other result fails and keeps the map.
    engine::Task<bool> LoadData() override;
    // After a re-established login: LoadData, then OnItemChanged when it succeeded.
    engine::Task<bool> ReloadData() override;
    // Logout: no map.
    void ClearData() override;

    // The body of push 601: adds, then updates, then removals, each in message order. Without
    // a map (not joined) nothing is applied and false is returned.
    bool UpdateItem(const Proto::CmdPushUpdateItemRspMsg& data);

    // The sum of the counts of every stack of `itemId`; 0 when none is held or there is no map.
    int32_t GetItemNum(int32_t itemId) const;

    // The stacks by uid, in no order; null before the first load and after logout.
    const ItemMap* Items() const { return items.get(); }

private:
    std::unique_ptr<ItemMap> items;
    uint64_t generation = 0;
};

}  // namespace game
