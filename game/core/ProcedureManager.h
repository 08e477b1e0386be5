#pragma once
// Owns the one machine of procedures, as a scene-object singleton. StartProcedure starts the
// transition without waiting for it; a failure in a procedure's operation is written to the
// log.

#include "engine/core/Task.h"
#include "game/core/BaseProcedure.h"
#include "game/core/Fsm.h"
#include "game/core/MonoSingleton.h"

namespace game {

class ProcedureManager : public MonoSingleton<ProcedureManager> {
public:
    template <class T>
        requires std::derived_from<T, BaseProcedure>
    void StartProcedure() {
        fsm.Start<T>().Forget();
    }

    Fsm<BaseProcedure> fsm;
};

}  // namespace game
