/*
 * Keeps the account's currency amounts and overwrites them together through Store, whether they
 * come from a load reply, a push or a logout. LoadData and ReloadData share CoreLoad, and of the
 * methods here only ReloadData fires the change event; after a push the caller fires it. ClearData
 * and CoreLoad share the generation counter, which ties a reply to the login that asked for it.
 */
#include "game/player/CurrencyDataManager.h"

#include "engine/core/Log.h"
#include "game/config/ConstCurrency.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

int32_t CurrencyDataManager::GetCurrency(int32_t currencyType) const {
    switch (currencyType) {
        case ConstCurrency::CURRENCY_COIN: return coin;
        case ConstCurrency::CURRENCY_FRIEND_POINT: return friendPoint;
        case ConstCurrency::CURRENCY_DUST: return dust;
        case ConstCurrency::CURRENCY_GOLD: return gold;
        case ConstCurrency::CURRENCY_INFORMATION: return information;
        case ConstCurrency::CURRENCY_STAR_LIGHT: return starLight;
        case ConstCurrency::CURRENCY_PAY_COIN: return payCoin;
        default: return 0;
    }
}

// A template because the load reply and the push are separate message types with the same field
// accessors.
template <class M>
void CurrencyDataManager::Store(const M& data) {
    coin = data.coin();
    friendPoint = data.friendpoint();
    dust = data.dust();
    gold = data.gold();
    information = data.information();
    starLight = data.starlight();
    payCoin = data.paycoin();
}

engine::Task<bool> CurrencyDataManager::CoreLoad() {
    // Copied before the wait: if it is 4 here and ClearData makes it 5 before the reply comes, the
    // comparison below fails and the amounts stay at 0.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadCurrencyDataRspMsg>(
        CmdCode::LoadCurrencyData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("currency amounts arrived after logout: dropped");
        co_return false;
    }
    // All seven at 0 is an empty body, which may come as a reply without body.
    if (result.data)
        Store(*result.data);
    else
        Store(Proto::CmdLoadCurrencyDataRspMsg::default_instance());
    co_return true;
}

engine::Task<bool> CurrencyDataManager::LoadData() { co_return co_await CoreLoad(); }

engine::Task<bool> CurrencyDataManager::ReloadData() {
    if (!co_await CoreLoad()) co_return false;
    // Fired after the store, so listeners read the new amounts; a failed load fires nothing.
    Events::OnCurrencyChanged.Fire();
    co_return true;
}

void CurrencyDataManager::UpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& data) { Store(data); }

void CurrencyDataManager::ClearData() {
    ++generation;
    Store(Proto::CmdLoadCurrencyDataRspMsg::default_instance());
}

}  // namespace game
