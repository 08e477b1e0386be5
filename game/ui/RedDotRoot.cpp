#include "game/ui/RedDotRoot.h"

#include <vector>

#include "engine/core/Log.h"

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

void RedDotRoot::Init() {
    Clear();
    struct Made {
        std::string_view path;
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
        made.push_back({fixed.path, std::move(node)});
    }
    auto top = std::make_unique<RedDotNode>();
    // Parents come before their children in the table, so each parent is in place (and owned
    // by its own parent) when its children join it, in table order.
    std::unordered_map<std::string_view, RedDotNode*> byPath;
    for (auto& m : made) byPath[m.path] = m.node.get();
    for (auto& m : made) {
        std::string_view parentPath = ParentOf(m.path);
        auto found = byPath.find(parentPath);
        RedDotNode* parent = found != byPath.end() ? found->second : top.get();
        parent->AddChild(std::string(TagOf(m.path)), std::move(m.node));
    }
    root = std::move(top);
    root->Init();
}

void RedDotRoot::Clear() {
    if (root) root->Clear();
    root.reset();
}

RedDotNode* RedDotRoot::Path(std::string_view path) const { return root ? root->GetNode(path) : nullptr; }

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
