#pragma once
// What the main screen asks of the developer console, which is built on the window layer:
// whether the server has enabled it. The console registers the implementation with its
// window; until then Get() answers with NullDevConsolePort (disabled). Main thread only.

#include "game/core/Service.h"

namespace game {

class NullDevConsolePort;

class DevConsolePort : public Service<DevConsolePort> {
public:
    using Null = NullDevConsolePort;
    virtual ~DevConsolePort() = default;

    // The server has enabled the developer console.
    virtual bool Enabled() = 0;
};

// No console: disabled.
class NullDevConsolePort : public DevConsolePort {
public:
    bool Enabled() override { return false; }
};

}  // namespace game
