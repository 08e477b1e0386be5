#pragma once
// What the story player asks of the commissions when a commission's story has ended. The
// campaign registers the implementation with the commission data; until then Get() answers
// with NullCommissionPlotPort, which does nothing. Main thread only.

#include <cstdint>

#include "game/core/Service.h"

namespace game {

class NullCommissionPlotPort;

class CommissionPlotPort : public Service<CommissionPlotPort> {
public:
    using Null = NullCommissionPlotPort;
    virtual ~CommissionPlotPort() = default;

    // The commission's story has ended (its completion request, not awaited).
    virtual void EndCommissionPlot(int32_t commissionId) = 0;
};

// No commissions: nothing to end.
class NullCommissionPlotPort : public CommissionPlotPort {
public:
    void EndCommissionPlot(int32_t) override {}
};

}  // namespace game
