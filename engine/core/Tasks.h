#pragma once
// Everything asynchronous code needs: tasks, frame waits, completion sources, combinators,
// cancellation.
#include "engine/core/Cancel.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/core/WhenAll.h"
