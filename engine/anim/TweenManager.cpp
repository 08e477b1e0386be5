/*
 * Holds the list of root tweens and steps it from an Animation phase hook. Each Update advances
 * the tweens that are active, not nested and made before this frame, then sweeps out the ended and
 * nested ones and lets the ended ones drop their captures.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Rounds to the nearest microsecond: 16.6667 ms becomes 16667.
int64_t MsToUs(double ms) { return std::llround(ms * 1000.0); }
}  // namespace

TweenManager::TweenManager(Engine& owner) : engine(owner) {
    hookId = engine.AddPhaseHook(FramePhase::Animation, [this] { Update(); });
}

TweenManager::~TweenManager() {
    // The hook's closure holds this manager's address, so it goes before the list is torn down.
    engine.RemovePhaseHook(hookId);
    for (auto& tween : tweens) {
        tween->End(false);
        tween->ReleaseTarget();
    }
}

TweenManager& TweenManager::Get() {
    Engine& engine = Engine::Get();
    if (auto* manager = engine.Find<TweenManager>()) return *manager;
    return engine.Attach(std::make_unique<TweenManager>(engine));
}

TweenManager* TweenManager::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->Find<TweenManager>() : nullptr;
}

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame = engine.FrameCount();
    tweens.push_back(tween);
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(),
                                             [](const TweenPtr& t) { return t->IsActive() && !t->IsNested(); }));
}

void TweenManager::KillAll(bool complete) {
    // Works on a copy, since a callback run by Kill may add tweens and so move the list. Tweens
    // added that way are not killed.
    auto all = tweens;
    for (auto& tween : all) {
        if (!tween->IsNested()) tween->Kill(complete);
    }
}

void TweenManager::Update() {
    const uint64_t frame = engine.FrameCount();
    const int64_t scaledUs = MsToUs(engine.DeltaTimeMs());
    const int64_t unscaledUs = MsToUs(engine.UnscaledDeltaTimeMs());
    // Tweens made while this runs (by callbacks) are appended and wait for the next frame.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries are only appended while this runs, and the list keeps them alive until the
        // sweep below; the pointer survives the list growing.
        Tween* tween = tweens[i].get();
        // A tween added in frame 10 is skipped for the rest of frame 10 and first advances in
        // frame 11.
        if (tween->IsNested() || !tween->IsActive() || tween->createdFrame >= frame) continue;
        try {
            tween->AdvanceRoot(tween->ignoreTimeScale ? unscaledUs : scaledUs);
        } catch (...) {
            LogException(std::current_exception(), "tween update");
            // Ends with notify, so onKill still runs and waiters on its completion are released.
            tween->End(true);
        }
    }
    std::vector<TweenPtr> gone;
    std::erase_if(tweens, [&](const TweenPtr& t) {
        if (t->IsNested()) return true;  // its sequence plays it now
        if (t->IsActive()) return false;
        gone.push_back(t);
        return true;
    });
    // Done after the erase, because destroying captures can run other code, which must not meet a
    // half-swept list.
    for (auto& tween : gone) tween->ReleaseTarget();
}

}  // namespace engine
