/*
 * Expands Commands.inc into the command and module tables at compile time and finds entries in
 * them by number. The same list is expanded again into assertions against the schema, and a
 * further assertion checks the order that FindSorted relies on, so a list that breaks either does
 * not compile. The lookups return pointers into constant tables, valid for the whole run.
 */
#include "game/protocol/CommandPolicy.h"

#include <algorithm>

#include "CmdMessage.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {
namespace {

// GAME_MODULE expands to nothing here, so only the command rows become entries. The macros are
// undefined afterwards so that the next include can give them another meaning.
constexpr CommandPolicy kCommands[] = {
#define GAME_MODULE(name, value)
#define GAME_COMMAND(name, id, request, blocksInput, clientSends, replyTimeoutMs) \
    {id, #name, RequestBody::request, blocksInput, clientSends, replyTimeoutMs},
#include "game/protocol/Commands.inc"
#undef GAME_COMMAND
#undef GAME_MODULE
};

constexpr CmdModuleInfo kModules[] = {
#define GAME_MODULE(name, value) {value, #name},
#define GAME_COMMAND(name, id, request, blocksInput, clientSends, replyTimeoutMs)
#include "game/protocol/Commands.inc"
#undef GAME_COMMAND
#undef GAME_MODULE
};

// The constants agree with the schema's enumerations, name by name.
#define GAME_MODULE(name, value) \
    static_assert(CmdModule::name == static_cast<int32_t>(Proto::name), #name);
#define GAME_COMMAND(name, id, request, blocksInput, clientSends, replyTimeoutMs) \
    static_assert(CmdCode::name == static_cast<int32_t>(Proto::name), #name);
#include "game/protocol/Commands.inc"
#undef GAME_COMMAND
#undef GAME_MODULE

// Lookups search by id, so both tables must be strictly ascending.
constexpr bool StrictlyAscending() {
    // Comparing with >= rejects a duplicate id as well as a wrong order.
    for (size_t i = 1; i < std::size(kCommands); ++i)
        if (kCommands[i - 1].id >= kCommands[i].id) return false;
    for (size_t i = 1; i < std::size(kModules); ++i)
        if (kModules[i - 1].value >= kModules[i].value) return false;
    return true;
}
static_assert(StrictlyAscending());

template <class T, class Key>
const T* FindSorted(std::span<const T> items, int32_t key, Key keyOf) {
    auto it = std::lower_bound(items.begin(), items.end(), key,
                               [&](const T& item, int32_t k) { return keyOf(item) < k; });
    // For an unknown key lower_bound gives the next higher entry or the end, hence both tests.
    if (it == items.end() || keyOf(*it) != key) return nullptr;
    return &*it;
}

}  // namespace

std::span<const CommandPolicy> AllCommands() { return kCommands; }

const CommandPolicy* FindCommand(int32_t id) {
    return FindSorted(AllCommands(), id, [](const CommandPolicy& c) { return c.id; });
}

std::span<const CmdModuleInfo> AllModules() { return kModules; }

const CmdModuleInfo* FindModule(int32_t value) {
    return FindSorted(AllModules(), value, [](const CmdModuleInfo& m) { return m.value; });
}

}  // namespace game
