#pragma once
// The whole client against the sandbox over loopback TCP, played as a player plays: presses
// where the elements are drawn, and what the player sees must follow from what was pressed.
// SandboxTest plays the veteran sample account, SandboxNewAccountTest the new player's.

#include <functional>
#include <string>

#include "game/player/CurrencyDataManager.h"
#include "tests/game/e2e/E2eSession.h"

namespace e2e {

class SandboxTest : public E2eSession {
protected:
    SandboxTest() : E2eSession("account.json") {}
    explicit SandboxTest(const std::string& account) : E2eSession(account) {}
    SandboxTest(const std::string& account, const std::function<void(nlohmann::json&)>& edit) : E2eSession(account, edit) {}
};

class SandboxNewAccountTest : public SandboxTest {
protected:
    SandboxNewAccountTest() : SandboxTest("newaccount.json") {}
};

}  // namespace e2e
