#pragma once
// The commission window: name, task and target of one held commission with its level's
// reward, and the accept, give-up and go-to buttons. It closes itself when the commission is
// no longer held.

#include <cstdint>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/playerui/RewardPreview.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

struct UICommissionParam : UIOpenUIParamBase {
    explicit UICommissionParam(int32_t commissionId) : commissionId(commissionId) {}
    int32_t commissionId = 0;
};

class UICommissionCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    UICommissionCtrl() { sceenPriority = ESceenPriority::PriorityLobbyForSystem; }

    engine::Button* buttonClose = nullptr;
    engine::Button* buttonAccept = nullptr;
    engine::Button* buttonGiveUp = nullptr;
    engine::Button* buttonGiveUp2 = nullptr;
    engine::Button* buttonGoTo = nullptr;
    engine::Label* textCommission = nullptr;
    RewardPreview* rewardPreview = nullptr;
    // 0 offered, 1 accepted, 2 otherwise.
    CompositeStateHolder* commissionState = nullptr;
    engine::GameObject* wnd = nullptr;
    engine::GameObject* tip = nullptr;

    void Bind(ViewBinder& b) override;
};

class UICommission : public UIBase<UICommissionCtrl> {
public:
    explicit UICommission(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UICommission", std::move(param)) {}

    void Refresh();
    void Accept();
    void GiveUp();
    void GoTo();

    int32_t commissionId = 0;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
