#pragma once
// What the tutorial asks of the battle flow, which is built beside the campaign: the steps
// whose action belongs to the battle, the battle setup or the assist list (the guided battle's
// start, bead falls, the forced path, battle speech, the tutorial team), the guided battle's
// state and quit, the overlay's holes over beads, and the play-speed reset of a new account.
// The composition root registers the implementation at start-up; until then Get() answers
// with NullGuideBattlePort: no battle to act in (logged), no holes. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Service.h"
#include "game/ui/IUIView.h"

namespace engine {
class Transform;
}

namespace game {

class NullGuideBattlePort;

class GuideBattlePort : public Service<GuideBattlePort> {
public:
    using Null = NullGuideBattlePort;
    virtual ~GuideBattlePort() = default;

    // A step of that type with its opData and params. The battle calls GuideLogic.NextStep
    // when a step that stops the runner has played.
    virtual void GuideStep(int32_t type, const std::string& opData, const std::vector<int32_t>& param) = 0;
    // The battle window has loaded a guided battle (type 4).
    virtual bool InGuideBattle() = 0;
    virtual void QuitGameplay() = 0;
    // The overlay's holes for bead cells (column, row) and the battlefield, as highlight
    // rectangles (the screen point of each centre, the size in the interface units of
    // `maskRoot`).
    virtual std::vector<UIRect> BeadHoles(const std::vector<std::pair<int32_t, int32_t>>& cells,
                                          const engine::Transform& maskRoot) = 0;
    // The first story of a new account is followed by its first battle at play speed 2,
    // whatever speed was stored.
    virtual void ResetPlaySpeed() = 0;
};

// No battle flow: no step acts, no guided battle, no holes.
class NullGuideBattlePort : public GuideBattlePort {
public:
    void GuideStep(int32_t type, const std::string&, const std::vector<int32_t>&) override {
        engine::LogWarning("guide: step {} has no battle to act in this build", type);
    }
    bool InGuideBattle() override { return false; }
    void QuitGameplay() override {}
    std::vector<UIRect> BeadHoles(const std::vector<std::pair<int32_t, int32_t>>&, const engine::Transform&) override {
        return {};
    }
    void ResetPlaySpeed() override {
        engine::LogError("the first story starts without the battle flow's play-speed reset");
    }
};

}  // namespace game
