#pragma once
// The challenge ladder as a map: one piece per 16 challenge stages, the highest piece at the
// top, four pictures repeating up the map. Each picture holds its stage spots, the first stage
// of the piece at its first spot; the spot of the stage the player faces next opens the
// challenge window, passed and later stages show their looks.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/explore/UIChallenge.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

// One stage spot of a map picture: 0 locked, 1 the stage to play, 2 passed.
class ChallengeMapLocation : public UISubCtrlBase {
public:
    static constexpr int32_t STATE_LOCKED = 0;
    static constexpr int32_t STATE_CURRENT = 1;
    static constexpr int32_t STATE_PASSED = 2;

    engine::Button* buttonStage = nullptr;
    CompositeStateHolder* stageState = nullptr;
    engine::Label* textStage = nullptr;
    int32_t stageId = 0;

    void Bind(ViewBinder& b) override;
    // Shows stage `stageId`, or hides the spot when the ladder has no such stage.
    void ShowStage(int32_t stageId);
    void OnClick();

protected:
    void Start() override;
};

// One of the four map pictures, with its stage spots in ladder order.
class ChallengeMapPiece : public UISubCtrlBase {
public:
    std::vector<ChallengeMapLocation*> locations;

    // The spots from `firstStage` on.
    void ShowStages(int32_t firstStage);
    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
};

class ChallengeMapPieceCell : public BoundCell<GridViewCell<int32_t>> {
public:
    static constexpr int32_t PICTURES = 4;

    CompositeStateHolder* mapState = nullptr;
    // The picture shown: mapPieces[piece mod 4].
    ChallengeMapPiece* mapPiece = nullptr;
    ChallengeMapPiece* mapPieces[PICTURES] = {};

    void Bind(ViewBinder& b) override;
    void UpdateContent(const int32_t& piece) override;
};

class ChallengeMapPieceGridView : public CellGridView<int32_t, ChallengeMapPieceCell> {};

class UIChallengeMapCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    UIChallengeMapCtrl() { hideOtherScreenWhenThisOnTop = true; }

    engine::Button* buttonBack = nullptr;
    ChallengeMapPieceGridView* mapPieceList = nullptr;
    engine::Button* buttonRank = nullptr;
    ChallengeStageRankGridView* rankList = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIChallengeMap : public UIBase<UIChallengeMapCtrl> {
public:
    static constexpr int32_t STAGES_PER_PIECE = 16;

    explicit UIChallengeMap(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIChallengeMap", std::move(param)) {}

    // The parameter is not used: the map always shows every piece.
    void UpdateChallengeMap(bool jumpDefault);
    // Completes at once and shows nothing.
    void UpdateRank() {}
    void OnRankClick();
    void OnBackClick() { Close(); }
    void OnChallengeStageChanged() { UpdateChallengeMap(false); }

    const std::vector<int32_t>& Pieces() const { return pieces; }

protected:
    void OnLoadSuccess() override;

private:
    std::vector<int32_t> pieces;
};

}  // namespace game
