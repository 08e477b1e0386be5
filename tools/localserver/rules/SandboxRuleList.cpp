#include "tools/localserver/SandboxRules.h"

namespace localserver {

void AddSandboxRules(RuleBook& book) {
    AddLoadRules(book);
    AddPlayerRules(book);
    AddHeroRules(book);
    AddEquipRules(book);
    AddItemRules(book);
}

}  // namespace localserver
