#pragma once
// What the player-state tests share: the network fixture connected to the scripted server,
// the sample tables the stores and the reward model read, the push handlers of this folder,
// recording fakes of the windows, the SDK and the hero store, and builders of the server's
// messages.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdMail.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdReward.pb.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/PropReward.h"
#include "game/core/MessageService.h"
#include "game/session/Sdk.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/CurrencyHandler.h"
#include "game/player/HeroStorePort.h"
#include "game/player/ItemDataManager.h"
#include "game/player/ItemHandler.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerHandler.h"
#include "game/player/RewardHandler.h"
#include "game/player/RewardLogic.h"
#include "game/player/RewardUiPort.h"
#include "game/ui/IUIView.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/TableTexts.h"

namespace playertest {

using game::Proto::CmdLoadCurrencyDataRspMsg;
using game::Proto::CmdLoadItemDataRspMsg;
using game::Proto::CmdLoadPlayerDataRspMsg;
using game::Proto::CmdPushUpdateItemRspMsg;

// The windows of the reward queue: whether the main screen is open, what was opened and which
// runs flew.
class RecordingRewardUi : public game::RewardUiPort {
public:
    bool mainOpen = true;
    struct Opened {
        game::RewardUIType type;
        game::RewardPopup popup;
    };
    std::vector<Opened> opened;
    // The reward lists of the flights, in order.
    std::vector<std::vector<game::RewardObject>> flights;

    static std::shared_ptr<RecordingRewardUi> Install() {
        auto port = std::make_shared<RecordingRewardUi>();
        Register(port);
        return port;
    }
    bool IsMainUIOpen() override { return mainOpen; }
    void OpenRewardWindow(const game::RewardPopup& popup) override {
        opened.push_back({game::RewardUIType::UI_REWARD, popup});
    }
    void OpenLevelUpWindow(const game::RewardPopup& popup) override {
        opened.push_back({game::RewardUIType::UI_LEVEL_UP, popup});
    }
    void CloseWindow(game::IUIView& view) override { view.Close(); }
    engine::Task<void> PlayRewardsFlyAnimate(game::IUIView& view, std::vector<game::RewardObject> rewardInfoList) override {
        flights.push_back(std::move(rewardInfoList));
        view.Close();
        return engine::CompletedTask();
    }
};

// A window as the queue sees it, with no view: it counts its closes.
class CountingView : public game::IUIView {
public:
    int closes = 0;
    engine::GameObject* PanelRoot() const override { return nullptr; }
    void Dispose() override {}
    game::UICtrlBase* CtrlBase() const override { return nullptr; }
    engine::Task<void> LoadUI() override { return engine::CompletedTask(); }
    void SetOpenOrder(int32_t) override {}
    void Close() override { ++closes; }
    int32_t SortingLayer() const override { return 0; }
    int32_t OpenOrder() const override { return 0; }
    void SetClosed(bool) override {}
    bool Closed() const override { return closes > 0; }
    const std::string& UIName() const override { return name; }
    game::UIRect GetMaskRect(const std::string&) override { return {}; }
    game::UIRect GetCircleRect(const std::string&) override { return {}; }
    bool LoadFailed() const override { return false; }

private:
    std::string name = "CountingView";
};

// The message service, recording the errors shown.
class RecordingMessages : public game::MessageService {
public:
    std::vector<int32_t> errors;

    static std::shared_ptr<RecordingMessages> Install() {
        auto messages = std::make_shared<RecordingMessages>();
        Register(messages);
        return messages;
    }
    void ShowMessage(const std::string&) override {}
    void ShowWndMessage(const std::string&) override {}
    void ShowConfirm(const std::string&, const std::string&, Action, Action) override {}
    void ShowError(int32_t errorCode) override { errors.push_back(errorCode); }
    std::string GetText(int32_t) override { return {}; }
    std::string GetText(int32_t, const std::vector<std::string>&) override { return {}; }
    void ShowInfoMessage(const std::string&, const std::string&, Action) override {}
    void ShowLongMessage(const std::string&, const std::string&, Action) override {}
};

// Records the level reports; every other call does nothing.
class RecordingSdk : public game::BaseSdk {
public:
    std::vector<std::pair<int32_t, int32_t>> levelChanges;

    static std::shared_ptr<RecordingSdk> Install() {
        auto sdk = std::make_shared<RecordingSdk>();
        game::Sdk::Instance().Init(sdk);
        return sdk;
    }
    void Init() override {}
    bool LoginEachTime() override { return false; }
    void ShowLogin(bool) override {}
    void ShowPay(int32_t) override {}
    void OnRoleCreate() override {}
    void OnRoleLogin() override {}
    void OnRoleLogout() override {}
    void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) override { levelChanges.emplace_back(oldLevel, newLevel); }
    void ContinueLogin() override {}
};

class FakeHeroStore : public game::HeroStorePort {
public:
    int32_t heroExp = 0;
    std::map<int32_t, int32_t> constellationByHeroId;  // owned heroes
    std::map<int64_t, int32_t> formTypeByEquipUid;     // held pieces

    static std::shared_ptr<FakeHeroStore> Install() {
        auto store = std::make_shared<FakeHeroStore>();
        Register(store);
        return store;
    }
    int32_t HeroExp() override { return heroExp; }
    std::optional<int32_t> OwnedHeroConstellation(int32_t heroId) override { return Find(constellationByHeroId, heroId); }
    std::optional<int32_t> EquipFormType(int64_t equipUid) override { return Find(formTypeByEquipUid, equipUid); }

private:
    template <class K>
    static std::optional<int32_t> Find(const std::map<K, int32_t>& map, K key) {
        auto it = map.find(key);
        if (it == map.end()) return std::nullopt;
        return it->second;
    }
};

