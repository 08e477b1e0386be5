#pragma once
// The list pieces of the friend screens: the grid of players (friends, requests, gifts, search
// results) and the message-board list with its speech-bubble cells.

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/social/Friend.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/VHScrollView.h"

namespace game {

// One player of a friend list. Only buttonHead is in every template; the other buttons and
// both states are there where they fit the list, and missing ones are skipped. Every button
// acts on the player shown at the moment of the click.
class FriendCell : public GridViewCell<Friend> {
public:
    Friend friend_;
    engine::Image* imageHead = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textSignature = nullptr;
    engine::Button* buttonHead = nullptr;
    engine::Button* buttonRequestFriend = nullptr;
    engine::Button* buttonAcceptFriend = nullptr;
    engine::Button* buttonDeclineFriend = nullptr;
    engine::Button* buttonMessage = nullptr;
    engine::Button* buttonSendGift = nullptr;
    engine::Button* buttonTakeGift = nullptr;
    CompositeStateHolder* sendGiftState = nullptr;
    CompositeStateHolder* takeGiftState = nullptr;

    void Bind(ViewBinder& b);
    void Initialize() override;
    void UpdateContent(const Friend& f) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class FriendGridView : public TemplateGridView<Friend> {};

// One board message in a speech bubble; its height follows its text.
class FriendMessageCell : public VHCell<FriendMessage> {
public:
    engine::Label* textContent = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textSendTime = nullptr;
    engine::RectTransform* bubbleBg = nullptr;
    engine::Image* imageHead = nullptr;
    // The widest line of the bubble's text.
    float baseWidth = 638;
    engine::Button* buttonDelete = nullptr;
    std::shared_ptr<FriendMessage> friendMessage;

    void Bind(ViewBinder& b);
    void Initialize() override;
    float GetHeightOf(const FriendMessage& message) override;
    void UpdateContent(const FriendMessage& message) override;
    void RemapReferences(const engine::CloneContext& context) override;
    // The text the bubble shows: the message, or the reply line naming whom it answers.
    static std::string ContentText(const FriendMessage& message);
};

class FriendMessageScrollView : public VHScrollView<FriendMessage> {};

// The board list: set empty and at its start, a frame later filled and at its end.
void ShowBoard(FriendMessageScrollView* list, const std::shared_ptr<FriendMessageList>& messages);

}  // namespace game
