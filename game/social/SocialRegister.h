#pragma once
// What the social subsystem hands to the layers below it at start-up: its badge nodes to the
// badge tree and the chat panel to the main screen.

namespace game {

class SocialRegister {
public:
    static void RegisterBadgeNodes();
    static void RegisterFeatureHooks();
};

}  // namespace game
