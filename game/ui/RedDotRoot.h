#pragma once
// RedDotRoot: the one badge tree of the session, built at the end of a join (Init) and dropped
// at logout (Clear). Its shape is fixed (FixedTree); the nodes that test conditions belong to
// the features, which register a factory for their path (RegisterNode). A path whose feature
// has registered nothing holds a stand-in that is never lit: an unlit leaf, or a branch
// without children, so that badges bound there simply stay hidden.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Singleton.h"
#include "game/ui/RedDotNode.h"

namespace game {

class RedDotRoot : public Singleton<RedDotRoot> {
public:
    enum class Kind { Group, Leaf, Branch };
    struct FixedNode {
        std::string_view path;
        std::string_view nodeClass;  // the feature's class at this path; empty for a grouping node
        Kind kind;
    };
    using Factory = std::function<std::unique_ptr<RedDotNode>()>;

    // The tree's shape: every node with its path, parents before children, siblings in order.
    static std::span<const FixedNode> FixedTree();

    std::unique_ptr<RedDotNode> root;

    // The node to make at a leaf or branch path of the fixed tree (replacing an earlier one).
    // False, with a warning, for a path that is not such a node.
    bool RegisterNode(std::string_view path, Factory factory);

    // Builds the tree afresh and initialises it (no event fires).
    void Init();
    void Clear();
    // The node at a "/"-separated path; null for a path that names no node, and before Init
    // or after Clear.
    RedDotNode* Path(std::string_view path) const;
    // The leaf and branch paths of the fixed tree that no factory has been registered for, in
    // tree order: each would be built as its never-lit stand-in.
    std::vector<std::string_view> PathsWithoutFactory() const;

private:
    std::unordered_map<std::string, Factory> factories;
};

}  // namespace game
