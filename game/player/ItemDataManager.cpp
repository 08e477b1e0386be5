#include "game/player/ItemDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/config/PropItem.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

// A stack of an item the local table lacks (tables older than the server) is kept, so counts
// and costs stay the server's; windows show it with placeholder looks.
void NoteUnknownItem(const Proto::ItemData& data, const char* where) {
    if (!PropItem::Get(data.itemid()))
        engine::LogWarning("{}: stack {} of unknown item {} kept", where, data.itemuid(), data.itemid());
}

void Put(ItemMap& map, const Proto::ItemData& data) {
    auto item = std::make_unique<Item>();
    item->Load(data);
    map.insert_or_assign(data.itemuid(), std::move(item));
}

}  // namespace

engine::Task<bool> ItemDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadItemDataRspMsg>(CmdCode::LoadItemData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("item stacks arrived after logout: dropped");
        co_return false;
    }
    auto loaded = std::make_unique<ItemMap>();
    // An account without items may get a reply without body.
    if (result.data) {
        for (const auto& data : result.data->items()) {
            NoteUnknownItem(data, "item load");
            Put(*loaded, data);
        }
    }
    items = std::move(loaded);
    co_return true;
}

engine::Task<bool> ItemDataManager::ReloadData() {
    if (!co_await LoadData()) co_return false;
    Events::OnItemChanged.Fire();
    co_return true;
}

void ItemDataManager::ClearData() {
    ++generation;
    items.reset();
}

bool ItemDataManager::UpdateItem(const Proto::CmdPushUpdateItemRspMsg& data) {
    if (!items) {
        engine::LogWarning("push 601 without item stacks: dropped");
        return false;
    }
    for (const auto& add : data.additems()) {
        NoteUnknownItem(add, "push 601 add");
        Put(*items, add);
    }
    for (const auto& update : data.updateitems()) {
        auto it = items->find(update.itemuid());
        if (it == items->end()) {
            engine::LogWarning("push 601: update of stack {} that is not held skipped", update.itemuid());
            continue;
        }
        NoteUnknownItem(update, "push 601 update");
        it->second->Load(update);
    }
    for (int64_t uid : data.removeitems()) items->erase(uid);
    return true;
}

int32_t ItemDataManager::GetItemNum(int32_t itemId) const {
    if (!items) return 0;
    // Counts are the server's; their sum is kept in range rather than wrapped.
    int64_t sum = 0;
    for (const auto& [uid, item] : *items)
        if (item->itemId == itemId) sum += item->itemNum;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace game
