/*
 * Decides when the training badges light up. Each leaf subscribes in OnInit to the events that can
 * change its answer, and UpdateState runs on them; IsRedDot reads the current data and keeps no
 * copy. Each leaf first requires training to be unlocked. The combo root builds its leaves from
 * the reward table, so a new table row gets a badge without new code.
 */
#include "game/explore/TrainRedDotNode.h"

#include "game/config/ConstFunctionality.h"
#include "game/config/PropComboReward.h"
#include "game/core/Events.h"
#include "game/explore/ExploreAchievementPort.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

namespace {

// The achievement counter of the best combo.
constexpr int32_t kMaxComboAchievement = 1;

bool TrainingOpen() { return FunctionalityLogic::Instance().IsUnlock(ConstFunctionality::FUNC_EXPLORE_TRAIN); }

}  // namespace

void FormLessonRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(RedDotDailyChecks::Instance().formLessonDailyCheck.OnCheckMarked, [this] { UpdateState(); });
}

bool FormLessonRedDotNode::IsRedDot() {
    return TrainingOpen() && RedDotDailyChecks::Instance().formLessonDailyCheck.NeedCheck() &&
           TrainLogic::Instance().HasFormLesson();
}

// The table's ids are themselves the combo counts, so they serve as child values and come back as
// `combo` in ContructChildNode.
std::vector<int64_t> ComboChallengeRootRedDotNode::GetChildValues() {
    std::vector<int64_t> combos;
    for (const auto& [id, row] : PropComboReward::GetData()) combos.push_back(id);
    return combos;
}

std::unique_ptr<RedDotNode> ComboChallengeRootRedDotNode::ContructChildNode(int64_t value) {
    return std::make_unique<ComboChallengeRedDotNode>(static_cast<int32_t>(value));
}

// Two events matter here: taking a reward can put the badge out, and a higher best combo can light
// it.
void ComboChallengeRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnComboChallengeChanged, [this] { UpdateState(); });
    Subscribe(Events::OnAchievementValueChanged, [this] { UpdateState(); });
}

// With a best combo of 30, and 10 already taken, the leaf for 20 lights while those for 10 and 50
// stay dark.
bool ComboChallengeRedDotNode::IsRedDot() {
    return TrainingOpen() && FunctionalityLogic::Instance().IsUnlock(ConstFunctionality::FUNC_TRAIN_COMBO_CHALLENGE) &&
           ExploreAchievementPort::Get().AchievementValue(kMaxComboAchievement) >= combo &&
           !TrainDataManager::Instance().IsComboRewardReceived(combo);
}

void TrainCombatRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnDailyCombatRankRewardChanged, [this] { UpdateState(); });
}

// The flag is dropped by TrainLogic::ReceiveDailyCombatRankReward, which then fires the event
// subscribed to above.
bool TrainCombatRedDotNode::IsRedDot() {
    return TrainingOpen() && FunctionalityLogic::Instance().IsUnlock(ConstFunctionality::FUNC_TRAIN_COMBAT) &&
           TrainDataManager::Instance().hasCombatRankReward;
}

}  // namespace game
