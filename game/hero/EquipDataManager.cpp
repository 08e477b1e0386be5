/*
 * Keeps the equipment map in step with the server. Both full loads share one path that builds a
 * new map aside and swaps it in after the reply, while pushes patch the current map directly. The
 * generation counter ties a reply to the session that asked for it.
 */
#include "game/hero/EquipDataManager.h"

#include "engine/core/Log.h"
#include "game/config/PropEquip.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

bool KnownEquip(const Proto::EquipData& data, const char* where) {
    if (PropEquip::Get(data.equipid())) return true;
    engine::LogWarning("{}: piece {} of unknown equipment {} skipped", where, data.equipuid(), data.equipid());
    return false;
}

}  // namespace

engine::Task<bool> EquipDataManager::LoadData() { return Load(false); }

engine::Task<bool> EquipDataManager::ReloadData() {
    if (!co_await Load(true)) co_return false;
    Events::OnEquipChanged.Fire();
    co_return true;
}

engine::Task<bool> EquipDataManager::Load(bool reuse) {
    // Noted before the wait and compared after it. If it was 3 here and ClearData made it 4
    // meanwhile, the reply belongs to the old session and must not refill the store.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadEquipDataRspMsg>(CmdCode::LoadEquipData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("equipment arrived after logout: dropped");
        co_return false;
    }
    EquipMap loaded;
    // A successful reply without data leaves `loaded` empty, so the swap below empties the store.
    if (result.data) {
        for (const auto& data : result.data->equips()) {
            if (!KnownEquip(data, "equipment load")) continue;
            // Reuse keeps the pointers held by lists and windows valid, and they see the new
            // values.
            std::shared_ptr<Equip> equip = reuse ? FindEquipShared(data.equipuid()) : nullptr;
            if (!equip) equip = std::make_shared<Equip>();
            equip->Load(data);
            // If a uid is listed twice, the later record wins.
            loaded.insert_or_assign(data.equipuid(), std::move(equip));
        }
    }
    equips = std::move(loaded);
    co_return true;
}

void EquipDataManager::ClearData() {
    ++generation;
    equips.clear();
}

void EquipDataManager::UpdateEquip(const Proto::CmdPushUpdateEquipRspMsg& data) {
    for (const auto& add : data.addequips()) {
        if (!KnownEquip(add, "push 2201 add")) continue;
        auto equip = std::make_shared<Equip>();
        equip->Load(add);
        equips.insert_or_assign(add.equipuid(), std::move(equip));
    }
    for (const auto& update : data.updateequips()) {
        Equip* equip = FindEquip(update.equipuid());
        if (!equip) {
            engine::LogWarning("push 2201: update of piece {} that is not held skipped", update.equipuid());
            continue;
        }
        if (!KnownEquip(update, "push 2201 update")) continue;
        equip->Load(update);
        // Fires inside the loop, so listeners run before the push's later updates and its removals
        // are applied.
        if (equip->equippedHeroUid != 0) Events::OnHeroChanged.Fire();
    }
    for (int64_t uid : data.removeequips()) equips.erase(uid);
}

Equip* EquipDataManager::FindEquip(int64_t equipUid) const { return FindEquipShared(equipUid).get(); }

std::shared_ptr<Equip> EquipDataManager::FindEquipShared(int64_t equipUid) const {
    auto it = equips.find(equipUid);
    return it == equips.end() ? nullptr : it->second;
}

}  // namespace game
