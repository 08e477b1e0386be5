// Arbitrary push bodies of player state (301, 302, 601, 801, 1100) through the push dispatch
// into the player record, the currency and item stores and the reward queue, then the reward
// model over what was queued. The stores are first filled by their real loads against a
// loopback server. Nothing may crash, throw out or overflow.

#include <cstdint>
#include <memory>
#include <vector>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayer.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/TableSource.h"
#include "game/net/FrameCodec.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/CurrencyHandler.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerHandler.h"
#include "game/player/RewardHandler.h"
#include "game/player/RewardLogic.h"
#include "game/protocol/CmdCode.h"
#include "fuzz/targets/LoopbackFuzzSupport.h"
#include "tools/localserver/GameServer.h"

namespace {

using namespace game;

// The input's first byte modulo 5 picks the entry and the rest is the body: a first byte of 7
// gives 7 % 5 = 2, PushUpdateItem. Reordering or extending the list changes which push a saved
// input reaches.
constexpr int32_t kPushes[] = {CmdCode::PushPlayerLevel, CmdCode::PushPlayerInfo, CmdCode::PushUpdateItem,
                               CmdCode::PushUpdateCurrency, CmdCode::PushReward};

using fuzzsupport::Bytes;
using fuzzsupport::Run;

// Runs once, in a fixed order: tables, then the server's answers, then the connection and loads,
// then the handlers. The server needs its answers before ConnectAndLoad, which aborts when a load
// fails or does not finish.
struct Setup {
    engine::Engine engine;
    localserver::GameServer server;

    Setup() {
        engine::SetLogPrinting(false);
        SetTableTextSource(DirectoryTableSource(GAME_ASSETS_ROOT));
        // Each table is run to completion before the next one starts; Run aborts if a task is
        // still pending after 5000 steps.
        for (auto load : {&PropItem::Load, &PropCurrency::Load, &PropEquip::Load, &PropHero::Load}) {
            auto task = load();
            Run(engine, task);
        }
        server.SetHandler([](localserver::GameServer& s, const localserver::Request& r) {
            std::vector<uint8_t> body;
            if (r.cmd == CmdCode::LoadPlayerData) {
                Proto::CmdLoadPlayerDataRspMsg reply;
                reply.mutable_player()->set_level(3);
                body = Bytes(reply);
            } else if (r.cmd == CmdCode::LoadItemData) {
                Proto::CmdLoadItemDataRspMsg reply;
                auto* item = reply.add_items();
                // This uid is the one the trim at the end of each run spares, so the two values
                // must agree.
                item->set_itemuid(1);
                item->set_itemid(10);
                item->set_itemnum(3);
                body = Bytes(reply);
            } else if (r.cmd != CmdCode::LoadCurrencyData) {
                // Currency data falls through with an empty body, which protobuf reads as a
                // message with no fields set. Commands other than the three loads get no reply.
                return;
            }
            s.SendReply(r.connection, r.cmd, r.order, 0, true, body);
        });
        auto& net = NetManager::Instance();
        fuzzsupport::ConnectAndLoad(engine, server.Port(),
                                    {&PlayerDataManager::Instance(), &ItemDataManager::Instance(), &CurrencyDataManager::Instance()});
        net.RegisterHandler<PlayerHandler>();
        net.RegisterHandler<ItemHandler>();
        net.RegisterHandler<CurrencyHandler>();
        net.RegisterHandler<RewardHandler>();
    }
};

// Reads every queued reward through the model, then empties the queues so that memory stays
// bounded across inputs.
void Exercise(RewardLogic& logic) {
    // Pointers to the two queues let one loop handle both and clear the originals, not copies.
    for (auto* queue : {&logic.uiQueue, &logic.levelUpQueue}) {
        for (auto& entry : *queue) {
            logic.SortRewardList(entry.popup.rewards);
            std::vector<RewardPreviewInfo> previews;
            for (const auto& r : entry.popup.rewards) {
                (void)logic.GetRewardHasNum(r.rewardType, r.rewardParam);
                (void)logic.GetRewardName(r.rewardType, r.rewardParam);
                (void)logic.GetRewardIcon(r.rewardType, r.rewardParam);
                // Previews are gathered in the order the sort above left, duplicates included, so
                // the merge sees repeated rewards as they were queued.
                previews.push_back(RewardPreviewInfo::ValueOf(r.rewardType, r.rewardParam, r.rewardNum));
            }
            auto merged = logic.MergeRewardPreviewList(previews);
            logic.SortRewardPreviewList(merged);
        }
        // Cleared only after the loop, since entry refers into the queue.
        queue->clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The setup outlives the call, so the stores carry changes from one input to the next and a
    // result can depend on earlier inputs.
    static Setup setup;
    // An empty input, or one whose frame cannot be encoded, delivers nothing, so the reward pass
    // and the trim are skipped.
    if (!fuzzsupport::DeliverPush(setup.engine, data, size, kPushes)) return 0;
    Exercise(RewardLogic::Instance());
    // Keeps the store from growing without bound across inputs: only stack 1 survives.
    if (const auto* items = ItemDataManager::Instance().Items(); items && items->size() > 64) {
        // The uids are collected into one message first and applied after the loop, so the map is
        // not changed while it is being walked. With 65 stacks, uid 1 among them, the message
        // lists 64 removals; with 64 or fewer no trim happens.
        Proto::CmdPushUpdateItemRspMsg trim;
        for (const auto& [uid, item] : *items)
            if (uid != 1) trim.add_removeitems(uid);
        ItemDataManager::Instance().UpdateItem(trim);
    }
    return 0;
}
