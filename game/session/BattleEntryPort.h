#pragma once
// What the session and the main screen ask of the battle flow, which is built on them: the
// tutorial's first battle at a new player's join (its type and loading steps), the short way
// out of a battle, and the battle controller's clean-up at logout. The battle flow registers
// the implementation with the battle window; until then Get() answers with
// NullBattleEntryPort, which adds no step and does nothing. Main thread only.

#include <cstdint>

#include "game/core/LoadManager.h"
#include "game/core/Service.h"

namespace game {

class NullBattleEntryPort;

class BattleEntryPort : public Service<BattleEntryPort> {
public:
    using Null = NullBattleEntryPort;
    virtual ~BattleEntryPort() = default;

    // The type of the battle being prepared.
    virtual void SetBattleType(int32_t battleType) = 0;
    // The board's, the battle field's and the battle window's steps for that type.
    virtual void AddGameplayLoaders(LoaderList& loaders, int32_t battleType) = 0;
    // Empties the battle controller at logout (it is not one of the data managers).
    virtual void ClearAtLogout() = 0;
    // Leaves the battle the short way and opens the main screen; false when there is no battle
    // flow to leave (the caller then opens the main screen itself).
    virtual bool QuitGameplaySimple() = 0;
};

// No battle flow: no battle type, no step, nothing to clear or leave.
class NullBattleEntryPort : public BattleEntryPort {
public:
    void SetBattleType(int32_t) override {}
    void AddGameplayLoaders(LoaderList&, int32_t) override {}
    void ClearAtLogout() override {}
    bool QuitGameplaySimple() override { return false; }
};

}  // namespace game
