#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddSandboxRules(RuleBook& book) {
    AddLoadRules(book);
    AddBattleRules(book);
}

}  // namespace localserver
