#pragma once
// The local server's sample account files (assets/LocalServer/): the played account
// ("account.json"), a new player's ("newaccount.json"). GAME_ASSETS_ROOT is the test's.

#include <string>

namespace testsupport {

inline std::string SampleAccountFile(const std::string& name) {
    return std::string(GAME_ASSETS_ROOT) + "/LocalServer/" + name;
}

}  // namespace testsupport
