#pragma once
// What the session and the SDK bridge ask of the subsystems built on them: the battle flow
// (the tutorial's first battle at a new player's join), the home base (its scene template and
// its map step at the join), payment (open or closed, ordering, order polling, the development
// payment) and the cost confirmation dialog. Those subsystems link against this one, so the
// composition root fills the slots with them; one left empty after start-up is an error that
// the start-up audit names. An empty slot adds no step, reports payment as closed, and does
// nothing.
//
// Main thread only. The slots are cleared with the process (a test host resets them).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/LoadManager.h"
#include "game/core/SeamSlots.h"
#include "game/core/Singleton.h"
#include "game/player/CostInfo.h"

namespace game {

class SessionFeaturePort : public Singleton<SessionFeaturePort> {
public:
    struct Gameplay {
        // GameplayLogic.battleType of the battle being prepared.
        std::function<void(int32_t battleType)> setBattleType;
        // The board's, the battle field's and the battle window's steps for that type.
        std::function<void(LoaderList& loaders, int32_t battleType)> addGameplayLoaders;
        // Empties the battle controller at logout (it is not one of the data managers).
        std::function<void()> clearAtLogout;
    } gameplay;

    struct HomeBase {
        // The template address of the home-base scene component (its join step loads it).
        std::function<std::string()> sceneTemplateAddress;
        // The home-base map step (reads the map file into the home-base logic).
        std::function<void(LoaderList& loaders)> addMapLoader;
    } homeBase;

    struct Pay {
        // The server has opened payments.
        std::function<bool()> payOpen;
        // Orders the goods (command 2704); the order number, or none when the order failed.
        std::function<engine::Task<std::optional<std::string>>(int32_t goodsId)> orderPay;
        // Records the order and starts polling its completion.
        std::function<void(const std::string& orderNo)> checkOrder;
        // The development payment.
        std::function<void(int32_t goodsId)> virtualPay;
    } pay;

    // The cost confirmation dialog, filled by the window that shows it.
    struct CostConfirm {
        std::string title;
        std::string text;
        std::vector<CostInfo> costList;
        std::function<void()> okFunc;
        std::function<void()> cancelFunc;
    };
    std::function<void(CostConfirm)> showCostConfirm;

    // Every slot by name, for the start-up audit. The development payment exists only in
    // development builds.
    SeamSlots Slots() const {
        using Slot = std::function<void()>;
        static_assert(sizeof(Gameplay) == 3 * sizeof(Slot) && sizeof(HomeBase) == 2 * sizeof(Slot) &&
                          sizeof(Pay) == 4 * sizeof(Slot) && sizeof(SessionFeaturePort) == 10 * sizeof(Slot),
                      "every member is a slot: list a new one below");
        SeamSlots all("SessionFeaturePort");
        all.Append(all.Group("gameplay")
                       .Add("setBattleType", gameplay.setBattleType)
                       .Add("addGameplayLoaders", gameplay.addGameplayLoaders)
                       .Add("clearAtLogout", gameplay.clearAtLogout));
        all.Append(all.Group("homeBase")
                       .Add("sceneTemplateAddress", homeBase.sceneTemplateAddress)
                       .Add("addMapLoader", homeBase.addMapLoader));
        SeamSlots payment = all.Group("pay");
        payment.Add("payOpen", pay.payOpen).Add("orderPay", pay.orderPay).Add("checkOrder", pay.checkOrder);
#if GAME_DEVELOPMENT_BUILD
        payment.Add("virtualPay", pay.virtualPay);
#endif
        all.Append(payment);
        all.Add("showCostConfirm", showCostConfirm);
        return all;
    }
};

}  // namespace game
