#pragma once
// One item stack. The server names every stack by its uid; one item id may be held in
// several stacks.

#include <cstdint>

#include "CmdItem.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class Item {
public:
    void Load(const Proto::ItemData& data) {
        itemUid = data.itemuid();
        itemId = data.itemid();
        itemNum = data.itemnum();
    }

    int64_t itemUid = 0;
    // A row of PropItem.
    int32_t itemId = 0;
    int32_t itemNum = 0;
};

}  // namespace game
