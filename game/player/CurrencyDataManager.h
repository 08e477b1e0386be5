#pragma once
// The seven currency amounts of the account. Only the server changes them: the join's load,
// the reload after a re-established login and push 801, each replacing all seven at once
// (a field the message leaves out stores 0). Windows refresh on Events::OnCurrencyChanged.

#include <cstdint>

#include "CmdCurrency.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/protocol/Proto.h"

namespace game {

class CurrencyDataManager : public BaseDataManager<CurrencyDataManager> {
public:
    // The amount of a currency id (ConstCurrency); 0 for any other id.
    int32_t GetCurrency(int32_t currencyType) const;

    // Command 800: result 0 stores the reply's seven amounts and succeeds; any other result
    // fails and keeps the amounts.
    engine::Task<bool> CoreLoad();
    // The join's load: CoreLoad, no event.
    engine::Task<bool> LoadData() override;
    // After a re-established login: CoreLoad, then OnCurrencyChanged when it succeeded.
    engine::Task<bool> ReloadData() override;
    // The body of push 801.
    void UpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& data);
    // Logout: every amount back to 0, so the next account never sees this one's.
    void ClearData() override;

    int32_t coin = 0;
    int32_t friendPoint = 0;
    int32_t dust = 0;
    int32_t gold = 0;
    int32_t information = 0;
    int32_t starLight = 0;
    int32_t payCoin = 0;

private:
    template <class M>
    void Store(const M& data);

    // Moves on at every logout, so a load reply that arrives after it is not stored.
    uint64_t generation = 0;
};

}  // namespace game
