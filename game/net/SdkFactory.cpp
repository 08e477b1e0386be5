/*
 * Picks the SDK object by precedence: a present PublisherSdk instance wins, then a non-null result
 * of localVariant, with LocalSdk as the fallback.
 */
#include "game/net/SdkFactory.h"

#include "game/net/BelvattSdk.h"
#include "game/net/LocalSdk.h"
#include "game/net/PublisherSdk.h"

namespace game {

std::shared_ptr<BaseSdk> SdkFactory::Create() {
    if (PublisherSdk::Instance()) return std::make_shared<BelvattSdk>();
    if (localVariant)
        if (auto chosen = localVariant()) return chosen;
    return std::make_shared<LocalSdk>();
}

}  // namespace game
