/*
 * Turns the challenge ladder into map rows. The window takes the piece numbers from ChallengeLogic
 * and hands them to the grid; each row picks one of its four pictures by piece number, and the
 * picture gives its spots consecutive stage ids. A spot compares its id with the player's current
 * stage to choose its look. A stage-changed event runs the same path again.
 */
#include "game/explore/UIChallengeMap.h"

#include <string>

#include "game/config/PropChallengeStage.h"
#include "game/core/Events.h"
#include "game/explore/ChallengeLogic.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/UIManager.h"

namespace game {

// ---- stage spots --------------------------------------------------------------------------

void ChallengeMapLocation::Bind(ViewBinder& b) {
    b(buttonStage, "buttonStage");
    b(stageState, "stageState");
    b(textStage, "textStage");
}

void ChallengeMapLocation::Start() {
    UISubCtrlBase::Start();
    if (buttonStage)
        buttonStage->onClick.Add([self = engine::Ref<ChallengeMapLocation>(this)] {
            if (self) self->OnClick();
        });
}

// With current stage 20, the spot of 19 shows passed, 20 current and 21 locked. The active flag is
// set on each call, so a spot hidden for a missing stage comes back when it is later given an
// existing one.
void ChallengeMapLocation::ShowStage(int32_t id) {
    stageId = id;
    const bool exists = PropChallengeStage::Get(id) != nullptr;
    GetGameObject().SetActive(exists);
    if (!exists) return;
    const int32_t current = ExploreCampaignPort::Get().CurrentChallengeStage();
    const int32_t look = id < current    ? STATE_PASSED
                         : id == current ? STATE_CURRENT
                                         : STATE_LOCKED;
    if (stageState) stageState->SetCurrentState(look);
    // Clicks are taken on the current stage's spot alone, which is why OnClick can open the window
    // without passing an id.
    if (buttonStage) buttonStage->SetInteractable(look == STATE_CURRENT);
    SetText(textStage, std::to_string(id));
}

void ChallengeMapLocation::OnClick() {
    // The ladder is climbed one stage at a time: the spot opens the stage the player faces.
    UIManager::Instance().OpenUI<UIChallenge>();
}

void ChallengeMapPiece::Awake() {
    UISubCtrlBase::Awake();
    locations.clear();
    // The order found here decides the stage order: the spot at index i shows firstStage + i.
    for (ChallengeMapLocation* spot : GetGameObject().GetComponentsInChildren<ChallengeMapLocation>(true))
        locations.push_back(spot);
}

// In a cloned piece the copied pointers still lead to the source's spots until they are remapped
// to the clone's own.
void ChallengeMapPiece::RemapReferences(const engine::CloneContext& context) {
    for (auto*& spot : locations) spot = context.Remap(spot);
}

void ChallengeMapPiece::ShowStages(int32_t firstStage) {
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i]) locations[i]->ShowStage(firstStage + static_cast<int32_t>(i));
}

// ---- map rows -----------------------------------------------------------------------------

void ChallengeMapPieceCell::Bind(ViewBinder& b) {
    b(mapState, "mapState");
    static constexpr const char* kNames[PICTURES] = {"mapPiece0", "mapPiece1", "mapPiece2", "mapPiece3"};
    for (int32_t i = 0; i < PICTURES; ++i) b(mapPieces[i], kNames[i]);
}

// Piece 0 starts at stage 1. Piece 5 shows picture 5 % 4 = 1, and its first spot gets stage 5 * 16
// + 1 = 81. The piece must not be negative, since the remainder indexes mapPieces.
void ChallengeMapPieceCell::UpdateContent(const int32_t& piece) {
    const int32_t picture = piece % PICTURES;
    if (mapState) mapState->SetCurrentState(picture);
    mapPiece = mapPieces[picture];
    if (mapPiece) mapPiece->ShowStages(piece * UIChallengeMap::STAGES_PER_PIECE + 1);
}

// ---- the window ---------------------------------------------------------------------------

void UIChallengeMapCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(mapPieceList, "mapPieceList");
    b(buttonRank, "buttonRank");
    b(rankList, "rankList");
}

void UIChallengeMap::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->Subscribe(Events::OnChallengeStageChanged, [this] { OnChallengeStageChanged(); });
    ctrl->buttonBack->onClick.Add([this] { OnBackClick(); });
    ctrl->buttonRank->onClick.Add([this] { OnRankClick(); });
    UpdateChallengeMap(false);
    UpdateRank();
}

void UIChallengeMap::UpdateChallengeMap(bool) {
    if (!ctrl) return;
    pieces = ChallengeLogic::MapPieces();
    ctrl->mapPieceList->UpdateContents(pieces);
    ctrl->mapPieceList->Refresh();
}

void UIChallengeMap::OnRankClick() {
    ExploreRankingPort::Get().OpenRankUI(UIChallenge::RANKING_CHALLENGE);
}

}  // namespace game
