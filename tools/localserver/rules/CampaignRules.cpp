/*
 * Registers the rules of every campaign feature in the given book, one Add function after another
 * in fixed order.
 */
#include "tools/localserver/rules/CampaignRules.h"

namespace localserver {

void AddCampaignRules(RuleBook& book) {
    AddStageRules(book);
    AddGuideRules(book);
    AddQuestRules(book);
    AddAchievementRules(book);
    AddTrainRules(book);
    AddTrialRules(book);
    AddDungeonRules(book);
    AddMissionRules(book);
    AddCommissionRules(book);
}

}  // namespace localserver
