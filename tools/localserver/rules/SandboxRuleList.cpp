/*
 * Fills the given RuleBook by passing it to one Add function per feature, in a fixed order; the
 * quest and stage rules are not added here directly.
 */
#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddSandboxRules(RuleBook& book) {
    AddLoadRules(book);
    AddFriendRules(book);
    AddMailRules(book);
    AddChatRules(book);
    AddRankingRules(book);
    AddPlayerRules(book);
    AddHeroRules(book);
    AddEquipRules(book);
    AddItemRules(book);
    AddCampaignRules(book);
    AddDrawRules(book);
    AddStoreRules(book);
    AddPayRules(book);
    AddBattlePassRules(book);
    AddActivityRules(book);
    AddHomeBaseRules(book);
}

}  // namespace localserver
