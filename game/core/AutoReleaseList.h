#pragma once
// Keeps the release tokens of an owner's subscriptions and releases them all when the owner
// goes (or earlier, on ClearListener). View bindings, scene components and badge widgets
// build on it, so that no handler outlives the object it calls.
//
// The tokens stay in the list after a release-all: a later release-all releases every token
// ever added again, which also takes out equal handlers subscribed meanwhile.

#include <utility>
#include <vector>

#include "game/core/FEvent.h"

namespace game {

class AutoReleaseList {
public:
    AutoReleaseList() = default;
    AutoReleaseList(const AutoReleaseList&) = delete;
    AutoReleaseList& operator=(const AutoReleaseList&) = delete;
    virtual ~AutoReleaseList() { RemoveAllListener(); }

    void AutoRelease(ReleaseToken release) {
        if (release) releaseIDList.push_back(std::move(release));
    }

    // Subscribes and keeps the token.
    template <class... Args, class H>
    void Subscribe(FEventRegister<Args...>& event, H&& handler) {
        AutoRelease(event.Subscribe(typename FEventRegister<Args...>::Handler(std::forward<H>(handler))));
    }

    // Releases every token, in the order they were added.
    void RemoveAllListener() {
        // A release may run code that adds tokens; walk a copy.
        auto tokens = releaseIDList;
        for (auto& token : tokens) token->Release();
    }

    virtual void ClearListener() { RemoveAllListener(); }

    size_t TokenCount() const { return releaseIDList.size(); }

private:
    std::vector<ReleaseToken> releaseIDList;
};

}  // namespace game
