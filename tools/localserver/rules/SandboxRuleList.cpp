#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddSandboxRules(RuleBook& book) {
    AddLoadRules(book);
    AddDrawRules(book);
    AddStoreRules(book);
    AddPayRules(book);
    AddBattlePassRules(book);
    AddActivityRules(book);
    AddHomeBaseRules(book);
}

}  // namespace localserver
