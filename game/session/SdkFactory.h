#pragma once
// Which form of the SDK bridge the start-up makes active: BelvattSdk when the platform
// provides the publisher's SDK (a PublisherSdk is registered), else the host's local variant,
// LocalSdk unless the host chose another.

#include <functional>
#include <memory>

#include "game/session/BaseSdk.h"

namespace game {

class SdkFactory {
public:
    // Set by a host before start-up; empty: LocalSdk.
    static inline std::function<std::shared_ptr<BaseSdk>()> localVariant;

    static std::shared_ptr<BaseSdk> Create();
};

}  // namespace game
