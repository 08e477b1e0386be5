#pragma once
// What the main screen asks of the social screens, which are built on the window layer: the
// chat panel inside it. The social screens register the implementation at start-up; until then
// Get() answers with NullChatPanelPort, which makes no panel. Main thread only.

#include <memory>

#include "game/core/Service.h"

namespace engine {
class GameObject;
}

namespace game {

// The chat panel inside the main screen, made over the screen's chat view.
class IMainChatPanel {
public:
    virtual ~IMainChatPanel() = default;
    virtual void OnNewChat() = 0;
};

class NullChatPanelPort;

class ChatPanelPort : public Service<ChatPanelPort> {
public:
    using Null = NullChatPanelPort;
    virtual ~ChatPanelPort() = default;

    // The panel over `chatView`; null when none is made.
    virtual std::unique_ptr<IMainChatPanel> CreateChatPanel(engine::GameObject& chatView) = 0;
};

// No social screens: no panel.
class NullChatPanelPort : public ChatPanelPort {
public:
    std::unique_ptr<IMainChatPanel> CreateChatPanel(engine::GameObject&) override { return nullptr; }
};

}  // namespace game
