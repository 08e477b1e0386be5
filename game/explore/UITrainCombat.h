#pragma once
// The training-combat window: the damage ranking with the player's own row (loaded at each
// opening by command 1202), the daily place with its reward claim, and the challenge button.

#include <cstdint>
#include <memory>
#include <string>

#include "CmdTrain.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/explore/TrainViews.h"
#include "game/protocol/Proto.h"
#include "game/ui/BoundCell.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class CombatRankCell : public BoundCell<GridViewCell<Proto::CombatRankingItemData>> {
public:
    engine::Ref<CompositeStateHolder> rankState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textRank;
    engine::Ref<engine::Label> textDamage;
    engine::Ref<engine::Image> imageCharacter;

    void UpdateContent(const Proto::CombatRankingItemData& item) override;
    void Bind(ViewBinder& b) override;
};

class CombatRankGridView : public CellGridView<Proto::CombatRankingItemData, CombatRankCell> {};
void DecorateViewElement(CombatRankGridView& grid);
// The own row of a built view: the row's parts under its object.
void DecorateViewElement(CombatRankCell& row);

class UITrainCombatCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    CombatRankGridView* combatRankList = nullptr;
    engine::Button* buttonChallenge = nullptr;
    CombatRankCell* selfRank = nullptr;
    engine::GameObject* rewardObj = nullptr;
    engine::Label* textDailyRank = nullptr;
    engine::GameObject* rewardIconObj = nullptr;
    engine::Button* buttonReceiveReward = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonBack, "buttonBack");
        b(combatRankList, "combatRankList");
        b(buttonChallenge, "buttonChallenge");
        b(selfRank, "selfRank");
        b(rewardObj, "rewardObj");
        b(textDailyRank, "textDailyRank");
        b(rewardIconObj, "rewardIconObj");
        b(buttonReceiveReward, "buttonReceiveReward");
    }
};

class UITrainCombat : public UIBase<UITrainCombatCtrl> {
public:
    // The battle type of training combat.
    static constexpr int32_t BATTLE_TYPE_TRAIN_COMBAT = 5;

    explicit UITrainCombat(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UITrainCombat", std::move(param)) {}
    // Command 1202: on success the ranking and the own row are shown; else both stay hidden.
    engine::Task<void> LoadRank();
    void OnReceiveRewardClick();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
