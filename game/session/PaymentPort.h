#pragma once
// What the SDK bridge asks of the shop's payments, which are built on it: whether payments are
// open, ordering goods, polling an order, and the development payment. The shop registers the
// implementation at start-up; until then Get() answers with NullPaymentPort: payments closed,
// no order made (logged), no development payment (logged). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "game/core/Service.h"

namespace game {

class NullPaymentPort;

class PaymentPort : public Service<PaymentPort> {
public:
    using Null = NullPaymentPort;
    virtual ~PaymentPort() = default;

    // The server has opened payments.
    virtual bool PayOpen() = 0;
    // Orders the goods (command 2704); the order number, or none when no order was made.
    virtual engine::Task<std::optional<std::string>> OrderPay(int32_t goodsId) = 0;
    // Records the order and starts polling its completion.
    virtual void CheckOrder(const std::string& orderNo) = 0;
    // The development payment (development builds).
    virtual void VirtualPay(int32_t goodsId) = 0;
};

// No shop: payments closed, and neither an order nor a development payment is made.
class NullPaymentPort : public PaymentPort {
public:
    bool PayOpen() override { return false; }
    engine::Task<std::optional<std::string>> OrderPay(int32_t goodsId) override {
        engine::LogWarning("goods {}: ordering is not part of this build", goodsId);
        co_return std::nullopt;
    }
    void CheckOrder(const std::string&) override {}
    void VirtualPay(int32_t goodsId) override {
        engine::LogWarning("no development payment in this build for goods {}", goodsId);
    }
};

}  // namespace game
