#pragma once
// What payment asks of the publisher's SDK bridge: the payment view ("showChargeView") with
// its fifteen arguments, and the server the player chose at login (its id and name go to the
// view). The bridge registers its implementation at start-up; until it does, a payment view
// is not shown (and logged). The view's outcome never comes back this way: the server's push
// and the order poll tell the client. Main thread only.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/core/Service.h"

namespace game {

class PayPort : public Service<PayPort> {
public:
    // One argument as the view takes it: a string, a boxed double or a boxed int32.
    using ChargeArg = std::variant<std::string, double, int32_t>;
    struct ServerEntry {
        int32_t id = 0;
        std::string name;
    };

    virtual ~PayPort() = default;
    virtual void ShowChargeView(const std::vector<ChargeArg>& args) = 0;
    virtual ServerEntry SelectedServer() = 0;
};

}  // namespace game
