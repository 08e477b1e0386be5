#pragma once
// What the social subsystem hands to the layers below it at start-up: its badge nodes to the
// badge tree and the chat panel to the main screen.

namespace game {

class SocialRegister {
public:
    static void RegisterBadgeNodes();
    // The social views that window templates name.
    static void RegisterComponents();
    // The badge nodes, the components and the main screen's chat panel port.
    static void RegisterFeaturePorts();
};

}  // namespace game
