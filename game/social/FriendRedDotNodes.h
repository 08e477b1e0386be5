#pragma once
// The friend badges: a request that can still be accepted, a friend not yet sent a gift, a
// gift that can still be taken (within the day's takes), an unread message on the own board.
// Each tests the friend data and is refreshed by the friend events; the subscriptions end
// when the node is cleared with the tree.

#include "game/ui/RedDotNode.h"

namespace game {

class FriendRequestRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

class FriendSendGiftRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

class FriendTakeGiftRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

class NewMessageRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
