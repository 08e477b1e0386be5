/*
 * Lists the training entries by id and opens the window of the one clicked, closing itself
 * afterwards. UpdateTrain builds the id list, each cell looks up its own config row from the id,
 * and a click is turned back into an id through the same list. Ids from TRAIN_FORM_LESSON to
 * TRAIN_COMBAT have a window and a red dot.
 */
#include "game/explore/UITrain.h"

#include <algorithm>

#include "game/config/PropTrain.h"
#include "game/core/ResourceUtils.h"
#include "game/explore/TrainLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr const char* kTrainImageRoot = "Assets/Art/UI/Train/";
// Indexed by id - 1, as is kModeBadges, so both arrays must keep the order of the mode ids.
constexpr const char* kModeWindows[] = {"UIFormLesson", "UIComboChallenge", "UITrainCombat"};
constexpr const char* kModeBadges[] = {"Explore/Train/FormLesson", "Explore/Train/ComboChallenge", "Explore/Train/TrainCombat"};

}  // namespace

void TrainCell::Bind(ViewBinder& b) {
    b(indexState, "indexState");
    b(newState, "newState");
    b(textName, "textName");
    b(textTip, "textTip");
    b(imageTrain, "imageTrain");
    b(redDot, "redDot");
}

void TrainCell::UpdateContent(const int32_t& trainId) {
    // Neighbouring rows alternate between two looks.
    if (indexState) indexState->SetCurrentState(Index % 2);
    const PropTrain* train = trainId != 0 ? PropTrain::Get(trainId) : nullptr;
    if (newState) newState->SetCurrentState(train ? 0 : 1);
    const bool mode = train && trainId >= UITrain::TRAIN_FORM_LESSON && trainId <= UITrain::TRAIN_COMBAT;
    SetShown(redDot, mode);
    // For id 0 or an unknown id just the states and the hidden red dot are set; the texts and
    // image keep their old content.
    if (!train) return;
    SetText(textName, train->name);
    SetText(textTip, train->tip);
    UpdateImage(*train);
    if (mode && redDot) redDot->Bind(RedDotRoot::Instance().Path(kModeBadges[trainId - 1]));
}

void TrainCell::UpdateImage(const PropTrain& train) {
    loadingPath = kTrainImageRoot + train.image;
    if (imageTrain) ResourceUtils::LoadImage(loadingPath, true, std::vector{imageTrain}).Forget();
}

void UITrain::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->trainList->OnCellClicked([this](int32_t index) { OnTrainListCellClicked(index); });
    UpdateTrain();
    for (const char* window : kModeWindows) UIManager::Instance().PreloadUI(window).Forget();
}

void UITrain::UpdateTrain() {
    if (!ctrl) return;
    trainList.clear();
    for (const auto& [id, row] : PropTrain::GetData()) trainList.push_back(id);
    std::sort(trainList.begin(), trainList.end());
    // Added after the sort so that the 0 entry stays last: rows 3, 1, 2 become 1, 2, 3, 0.
    trainList.push_back(0);
    ctrl->trainList->UpdateContents(trainList);
}

void UITrain::OnTrainListCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= trainList.size()) return;
    const int32_t id = trainList[static_cast<size_t>(index)];
    // Guards the array lookup below; the 0 entry and rows without a window do nothing when
    // clicked.
    if (id < TRAIN_FORM_LESSON || id > TRAIN_COMBAT) return;
    if (id == TRAIN_COMBO_CHALLENGE)
        TrainLogic::Instance().TakeMaxCombo();
    UIManager::Instance().OpenUI(kModeWindows[id - 1]);
    Close();
}

}  // namespace game
