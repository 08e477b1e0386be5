#pragma once
// The object through which the publisher's SDK calls back: the SDK's own login succeeded, the
// player logged out in the SDK, or switched to another account. It may be called on any
// thread: every call is posted to the main thread (in arrival order) and acts there, the
// logout and the account switch one frame later still. Made on the main thread.

#include <memory>
#include <string>

namespace engine {
class MainThreadQueue;
}

namespace game {

class BelvattSdkCallbackHandler {
public:
    BelvattSdkCallbackHandler();

    // With an immediate game login asked for, logs in with the pair; otherwise stores it for
    // the login button.
    void OnLoginSuccess(std::string userId, std::string token);
    // Logs out and closes the connection.
    void OnLogout();
    // Logs out, closes the connection and logs in with the new account.
    void OnRelogin(std::string userId, std::string token);

private:
    std::shared_ptr<engine::MainThreadQueue> mainThread;
};

}  // namespace game