// ---- the server's messages ----------------------------------------------------------------------

inline game::Proto::ItemData ItemData(int64_t uid, int32_t itemId, int32_t num) {
    game::Proto::ItemData data;
    data.set_itemuid(uid);
    data.set_itemid(itemId);
    data.set_itemnum(num);
    return data;
}

inline CmdLoadItemDataRspMsg ItemList(std::initializer_list<game::Proto::ItemData> stacks) {
    CmdLoadItemDataRspMsg msg;
    for (const auto& s : stacks) *msg.add_items() = s;
    return msg;
}

inline CmdPushUpdateItemRspMsg ItemPush(std::initializer_list<game::Proto::ItemData> adds,
                                        std::initializer_list<game::Proto::ItemData> updates,
                                        std::initializer_list<int64_t> removes) {
    CmdPushUpdateItemRspMsg msg;
    for (const auto& a : adds) *msg.add_additems() = a;
    for (const auto& u : updates) *msg.add_updateitems() = u;
    for (int64_t r : removes) msg.add_removeitems(r);
    return msg;
}

inline CmdLoadPlayerDataRspMsg PlayerReply(int64_t id, const std::string& name, int32_t level, int32_t exp) {
    CmdLoadPlayerDataRspMsg msg;
    auto* p = msg.mutable_player();
    p->set_id(id);
    p->set_name(name);
    p->set_level(level);
    p->set_exp(exp);
    return msg;
}

// Amounts in currency-id order (coin, friendPoint, dust, gold, information, starLight, payCoin).
template <class M>
M Currencies(std::vector<int32_t> amounts) {
    amounts.resize(7, 0);
    M msg;
    msg.set_coin(amounts[0]);
    msg.set_friendpoint(amounts[1]);
    msg.set_dust(amounts[2]);
    msg.set_gold(amounts[3]);
    msg.set_information(amounts[4]);
    msg.set_starlight(amounts[5]);
    msg.set_paycoin(amounts[6]);
    return msg;
}

inline game::Proto::RewardData RewardData(int32_t type, int32_t param, int32_t num, int64_t extra = 0) {
    game::Proto::RewardData data;
    data.set_rewardtype(type);
    data.set_rewardparam(param);
    data.set_rewardnum(num);
    data.set_extradata(extra);
    return data;
}

// The stacks of the store as uid → (item id, count), for comparing with what a test expects.
inline std::map<int64_t, std::pair<int32_t, int32_t>> Stacks() {
    std::map<int64_t, std::pair<int32_t, int32_t>> out;
    if (const auto* items = game::ItemDataManager::Instance().Items())
        for (const auto& [uid, item] : *items) out[uid] = {item->itemId, item->itemNum};
    return out;
}

// The marker push: a command that player state does not use.
using MarkerHandler = nettest::MarkerHandler<game::CmdCode::PushNewGlobalMail, game::Proto::CmdPushNewGlobalMailRspMsg>;

// The network fixture, connected, with the sample tables and the handlers of player state.
class PlayerStateTest : public nettest::NetTest {
protected:
    explicit PlayerStateTest(bool registerHandlers = true) {
        texts.UseSampleTables();
        for (auto load : {&game::PropItem::Load, &game::PropCurrency::Load, &game::PropEquip::Load,
                          &game::PropHero::Load, &game::PropReward::Load}) {
            auto task = load();
            EXPECT_TRUE(task.IsCompleted());
            task.Result();
        }
        if (registerHandlers) {
            net().RegisterHandler<game::PlayerHandler>();
            net().RegisterHandler<game::CurrencyHandler>();
            net().RegisterHandler<game::ItemHandler>();
            net().RegisterHandler<game::RewardHandler>();
        }
        net().RegisterHandler<MarkerHandler>();
        Connect();  // a fatal failure here keeps the test body from running
    }

    // Runs a load against the scripted reply and returns its outcome.
    template <class Manager>
    bool Load(Manager& manager) {
        auto task = manager.LoadData();
        return Finish(task) && task.Result();
    }
    bool LoadPlayer(int32_t code, const CmdLoadPlayerDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadPlayerData).Reply(static_cast<int16_t>(code), reply);
        return Load(game::PlayerDataManager::Instance());
    }
    bool LoadItems(int32_t code, const CmdLoadItemDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadItemData).Reply(static_cast<int16_t>(code), reply);
        return Load(game::ItemDataManager::Instance());
    }
    bool LoadCurrencies(int32_t code, const CmdLoadCurrencyDataRspMsg& reply) {
        server.Expect(game::CmdCode::LoadCurrencyData).Reply(static_cast<int16_t>(code), reply);
        return Load(game::CurrencyDataManager::Instance());
    }

    // Pushes and waits until the spy has seen `events` more events.
    void PushAndSee(int32_t cmd, const google::protobuf::MessageLite& body, size_t events = 1) {
        const size_t before = spy.Names().size();
        server.Push(cmd, body);
        ASSERT_TRUE(host.RunUntilIo([&] { return spy.Names().size() >= before + events; }));
    }
    // Pushes a message that fires no event, then a marker push: pushes are handled in arrival
    // order, so once the marker is handled the first push was too.
    void PushSilently(int32_t cmd, const google::protobuf::MessageLite& body) {
        ASSERT_TRUE(PushBeforeMarker<MarkerHandler>(cmd, body));
    }

    testsupport::TableTexts texts;
    std::shared_ptr<RecordingRewardUi> rewardUi = RecordingRewardUi::Install();
    std::shared_ptr<RecordingSdk> sdk = RecordingSdk::Install();
    std::shared_ptr<FakeHeroStore> heroStore = FakeHeroStore::Install();
    testsupport::EventSpy spy;
};

}  // namespace playertest
