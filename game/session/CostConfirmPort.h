#pragma once
// What the session's common logic asks of the window layer above it: the cost confirmation
// dialog. The composition root registers the implementation with the dialog's window; until
// then Get() answers with NullCostConfirmPort, which shows nothing (logged). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Service.h"
#include "game/player/CostInfo.h"

namespace game {

// What the dialog shows and runs.
struct CostConfirm {
    std::string title;
    std::string text;
    std::vector<CostInfo> costList;
    std::function<void()> okFunc;
    std::function<void()> cancelFunc;
};

class NullCostConfirmPort;

class CostConfirmPort : public Service<CostConfirmPort> {
public:
    using Null = NullCostConfirmPort;
    virtual ~CostConfirmPort() = default;

    virtual void ShowCostConfirm(CostConfirm dialog) = 0;
};

// No dialog: nothing is shown, and neither of its actions runs.
class NullCostConfirmPort : public CostConfirmPort {
public:
    void ShowCostConfirm(CostConfirm dialog) override {
        engine::LogWarning("no cost confirmation dialog in this build: {}", dialog.title);
    }
};

}  // namespace game
