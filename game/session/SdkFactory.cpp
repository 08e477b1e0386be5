/*
 * Looks at what is registered at the moment of the call, so a PublisherSdk has to be registered
 * before Create runs.
 */
#include "game/session/SdkFactory.h"

#include "game/session/BelvattSdk.h"
#include "game/session/LocalSdk.h"
#include "game/session/PublisherSdk.h"

namespace game {

std::shared_ptr<BaseSdk> SdkFactory::Create() {
    if (PublisherSdk::Instance()) return std::make_shared<BelvattSdk>();
    // A variant that returns null falls through to LocalSdk, so the result is never null.
    if (localVariant)
        if (auto chosen = localVariant()) return chosen;
    return std::make_shared<LocalSdk>();
}

}  // namespace game
