#pragma once
// RedDotRoot: the one badge tree of the session, built at the end of a join (Init) and dropped
// at logout (Clear). Its shape is fixed (FixedTree); the nodes that test conditions belong to
// the features, which register a factory for their path (RegisterNode). A path whose feature
// has registered nothing holds a stand-in that is never lit: an unlit leaf, or a branch
// without children, so that badges bound there simply stay hidden.
//
// A branch of many children (a long-played account's hundreds of heroes, each with its own
// leaves and subscriptions) is not initialised in one frame: Init initialises its first
// children and the rest follow in the frames after it, a slice of each frame, in order. Such a
// child joins its branch once initialised and, when lit, tells the branch, so that every badge
// above it follows. A path that names a child still waiting initialises it first, so that a
// badge bound there sees it whole. A rebuild of the branch meanwhile makes
// every child itself: those still waiting are dropped.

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
    enum class Kind {
        Group,
        Leaf,
        Branch
    };
    struct FixedNode {
        std::string_view path;
        std::string_view nodeClass;  // the feature's class at this path; empty for a grouping node
        Kind kind;
    };
    using Factory = std::function<std::unique_ptr<RedDotNode>()>;

    RedDotRoot() = default;
    ~RedDotRoot();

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

    // The children of branches not initialised yet (0 once the tree is whole).
    size_t ChildrenWaiting() const;
    // Initialises every child still waiting, now.
    void FinishWaiting() const;

    // The children of a branch that Init initialises at once; the rest wait for later frames.
    static constexpr size_t kChildrenAtOnce = 16;

    // The book of the waiting children (RedDotRoot.cpp).
    struct Staging;

private:
    std::unordered_map<std::string, Factory> factories;
    std::shared_ptr<Staging> staging;
};

}  // namespace game
