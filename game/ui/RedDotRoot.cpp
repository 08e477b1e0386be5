#include "game/ui/RedDotRoot.h"

#include <chrono>
#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace game {

namespace {
using K = RedDotRoot::Kind;
constexpr RedDotRoot::FixedNode kTree[] = {
    {"Wonderland", "BuildingRootRedDotNode", K::Branch},
    {"Hero", "HeroRootRedDotNode", K::Branch},
    {"Explore", "", K::Group},
    {"Explore/Train", "", K::Group},
    {"Explore/Train/ComboChallenge", "ComboChallengeRootRedDotNode", K::Branch},
    {"Explore/Train/TrainCombat", "TrainCombatRedDotNode", K::Leaf},
    {"Explore/Train/FormLesson", "FormLessonRedDotNode", K::Leaf},
    {"Explore/Dungeon", "DungeonRootRedDotNode", K::Branch},
    {"Explore/Trial", "", K::Group},
    {"Explore/Trial/ProgressReward", "TrialProgressRewardRedDotNode", K::Leaf},
    {"Explore/Trial/QuickPass", "TrialQuickPassRedDotNode", K::Leaf},
    {"Explore/Mission", "", K::Group},
    {"Explore/Mission/MissionComplete", "MissionCompleteRedDotNode", K::Leaf},
    {"Friend", "", K::Group},
    {"Friend/FriendRequest", "FriendRequestRedDotNode", K::Leaf},
    {"Friend/FriendSendGift", "FriendSendGiftRedDotNode", K::Leaf},
    {"Friend/FriendTakeGift", "FriendTakeGiftRedDotNode", K::Leaf},
    {"PlayerSetting", "", K::Group},
    {"PlayerSetting/NewMessage", "NewMessageRedDotNode", K::Leaf},
    {"Home", "", K::Group},
    {"Home/Plot", "", K::Group},
    {"Home/Plot/Plot", "PlotRootRedDotNode", K::Branch},
    {"Home/Plot/Commission", "CommissionMapRedDotNode", K::Leaf},
    {"Home/QuestList", "", K::Group},
    {"Home/QuestList/Commission", "CommissionQuestListRedDotNode", K::Leaf},
    {"Home/QuestList/AchievementTask", "AchievementTaskRedDotNode", K::Leaf},
    {"Home/BattlePass", "", K::Group},
    {"Home/BattlePass/BattlePassReward", "BattlePassRewardRedDotNode", K::Leaf},
    {"Home/BattlePass/BattlePassTask", "", K::Group},
    {"Home/BattlePass/BattlePassTask/BattlePassTaskDaily", "BattlePassTaskRedDotNode", K::Leaf},
    {"Home/BattlePass/BattlePassTask/BattlePassTaskWeekly", "BattlePassTaskRedDotNode", K::Leaf},
    {"Home/BattlePass/BattlePassTask/BattlePassTaskPeriod", "BattlePassTaskRedDotNode", K::Leaf},
    {"Home/FirstPay", "FirstPayRedDotNode", K::Leaf},
    {"Home/SevenDays", "SevenDaysRedDotNode", K::Leaf},
    {"Home/Draw", "", K::Group},
    {"Home/Draw/DrawNormal", "DrawNormalRedDotNode", K::Leaf},
    {"BigMap", "", K::Group},
    {"BigMap/Commission", "CommissionBigMapRedDotNode", K::Leaf},
    {"Challenge", "ChallengeRedDotNode", K::Leaf},
    {"Mail", "MailRedDotNode", K::Leaf},
    {"Store", "", K::Group},
    {"Store/MonthCard", "MonthCardRedDotNode", K::Leaf},
    {"Store/Pack", "PackRedDotNode", K::Leaf},
};

std::string_view ParentOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}
std::string_view TagOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::span<const RedDotRoot::FixedNode> RedDotRoot::FixedTree() { return kTree; }

bool RedDotRoot::RegisterNode(std::string_view path, Factory factory) {
    for (const auto& node : kTree)
        if (node.path == path && node.kind != Kind::Group) {
            factories[std::string(path)] = std::move(factory);
            return true;
        }
    engine::LogWarning("badge tree: no leaf or branch at \"{}\"", path);
    return false;
}

