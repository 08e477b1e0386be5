#pragma once
// What the shop tests share: the player-state fixture (connected to the scripted server, with
// the player's stores and fakes) with the tables the shop reads, the shop's push handlers and
// registrations, the SDK bridge over a recording publisher SDK, texts that name their id, and
// builders of the server's messages.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "CmdBattlePass.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdDebug.pb.h"
#include "CmdDraw.pb.h"
#include "CmdItem.pb.h"
#include "CmdMail.pb.h"
#include "CmdPlayer.pb.h"
#include "game/config/AllTables.h"
#include "game/player/CurrencyDataManager.h"
#include "game/shop/DrawDataManager.h"
#include "game/player/CurrencyHandler.h"
#include "game/player/HeroStorePort.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/player/PlayerDataManager.h"
#include "game/shop/AchievementHandler.h"
#include "game/shop/BattlePassHandler.h"
#include "game/shop/PayHandler.h"
#include "game/session/BelvattSdk.h"
#include "game/session/Sdk.h"
#include "game/shop/ShopFeatures.h"
#include "game/shop/StoreHandler.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/TableTexts.h"
#include "tests/support/Require.h"

namespace shoptest {

// A battle-pass task's progress as the server sends it.
inline game::Proto::BattlePassTaskData PassTaskData(int32_t id, int64_t value, int32_t state = 0) {
    game::Proto::BattlePassTaskData t;
    t.set_taskid(id);
    t.set_value(value);
    t.set_state(state);
    return t;
}

// A draw type's counters as the server sends them (its `pool` field carries the type).
inline game::Proto::DrawStateData DrawStateData(int32_t type, int32_t sr, int32_t up) {
    game::Proto::DrawStateData s;
    s.set_pool(type);
    s.set_srcount(sr);
    s.set_upcount(up);
    return s;
}

using playertest::ItemData;

class ShopTest : public playertest::PlayerStateTest {
protected:
    ShopTest() {
        for (auto load : {&game::PropItem::Load, &game::PropCurrency::Load, &game::PropHero::Load,
                          &game::PropReward::Load, &game::PropGoods::Load, &game::PropStore::Load,
                          &game::PropStoreItem::Load, &game::PropStorePack::Load, &game::PropDrawType::Load,
                          &game::PropDraw::Load, &game::PropDrawPool::Load, &game::PropSevenDays::Load,
                          &game::PropStage::Load, &game::PropBattlePass::Load, &game::PropBattlePassReward::Load,
                          &game::PropBattlePassTask::Load, &game::PropAchievementRecord::Load,
                          &game::PropAchievementTask::Load, &game::PropAchievementTaskLevel::Load,
                          &game::PropActivityPack::Load, &game::PropEquip::Load, &game::PropHeroQuality::Load,
                          &game::PropQuality::Load, &game::PropEnergyPrice::Load}) {
            auto task = load();
            EXPECT_TRUE(task.IsCompleted());
            task.Result();
        }
        // Each text names its id and arguments, so a test reads which text showed.
        for (int32_t id : {2701, 2704, 3203, 3204}) messages->texts[id] = "t" + std::to_string(id);
        for (int32_t id : {2702, 2708}) messages->texts[id] = "t" + std::to_string(id) + "({0})";
        for (int32_t id : {2703}) messages->texts[id] = "t" + std::to_string(id) + "({0},{1})";
        messages->texts[901] = "t901({0},{1},{2})";
        // Payments go through the bridge the device uses, into a recording publisher SDK.
        game::Sdk::Instance().Init(std::make_shared<game::BelvattSdk>());
        game::RegisterShopFeatures();
        net().RegisterHandler<game::PayHandler>();
        net().RegisterHandler<game::StoreHandler>();
        net().RegisterHandler<game::BattlePassHandler>();
        net().RegisterHandler<game::AchievementHandler>();
    }

    // Runs a load against the scripted reply and returns its outcome.
    template <class Manager>
    bool Load(Manager& manager, int32_t cmd, int32_t code, const google::protobuf::MessageLite& reply) {
        server.Expect(cmd).Reply(static_cast<int16_t>(code), reply);
        auto task = manager.LoadData();
        return Finish(task) && task.Result();
    }
    // Runs a task to its end over loopback; false (and the test failed) when it does not end.
    [[nodiscard]] bool Run(engine::Task<void> task) {
        if (!host.RunUntilIo([&] { return task.IsCompleted(); })) return false;
        task.Result();
        return true;
    }
    template <class T>
    T Run(engine::Task<T> task) {
        testsupport::Require(host.RunUntilIo([&] { return task.IsCompleted(); }), "the task did not end");
        return task.Result();
    }
    // Waits until the server has taken `count` requests of `cmd`.
    void SeeRequests(int32_t cmd, int count) {
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(cmd) >= count; })) << cmd;
    }
    std::shared_ptr<sessiontest::FakePublisherSdk> publisher = sessiontest::FakePublisherSdk::Install();

    // The player's coin and friend points, as the join's load gives them.
    void SetCurrencies(int32_t coin, int32_t friendPoint = 0) {
        game::Proto::CmdLoadCurrencyDataRspMsg reply;
        reply.set_coin(coin);
        reply.set_friendpoint(friendPoint);
        ASSERT_TRUE(Load(game::CurrencyDataManager::Instance(), game::CmdCode::LoadCurrencyData, 0, reply));
    }
    // The draw state of the sample types (1 normal: SR 10, UP 1; 2 friendship; 3 activity: SR
    // 20 and `upActivity`) with the activity pool served and five draws made today.
    void LoadDraw(int32_t activityPool, int32_t upActivity = 0) {
        game::Proto::CmdLoadDrawDataRspMsg reply;
        *reply.add_drawstates() = DrawStateData(1, 10, 1);
        *reply.add_drawstates() = DrawStateData(2, 0, 0);
        *reply.add_drawstates() = DrawStateData(3, 20, upActivity);
        reply.set_activitypoolid(activityPool);
        reply.set_drawcount(5);
        ASSERT_TRUE(Load(game::DrawDataManager::Instance(), game::CmdCode::LoadDrawData, 0, reply));
    }
    // Gives the player these item stacks, as the join's load does.
    void SetItems(std::initializer_list<game::Proto::ItemData> stacks) {
        game::Proto::CmdLoadItemDataRspMsg reply;
        for (const auto& s : stacks) *reply.add_items() = s;
        ASSERT_TRUE(Load(game::ItemDataManager::Instance(), game::CmdCode::LoadItemData, 0, reply));
    }
    void SetPlayer(int64_t id, const std::string& name, int32_t level) {
        game::Proto::CmdLoadPlayerDataRspMsg reply;
        auto* p = reply.mutable_player();
        p->set_id(id);
        p->set_name(name);
        p->set_level(level);
        ASSERT_TRUE(Load(game::PlayerDataManager::Instance(), game::CmdCode::LoadPlayerData, 0, reply));
    }
    // The dialogs shown, as "kind:text".
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& d : messages->dialogs) out.push_back(d.kind + ":" + d.text);
        return out;
    }
};

}  // namespace shoptest
