/*
 * Hands the social badge nodes, view components and chat panel to the shared registries.
 * RegisterFeaturePorts is the one call that does it all: it runs the other two steps, then
 * installs the chat panel port. Badge nodes go in as factories keyed by path, and the friend
 * window binds its badges by those same "Friend/..." paths. Components go in so that templates can
 * name them and have their fields filled from the template's data.
 */
#include "game/social/SocialRegister.h"

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "game/social/FriendRedDotNodes.h"
#include "game/social/FriendViews.h"
#include "game/social/GameSetting.h"
#include "game/social/MailLogic.h"
#include "game/social/UIChat.h"
#include "game/social/UIMail.h"
#include "game/social/UIPersonalSetting.h"
#include "game/social/UIRanking.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ChatPanelPort.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {
template <class T>
void Node(std::string_view path) {
    // The tree receives a factory and not a node, so building the T is left to the tree. The
    // lambda captures nothing and can be kept for any length of time.
    RedDotRoot::Instance().RegisterNode(path, [] { return std::make_unique<T>(); });
}

// The main screen's chat panel.
class ChatPanel : public ChatPanelPort {
public:
    std::unique_ptr<IMainChatPanel> CreateChatPanel(engine::GameObject& chatView) override {
        return UIChat::Create(chatView);
    }
};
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
    // The friend, mail, leaderboard and profile windows' lists, cells and panels.
    RegisterBoundComponent<FriendCell>();
    RegisterBoundComponent<FriendMessageCell>();
    RegisterBoundComponent<MailCell>();
    RegisterBoundComponent<AvatarCell>();
    RegisterBoundComponent<RankCell>();
    RegisterBoundComponent<RankTop>();
    RegisterBoundComponent<GameSetting>();
    RegisterListComponent<FriendGridView>();
    RegisterListComponent<MailGridView>();
    RegisterListComponent<AvatarGridView>();
    RegisterListComponent<RankGridView>();
    RegisterVHListComponent<FriendMessageScrollView>();
    // The initialiser of a function-local static runs once per process, so a second call of
    // RegisterComponents does not register these two readers again. The helper calls above stand
    // outside this guard and run on each call.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        auto& registry = engine::ComponentRegistry::Global();
        // "taken" (path): the taken mark of a mail's attachment cell.
        registry.Register<TakeState>("TakeState", [](TakeState& state, const engine::Json& j, TR& reader) {
            state.taken = RefTo<engine::GameObject>(j, "taken", reader);
        });
        // "scroller" (path, the list's scroll rect) and "threshold" (canvas units).
        registry.Register<OverScrollWatcher>("OverScrollWatcher", [](OverScrollWatcher& w, const engine::Json& j, TR& reader) {
            w.scroller = RefTo<engine::ScrollRect>(j, "scroller", reader);
            // The component's current value goes in as the fallback for a template that gives no
            // threshold.
            w.threshold = TR::Float(j, "threshold", w.threshold);
        });
        return true;
    }();
    (void)registered;
}

void SocialRegister::RegisterFeaturePorts() {
    RegisterBadgeNodes();
    RegisterComponents();
    ChatPanelPort::Register(std::make_shared<ChatPanel>());
}

}  // namespace game
