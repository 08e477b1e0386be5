/*
 * Keeps reset functions in a map keyed by a growing id, so a mark is the next id to be given out
 * and the resets since it are the map's tail.
 */
#include "engine/core/ProcessReset.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<int, std::function<void()>>& Resets() {
    // Built on first use, so static initialisers elsewhere can register.
    static std::map<int, std::function<void()>> resets;
    return resets;
}
int nextId = 1;
}  // namespace

int RegisterProcessReset(std::function<void()> reset) {
    int id = nextId++;
    Resets()[id] = std::move(reset);
    return id;
}

void UnregisterProcessReset(int id) { Resets().erase(id); }

void RunProcessResets() { RunProcessResetsSince(0); }

int ProcessResetMark() { return nextId; }

void RunProcessResetsSince(int mark) {
    // Copy first: a reset may register or unregister others.
    const auto& resets = Resets();
    // With ids 1 to 3 and mark 2, this takes 2 and 3.
    const std::map<int, std::function<void()>> copy(resets.lower_bound(mark), resets.end());
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        try {
            it->second();
        } catch (...) {
            LogException(std::current_exception(), "process reset");
        }
    }
}

}  // namespace engine
