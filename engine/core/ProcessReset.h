#pragma once
// Process-wide state (singletons, static caches) registers a reset here, so that a test host
// can return the process to its starting state between tests.

#include <functional>

namespace engine {

// Returns an id for UnregisterProcessReset.
int RegisterProcessReset(std::function<void()> reset);
void UnregisterProcessReset(int id);
// Runs every registered reset, the latest registered first.
void RunProcessResets();

}  // namespace engine