// The children of the branches that Init left waiting, and their joining.
struct RedDotRoot::Staging {
    struct Waiting {
        std::string tag;
        std::unique_ptr<RedDotNode> node;
    };
    struct Branch {
        RedDotNode* node = nullptr;
        std::deque<Waiting> waiting;
        size_t joined = 0;  // children joined to the branch from `waiting`
        // Set when a joined child is cleared: the branch dropped its children (a rebuild).
        std::shared_ptr<bool> rebuilt = std::make_shared<bool>(false);
    };
    // Marks its branch rebuilt when the child whose subscriptions it ends with is cleared.
    class ClearedMark final : public IRelease {
    public:
        explicit ClearedMark(std::weak_ptr<bool> rebuilt) : rebuilt(std::move(rebuilt)) {}
        void Release() override {
            if (auto flag = rebuilt.lock()) *flag = true;
        }

    private:
        std::weak_ptr<bool> rebuilt;
    };

    std::deque<Branch> branches;
    bool alive = true;  // false once the tree is cleared

    // A branch that made its children again since (or lost one) takes no waiting child.
    bool Stale(Branch& branch) {
        if (*branch.rebuilt || branch.node->children.size() != branch.joined) {
            branch.waiting.clear();
            return true;
        }
        return false;
    }
    // Initialises the child, joins it to its branch and, when it is lit, tells the branch (and
    // so every node and badge above it). The branch's own subscription to the child is made by
    // the join, as a child built with the branch has it.
    RedDotNode* Join(Branch& branch, Waiting waiting, bool tell) {
        RedDotNode* child = waiting.node.get();
        child->Init();
        branch.node->AddChild(std::move(waiting.tag), std::move(waiting.node));
        child->AutoRelease(std::make_shared<ClearedMark>(branch.rebuilt));
        ++branch.joined;
        if (tell && child->GetRedDotState()) child->OnStateChanged.Fire(true, child->GetRedDotCount());
        return child;
    }
    // Joins the next waiting child of the first branch that has one; false when none waits.
    bool Step() {
        for (Branch& branch : branches) {
            if (Stale(branch) || branch.waiting.empty()) continue;
            Waiting next = std::move(branch.waiting.front());
            branch.waiting.pop_front();
            Join(branch, std::move(next), true);
            return true;
        }
        return false;
    }
    // The waiting child `tag` of `node`, joined now; null when `node` has none of that tag.
    RedDotNode* JoinNamed(RedDotNode* node, std::string_view tag) {
        for (Branch& branch : branches) {
            if (branch.node != node || Stale(branch)) continue;
            for (auto it = branch.waiting.begin(); it != branch.waiting.end(); ++it)
                if (it->tag == tag) {
                    Waiting found = std::move(*it);
                    branch.waiting.erase(it);
                    return Join(branch, std::move(found), true);
                }
        }
        return nullptr;
    }
    size_t Count() {
        size_t count = 0;
        for (Branch& branch : branches)
            if (!Stale(branch)) count += branch.waiting.size();
        return count;
    }
    void Drop() {
        alive = false;
        branches.clear();
    }
};

namespace {
bool WorkBudgetSpent() {
    const engine::Engine* engine = engine::Engine::Current();
    return engine && engine->WorkBudgetSpent();
}

// What the joining of waiting children takes of a frame, at most (a hero's child, with its
// leaves and their subscriptions, takes some tens of microseconds). A frame joins at least one.
constexpr auto kJoinSlice = std::chrono::microseconds(2500);

// The waiting children, joined from the next frame on, a slice of each frame (and never past
// the frame's work budget), until none is left or the tree is cleared.
engine::Task<void> JoinWaiting(std::shared_ptr<RedDotRoot::Staging> staging) {
    while (true) {
        co_await engine::NextFrame();
        const auto start = std::chrono::steady_clock::now();
        do {
            if (!staging->alive || !staging->Step()) co_return;
        } while (std::chrono::steady_clock::now() - start < kJoinSlice && !WorkBudgetSpent());
    }
}
}  // namespace

RedDotRoot::~RedDotRoot() {
    if (staging) staging->Drop();
}

