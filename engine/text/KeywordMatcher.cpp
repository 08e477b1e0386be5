/*
 * Builds a trie of the keywords with fail links, then scans a text in one pass, one Step per code
 * point. SetKeywords has to finish both the insertion and the breadth-first walk before a search,
 * since Step follows the fail links and the searches read `longest`. Node 0 is the root, the state
 * in which no keyword prefix is matched. Nodes refer to each other by index, which stays valid
 * when the vector grows.
 */
#include "engine/text/KeywordMatcher.h"

#include <queue>

#include "engine/text/Utf.h"

namespace engine {

void KeywordMatcher::SetKeywords(const std::vector<std::string>& keywords) {
    nodes.assign(1, Node{});
    keywordCount = 0;
    for (size_t k = 0; k < keywords.size(); ++k) {
        std::u32string word = DecodeUtf8(keywords[k]);
        if (word.empty()) continue;
        ++keywordCount;
        int32_t state = 0;
        for (char32_t c : word) {
            auto it = nodes[static_cast<size_t>(state)].next.find(c);
            if (it == nodes[static_cast<size_t>(state)].next.end()) {
                nodes.push_back(Node{});
                int32_t created = static_cast<int32_t>(nodes.size() - 1);
                // push_back may have moved the nodes, so the parent is looked up again by index.
                nodes[static_cast<size_t>(state)].next.emplace(c, created);
                state = created;
            } else {
                state = it->second;
            }
        }
        Node& end = nodes[static_cast<size_t>(state)];
        // A repeated keyword ends at the same node and the first index stays.
        if (end.keyword < 0) {
            end.keyword = static_cast<int32_t>(k);
            end.ownLength = static_cast<uint32_t>(word.size());
        }
    }
    // Breadth-first: fail links, and the longest keyword ending at each state.
    std::queue<int32_t> queue;
    for (auto& [c, child] : nodes[0].next) {
        nodes[static_cast<size_t>(child)].fail = 0;
        queue.push(child);
    }
    for (auto& n : nodes) {
        n.longest = n.ownLength;
        n.longestKeyword = n.keyword;
    }
    while (!queue.empty()) {
        int32_t s = queue.front();
        queue.pop();
        Node& node = nodes[static_cast<size_t>(s)];
        const Node& fail = nodes[static_cast<size_t>(node.fail)];
        // The fail state is shallower and left the queue earlier, so its `longest` is final. With
        // "abcd" and "bc", the state for "abc" takes length 2 from "bc".
        if (fail.longest > node.longest) {
            node.longest = fail.longest;
            node.longestKeyword = fail.longestKeyword;
        }
        for (auto& [c, child] : node.next) {
            int32_t f = node.fail;
            while (f != 0 && !nodes[static_cast<size_t>(f)].next.contains(c)) f = nodes[static_cast<size_t>(f)].fail;
            auto it = nodes[static_cast<size_t>(f)].next.find(c);
            int32_t target = (it != nodes[static_cast<size_t>(f)].next.end() && it->second != child) ? it->second : 0;
            nodes[static_cast<size_t>(child)].fail = target;
            queue.push(child);
        }
    }
}

int32_t KeywordMatcher::Step(int32_t state, char32_t c) const {
    while (true) {
        const Node& n = nodes[static_cast<size_t>(state)];
        auto it = n.next.find(c);
        if (it != n.next.end()) return it->second;
        // The root's fail link is the root itself, so without this exit an unmatched code point
        // would loop forever.
        if (state == 0) return 0;
        state = n.fail;
    }
}

std::optional<KeywordMatcher::Match> KeywordMatcher::FindFirst(std::string_view text) const {
    if (keywordCount == 0) return std::nullopt;
    std::u32string cps = DecodeUtf8(text);
    int32_t state = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        state = Step(state, cps[i]);
        const Node& n = nodes[static_cast<size_t>(state)];
        // i is the last matched code point: "bc" found in "abcd" at i = 2 starts at 2 + 1 - 2 = 1.
        if (n.longest > 0) return Match{i + 1 - n.longest, n.longest, static_cast<size_t>(n.longestKeyword)};
    }
    return std::nullopt;
}

std::string KeywordMatcher::ReplaceAll(std::string_view text, char32_t replacement) const {
    std::u32string cps = DecodeUtf8(text);
    // Even without keywords the text is re-encoded, so invalid bytes come out as U+FFFD either
    // way.
    if (keywordCount == 0) return EncodeUtf8(cps);
    // The longest occurrence ending at each position covers every shorter one ending there.
    std::vector<int> cover(cps.size() + 1, 0);
    int32_t state = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        state = Step(state, cps[i]);
        const uint32_t len = nodes[static_cast<size_t>(state)].longest;
        if (len > 0) {
            // Marks only the edges of the occurrence. "abc" and "cd" in "abcde" add 1 at 0 and 2
            // and subtract 1 at 3 and 4; the running depth 1, 1, 2, 1, 0 then masks four code
            // points.
            ++cover[i + 1 - len];
            --cover[i + 1];
        }
    }
    int depth = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        depth += cover[i];
        if (depth > 0) cps[i] = replacement;
    }
    return EncodeUtf8(cps);
}

}  // namespace engine
