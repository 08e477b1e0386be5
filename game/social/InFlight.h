#pragma once
// The keys of the requests that are out: a second tap on a claim or a spend whose request is
// still unanswered sends nothing. Main thread only.

#include <set>

#include "engine/core/ScopeExit.h"

namespace game {

template <class K>
class InFlightSet {
public:
    // Marks the key as out; false when it already was.
    bool Begin(const K& key) { return keys.insert(key).second; }
    void End(const K& key) { keys.erase(key); }
    bool Contains(const K& key) const { return keys.count(key) > 0; }

private:
    std::set<K> keys;
};

}  // namespace game
