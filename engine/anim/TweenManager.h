#pragma once
// Advances every tween once per frame, in the engine's Animation phase, by the frame's scaled
// time (or unscaled time for tweens that ignore the time scale). One per engine, attached on
// first use. A tween that throws from its setter or a callback is logged and killed; the
// others go on.
//
// When the engine shuts down, tweens still playing end silently: no setter and no callback
// runs any more, and their completion tasks stay unfinished (their waiters are being
// destroyed with the engine).

#include <cstddef>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"

namespace engine {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The live engine's manager, attached on first use; throws when no engine lives.
    static TweenManager& Get();
    // The live engine's manager, or null when none has been attached.
    static TweenManager* Find();

    // Registers a new tween; it first advances in the next frame.
    void Add(const TweenPtr& tween);

    // The ease of value tweens that name none: out-quad unless changed.
    Ease DefaultEase() const { return defaultEase; }
    void SetDefaultEase(Ease ease) { defaultEase = ease; }

    // Tweens that have not ended (those inside sequences not counted).
    size_t ActiveCount() const;
    void KillAll(bool complete = false);

private:
    void Update();

    Engine& engine;
    int hookId = 0;
    Ease defaultEase = Ease::OutQuad;
    std::vector<TweenPtr> tweens;
};

}  // namespace engine
