#pragma once
// Start-up state shared between the start-up component and the login screen.

#include "game/core/Singleton.h"

namespace game {

class CommonLogic : public BaseLogic<CommonLogic> {
public:
    // False until the start-up component has seen the splash screen end; the version check
    // waits for it before it shows the publisher's login view.
    bool doneSplashScreen = false;
};

}  // namespace game
