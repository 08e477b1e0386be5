/*
 * Walks and edits a tree of nodes in which a parent stores no state of its own: it asks its
 * children again on every query. AddChild subscribes the parent to the child's OnStateChanged, and
 * DetachChild undoes exactly that subscription, so the two must stay paired. A leaf's UpdateState
 * starts a change, which then climbs one handler at a time.
 */
#include "game/ui/RedDotNode.h"

#include "engine/core/Log.h"

namespace game {

RedDotNode::~RedDotNode() {
    for (auto& [tag, child] : children)
        if (child) DetachChild(*child);
}

void RedDotNode::Init() {
    for (auto& [tag, child] : children)
        if (child) child->Init();
}

void RedDotNode::Clear() {
    ClearChildren();
    RemoveAllListener();
}

void RedDotNode::DetachChild(RedDotNode& child) {
    child.OnStateChanged.RemoveEventHandler(this, &RedDotNode::OnChildStateChanged);
}

void RedDotNode::ClearChildren() {
    // Moved out first: a child's clearing may run code that looks at this node.
    auto old = std::move(children);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    children.clear();
    for (auto& [tag, child] : old) {
        if (!child) continue;
        // Detached before it is cleared, so whatever the child fires while clearing no longer
        // reaches this node.
        DetachChild(*child);
        child->Clear();
    }
}

bool RedDotNode::GetRedDotState() {
    for (auto& [tag, child] : children)
        if (child && child->GetRedDotState()) return true;
    return false;
}

// Counts direct children, not leaves: a lit child with five lit leaves below it adds 1.
int32_t RedDotNode::GetRedDotCount() {
    int32_t count = 0;
    for (auto& [tag, child] : children)
        if (child && child->GetRedDotState()) ++count;
    return count;
}

RedDotNode* RedDotNode::AddChild(std::string tag, std::unique_ptr<RedDotNode> child) {
    if (!child) return nullptr;
    RedDotNode* raw = child.get();
    raw->OnStateChanged.AddEventHandler(this, &RedDotNode::OnChildStateChanged);
    for (auto& [t, existing] : children)
        if (t == tag) {
            // The replaced child is dropped whole: detached and cleared, so nothing of it
            // keeps listening.
            if (existing) {
                DetachChild(*existing);
                existing->Clear();
            }
            // The new child takes over the old one's position, so the order of the children is
            // kept.
            existing = std::move(child);
            return raw;
        }
    children.emplace_back(std::move(tag), std::move(child));
    return raw;
}

void RedDotNode::UpdateState() {
    for (auto& [tag, child] : children)
        if (child) child->UpdateState();
}

// The child's values are ignored because they say nothing of its siblings: with two lit children,
// one going out sends (false, 0), and this node passes on (true, 1).
void RedDotNode::OnChildStateChanged(const bool&, const int32_t&) { FireStateChanged(); }

RedDotNode* RedDotNode::FindChild(std::string_view tag) const {
    for (const auto& [t, child] : children)
        if (t == tag) return child.get();
    return nullptr;
}

RedDotNode* RedDotNode::GetNode(std::string_view path) {
    RedDotNode* node = this;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        node = node->FindChild(segment);
        if (!node) return nullptr;
        if (slash == std::string_view::npos) return node;
        start = slash + 1;
    }
}

void RedDotCustomNode::Init() {
    // The hook runs first, so children that a branch makes in it are initialised by the walk that
    // follows.
    OnInit();
    RedDotNode::Init();
}

void RedDotCustomNode::Clear() {
    ClearChildren();
    RemoveAllListener();
    OnClear();
}

void RedDotLeafNode::UpdateState() {
    bool old = state;
    state = IsRedDot();
    if (state != old) FireStateChanged();
}

void RedDotBranchNode::ContructNode() {
    for (int64_t value : GetChildValues()) {
        auto child = ContructChildNode(value);
        if (!child) {
            engine::LogWarning("badge branch: no node for value {}", value);
            continue;
        }
        AddChild(std::to_string(value), std::move(child));
    }
}

void RedDotBranchNode::ReconstructNode() {
    ClearChildren();
    ContructNode();
    // Calling the branch's own Init instead would run OnInit and construct the children a second
    // time.
    for (auto& [tag, child] : children)
        if (child) child->Init();
}

std::unique_ptr<RedDotNode> RedDotUtils::Build(std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> list) {
    auto node = std::make_unique<RedDotNode>();
    for (auto& [name, child] : list) node->AddChild(std::move(name), std::move(child));
    return node;
}

}  // namespace game
