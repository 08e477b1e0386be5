#pragma once
// The badge (red dot) tree: named nodes, lit when something waits for the player there. Leaves
// test one condition each; every other node is lit when any child is, and counts its lit
// children. A change of a leaf runs up the tree: every ancestor tells its listeners its fresh
// state and count, so every badge widget bound on the way follows.
//
// Nodes own their children. A node's subscriptions (AutoRelease) end when it is cleared.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/AutoReleaseList.h"
#include "game/core/FEvent.h"

namespace game {

class RedDotNode : public AutoReleaseList {
public:
    RedDotNode() = default;
    ~RedDotNode() override;

    // Children by tag, in the order they were added.
    std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> children;
    // (state, count): fired when this node's state may have changed.
    FEvent<bool, int32_t> OnStateChanged;

    virtual void Init();
    virtual void Clear();
    virtual void ClearChildren();
    virtual bool GetRedDotState();
    virtual int32_t GetRedDotCount();
    // Asks every leaf below this node again; each tells its listeners only when its state changed.
    virtual void UpdateState();

    // Stores the child under its tag (replacing an earlier child of that tag) and listens to it.
    RedDotNode* AddChild(std::string tag, std::unique_ptr<RedDotNode> child);
    void OnChildStateChanged(const bool& state, const int32_t& count);
    // The node at a "/"-separated path below this one, or null.
    RedDotNode* GetNode(std::string_view path);
    RedDotNode* FindChild(std::string_view tag) const;

protected:
    void FireStateChanged() { OnStateChanged.Fire(GetRedDotState(), GetRedDotCount()); }
    void DetachChild(RedDotNode& child);
};

// A node with hooks around its initialisation and clearing.
class RedDotCustomNode : public RedDotNode {
public:
    void Init() override;
    void Clear() override;
    virtual void OnInit() {}
    virtual void OnClear() {}
};

// A leaf: its state is its own condition, kept and refreshed on UpdateState.
class RedDotLeafNode : public RedDotCustomNode {
public:
    bool state = false;

    bool GetRedDotState() override { return state; }
    int32_t GetRedDotCount() override { return state ? 1 : 0; }
    // Computes the state silently; a feature leaf calls this first, then subscribes.
    void OnInit() override { state = IsRedDot(); }
    // Recomputes the state and tells the listeners only when it changed.
    void UpdateState() override;
    virtual bool IsRedDot() = 0;
};

// A leaf with a fixed state: it stands in the tree where a feature's leaf is not built yet.
class RedDotFixedLeafNode : public RedDotLeafNode {
public:
    bool IsRedDot() override { return false; }
};

// A node whose children are made from data: one child per value, tagged by its decimal text.
class RedDotBranchNode : public RedDotCustomNode {
public:
    void OnInit() override { ContructNode(); }
    virtual void ContructNode();
    virtual std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) = 0;
    virtual std::vector<int64_t> GetChildValues() = 0;
    // Drops the children and makes them again from the data; fires nothing itself.
    void ReconstructNode();
};

// A branch without data: it stands where a feature's branch is not built yet.
class RedDotEmptyBranchNode : public RedDotBranchNode {
public:
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t) override { return nullptr; }
    std::vector<int64_t> GetChildValues() override { return {}; }
};

class RedDotUtils {
public:
    // A grouping node with the given children, added in order.
    static std::unique_ptr<RedDotNode> Build(std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> children);
};

}  // namespace game
