#pragma once
// The challenge window: the next challenge stage with its reward preview and difficulty, the
// next progress reward (glowing once reached), the top of the ranking, and the start that pays
// the stage's energy and starts its battle. The map window shows the ladder as map pieces.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CmdStage.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/explore/ExploreViewParts.h"
#include "game/playerui/CellGridView.h"
#include "game/playerui/RewardPreview.h"
#include "game/playerui/RewardPreviewCell.h"
#include "game/config/ConstText.h"
#include "game/protocol/Proto.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

// Shows a ranking row's fields (shared by the challenge and trial rankings); the stage reads
// as text `stageTextId` with its number.
void ShowRankRow(int32_t rank, int32_t stageId, int64_t passTime, int32_t level, const std::string& name, int32_t avatar,
                 CompositeStateHolder* rankState, engine::Label* textName, engine::Label* textRank, engine::Label* textStage,
                 engine::Label* textTime, engine::Label* textLevel, engine::Image* imageCharacter, int32_t stageTextId);

// A ranking row over a ranking record of the challenge or the trial (the same seven fields);
// the widgets marked optional may be absent.
template <class Item>
class RankCellOf : public BoundCell<GridViewCell<Item>> {
public:
    engine::Ref<CompositeStateHolder> rankState;  // optional
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textRank;  // optional
    engine::Ref<engine::Label> textStage;
    engine::Ref<engine::Label> textTime;   // optional
    engine::Ref<engine::Label> textLevel;  // optional
    engine::Ref<engine::Image> imageCharacter;  // optional

    void UpdateContent(const Item& item) override {
        // A challenge row names its stage as the challenge does ("挑战5"), a tower row its floor.
        constexpr int32_t stageText = std::is_same_v<Item, Proto::ChallengeStageRankingItemData>
                                          ? ConstText::TEXT_STAGE_CHALLENGE
                                          : ConstText::TEXT_TRIAL_STAGE_2;
        ShowRankRow(item.rank(), item.stageid(), item.passtime(), item.level(), item.name(), item.avatar(), rankState.Get(),
                    textName.Get(), textRank.Get(), textStage.Get(), textTime.Get(), textLevel.Get(), imageCharacter.Get(),
                    stageText);
    }
    void Bind(ViewBinder& b) override {
        b(rankState, "rankState");
        b(textName, "textName");
        b(textRank, "textRank");
        b(textStage, "textStage");
        b(textTime, "textTime");
        b(textLevel, "textLevel");
        b(imageCharacter, "imageCharacter");
    }
};

class ChallengeStageRankCell : public RankCellOf<Proto::ChallengeStageRankingItemData> {};

// The ranking grids' size in a built view.
inline constexpr engine::Vec2 kRankListSize{920, 320};

// A ranking row of a built view, with every optional widget.
template <class CellT>
void BuildRankRow(engine::GameObject& object) {
    auto& cell = AddCellFrame<CellT>(object, {900, 100});
    cell.rankState = &AddBuiltStates(object, "rankState", 4);
    auto label = [&object](const char* name) { return &AddBuiltLabel(object, name, {200, 40}); };
    cell.textName = label("textName");
    cell.textRank = label("textRank");
    cell.textStage = label("textStage");
    cell.textTime = label("textTime");
    cell.textLevel = label("textLevel");
    cell.imageCharacter = &object.CreateChild("imageCharacter").AddComponent<engine::Image>();
}

class ChallengeStageRankGridView : public CellGridView<Proto::ChallengeStageRankingItemData, ChallengeStageRankCell> {};
void DecorateViewElement(ChallengeStageRankGridView& grid);


class UIChallengeCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonStart = nullptr;
    engine::Label* textStageName = nullptr;
    RewardPreview* rewardPreview = nullptr;
    engine::GameObject* glowReward = nullptr;
    engine::Button* buttonRank = nullptr;
    engine::Button* buttonProgressReward = nullptr;
    engine::Label* textProgressStage = nullptr;
    engine::GameObject* progressRewardObject = nullptr;
    RewardPreviewCell* progressRewardCell = nullptr;
    CompositeStateHolder* difficultyState = nullptr;
    ChallengeStageRankGridView* rankList = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIChallenge : public UIBase<UIChallengeCtrl> {
public:
    // The ranking type of the challenge ladder.
    static constexpr int32_t RANKING_CHALLENGE = 2;

    explicit UIChallenge(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIChallenge", std::move(param)) {}

    void UpdateStage();
    engine::Task<void> UpdateRank();
    void OnStartClick();
    void OnProgressRewardClick();
    void OnRankClick();
    void OnCloseClick() { Close(); }
    void OnChallengeStageChanged() { UpdateStage(); }
    // "Start": the start button (the circle 50 taller).
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
