#include "game/social/SocialRegister.h"

#include <memory>

#include "game/social/FriendRedDotNodes.h"
#include "game/social/MailLogic.h"
#include "game/social/UIChat.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIFeatureHooks.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {
template <class T>
void Node(std::string_view path) {
    RedDotRoot::Instance().RegisterNode(path, [] { return std::make_unique<T>(); });
}
}  // namespace

void SocialRegister::RegisterBadgeNodes() {
    Node<FriendRequestRedDotNode>("Friend/FriendRequest");
    Node<FriendSendGiftRedDotNode>("Friend/FriendSendGift");
    Node<FriendTakeGiftRedDotNode>("Friend/FriendTakeGift");
    Node<NewMessageRedDotNode>("PlayerSetting/NewMessage");
    Node<MailRedDotNode>("Mail");
}

void SocialRegister::RegisterComponents() {
    // The chat panel of the main screen's template.
    RegisterBoundComponent<UIChatCtrl>();
    RegisterBoundComponent<ChatCell>();
    RegisterVHListComponent<ChatScrollView>();
}

void SocialRegister::RegisterFeatureHooks() {
    RegisterBadgeNodes();
    RegisterComponents();
    UIFeatureHooks::Instance().social.createChatPanel = [](engine::GameObject& chatView) -> std::unique_ptr<IMainChatPanel> {
        return UIChat::Create(chatView);
    };
}

}  // namespace game
