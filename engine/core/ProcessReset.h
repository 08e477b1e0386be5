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

// A mark of the resets registered so far.
int ProcessResetMark();
// Runs the resets registered since `mark` was taken, the latest registered first; the earlier
// ones stay registered and are not run. For a host that keeps what it set up and drops what
// each run on it made.
void RunProcessResetsSince(int mark);

}  // namespace engine
