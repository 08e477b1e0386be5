#pragma once
// The list pieces of the friend screens: the grid of players (friends, requests, gifts, search
// results) and the message-board list with its speech-bubble cells.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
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
    // The last-seen text's colour: a friend online, one logged out.
    static constexpr engine::Color ONLINE_COLOUR{0.4f, 0.9f, 0.5f, 1};
    static constexpr engine::Color OFFLINE_COLOUR{0.62f, 0.66f, 0.72f, 1};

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

// The board list shows `messages` and moves to its end.
void ShowBoard(FriendMessageScrollView* list, const std::shared_ptr<FriendMessageList>& messages);
// The board list is emptied and moved to its start; a frame later `show` runs, unless `alive`
// has gone meanwhile.
engine::Task<void> RebuildBoard(FriendMessageScrollView* list, engine::Ref<engine::Component> alive, std::function<void()> show);

// The head, level, id and name lines of a profile (own or another player's).
void ShowProfileLines(engine::Image* imageHead, engine::Label* textLevel, engine::Label* textId, engine::Label* textName,
                      int32_t avatar, int32_t level, int64_t playerId, const std::string& name);

// An assist block: state 0 without a hero row, else its head, name, level, rank and element.
struct AssistBlock {
    engine::Image* imageAssistHead = nullptr;
    engine::Label* textAssistName = nullptr;
    engine::Label* textAssistLevel = nullptr;
    engine::Label* textAssistRank = nullptr;
    CompositeStateHolder* assistState = nullptr;
    CompositeStateHolder* assistElementState = nullptr;

    void Bind(ViewBinder& b);
    void Show(int32_t heroId, int32_t level, int32_t rankLv) const;
    void ShowNone() const;
};

// The message composer of a board: the placeholder and state of a new message or a reply, and
// the send that refuses listed words (error 9) and leaves nothing for an empty text.
struct BoardComposer {
    engine::InputField* inputChatNew = nullptr;
    CompositeStateHolder* chatState = nullptr;
    engine::Label* textInputPlaceHolder = nullptr;
    int64_t* replyToId = nullptr;
    std::string* replyToName = nullptr;

    void StartNew() const;
    void StartReply(const FriendMessage& message) const;
    // Sends to the board of `owner`, appending to `board` on success; `shown` runs after the
    // reply while `alive` is there.
    void Send(int64_t owner, std::shared_ptr<FriendMessageList> board, engine::Ref<engine::Component> alive,
              std::function<void()> shown) const;

private:
    // The send with the word list loaded.
    void SendChecked(int64_t owner, std::shared_ptr<FriendMessageList> board, engine::Ref<engine::Component> alive,
                     std::function<void()> shown) const;
};

}  // namespace game
