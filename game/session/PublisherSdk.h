#pragma once
// The publisher's account and payment SDK as the platform exposes it: the SDK object's calls
// and the callback object it reports through. On a device the platform's bridge registers an
// implementation that forwards to the publisher's library; tests register a fake; without one
// the game runs with a local variant (SdkFactory). Its callbacks may come on a thread of its
// own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/Service.h"

namespace game {

class BelvattSdkCallbackHandler;

// The role strings of the role reports: player id, name, level, server id, server name, paid
// currency, "1", "", account name.
using RoleData = std::array<std::string, 9>;
// The same with the old and the new level after the name: ten strings.
using RoleLevelData = std::array<std::string, 10>;

// The fifteen values of the charge view, in the SDK's order.
struct ChargeViewData {
    std::string orderNo;
    std::string playerId;
    std::string playerName;
    std::string playerLevel;
    std::string one = "1";
    std::string serverId;
    std::string serverName;
    double price = 0;       // the goods row's `rmb`
    std::string goodsKind;  // "子玉" for goods of type 1, else "月卡"
    std::string goodsId;
    std::string goodsName;
    int32_t count = 1;
    std::string goodsDescription;  // the goods row's name again
    std::string zero = "0";
    std::string productId;  // the goods id again
};

class PublisherSdk : public Service<PublisherSdk> {
public:
    virtual ~PublisherSdk() = default;

    // `init`: the callback object, the client's version text and the SDK's flag (true).
    virtual void Init(std::shared_ptr<BelvattSdkCallbackHandler> callbackHandler, const std::string& version,
                      bool flag) = 0;
    // `showLoginView`
    virtual void ShowLoginView() = 0;
    // `showChargeView`
    virtual void ShowChargeView(const ChargeViewData& data) = 0;
    // `sendExtendDataRoleCreate`, `sendExtendData` (role login), `sendExtendDataRoleLogout`
    virtual void SendExtendDataRoleCreate(const RoleData& role) = 0;
    virtual void SendExtendData(const RoleData& role) = 0;
    virtual void SendExtendDataRoleLogout(const RoleData& role) = 0;
    // `sendExtendDataRoleLevelUpdate`
    virtual void SendExtendDataRoleLevelUpdate(const RoleLevelData& role) = 0;
};

}  // namespace game