void RedDotRoot::Init() {
    Clear();
    struct Made {
        const FixedNode* fixed;
        std::unique_ptr<RedDotNode> node;
    };
    std::vector<Made> made;
    made.reserve(std::size(kTree));
    for (const auto& fixed : kTree) {
        std::unique_ptr<RedDotNode> node;
        if (fixed.kind != Kind::Group) {
            auto it = factories.find(std::string(fixed.path));
            if (it != factories.end() && it->second) node = it->second();
        }
        if (!node) {
            if (fixed.kind == Kind::Leaf)
                node = std::make_unique<RedDotFixedLeafNode>();
            else if (fixed.kind == Kind::Branch)
                node = std::make_unique<RedDotEmptyBranchNode>();
            else
                node = std::make_unique<RedDotNode>();
        }
        made.push_back({&fixed, std::move(node)});
    }
    auto top = std::make_unique<RedDotNode>();
    // Parents come before their children in the table, so each parent is in place (and owned
    // by its own parent) when its children join it, in table order.
    std::unordered_map<std::string_view, RedDotNode*> byPath;
    for (auto& m : made) byPath[m.fixed->path] = m.node.get();
    std::vector<std::pair<const FixedNode*, RedDotNode*>> order;
    order.reserve(made.size());
    for (auto& m : made) {
        std::string_view parentPath = ParentOf(m.fixed->path);
        auto found = byPath.find(parentPath);
        RedDotNode* parent = found != byPath.end() ? found->second : top.get();
        order.emplace_back(m.fixed, m.node.get());
        parent->AddChild(std::string(TagOf(m.fixed->path)), std::move(m.node));
    }
    root = std::move(top);
    staging = std::make_shared<Staging>();
    // The table is in the order in which the tree is walked (parents first, siblings in
    // order), and a grouping node does nothing of its own when initialised: each leaf and
    // branch is initialised in the order a walk from the root takes. A branch that makes many
    // children initialises the first of them now; the others wait.
    for (const auto& [fixed, node] : order) {
        if (fixed->kind == Kind::Group) continue;
        auto* custom = fixed->kind == Kind::Branch ? dynamic_cast<RedDotCustomNode*>(node) : nullptr;
        if (!custom) {
            node->Init();
            continue;
        }
        custom->OnInit();
        if (custom->children.size() <= kChildrenAtOnce) {
            custom->RedDotNode::Init();
            continue;
        }
        Staging::Branch& branch = staging->branches.emplace_back();
        branch.node = custom;
        auto children = std::move(custom->children);
        custom->children.clear();
        for (auto& [tag, child] : children) {
            if (!child) continue;
            child->OnStateChanged.RemoveEventHandler(static_cast<RedDotNode*>(custom), &RedDotNode::OnChildStateChanged);
            branch.waiting.push_back({std::move(tag), std::move(child)});
        }
        for (size_t i = 0; i < kChildrenAtOnce && !branch.waiting.empty(); ++i) {
            Staging::Waiting next = std::move(branch.waiting.front());
            branch.waiting.pop_front();
            staging->Join(branch, std::move(next), false);
        }
    }
    if (staging->Count() == 0) return;
    if (engine::Engine::Current())
        JoinWaiting(staging).Forget();
    else
        FinishWaiting();
}

void RedDotRoot::Clear() {
    if (staging) staging->Drop();
    staging.reset();
    if (root) root->Clear();
    root.reset();
}

size_t RedDotRoot::ChildrenWaiting() const { return staging ? staging->Count() : 0; }

void RedDotRoot::FinishWaiting() const {
    if (staging)
        while (staging->Step()) {
        }
}

RedDotNode* RedDotRoot::Path(std::string_view path) const {
    if (!root) return nullptr;
    if (ChildrenWaiting() == 0) return root->GetNode(path);
    // A segment that names a child still waiting joins it first.
    RedDotNode* node = root.get();
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        RedDotNode* next = node->FindChild(segment);
        if (!next) next = staging->JoinNamed(node, segment);
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return next;
        node = next;
        start = slash + 1;
    }
}

std::vector<std::string_view> RedDotRoot::PathsWithoutFactory() const {
    std::vector<std::string_view> paths;
    for (const auto& fixed : kTree) {
        if (fixed.kind == Kind::Group) continue;
        auto it = factories.find(std::string(fixed.path));
        if (it == factories.end() || !it->second) paths.push_back(fixed.path);
    }
    return paths;
}

}  // namespace game
