#pragma once
// The training badges: the open form lesson not yet seen today, the reached and untaken
// combo rewards (one leaf per combo count), and the daily training-combat rank reward.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/RedDotNode.h"

namespace game {

// Training open, a lesson still open and the lesson window not yet opened this game day.
class FormLessonRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

// One leaf per combo count of the combo rewards, tagged by the count.
class ComboChallengeRootRedDotNode : public RedDotBranchNode {
public:
    std::vector<int64_t> GetChildValues() override;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t value) override;
};

// Training and the combo challenge open, the server's best combo at least `combo` and its
// reward not taken.
class ComboChallengeRedDotNode : public RedDotLeafNode {
public:
    explicit ComboChallengeRedDotNode(int32_t combo) : combo(combo) {}
    void OnInit() override;
    bool IsRedDot() override;

    const int32_t combo;
};

// Training and training combat open and the daily rank reward waiting to be taken.
class TrainCombatRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
