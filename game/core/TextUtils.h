#pragma once
// Player-visible texts by numeric id, through the registered message service. Before the
// service is registered every text is empty.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/Format.h"

namespace game {

class TextUtils {
public:
    static std::string GetText(int32_t textId);
    static std::string GetText(int32_t textId, const std::vector<std::string>& args);

    // Arguments in their text form (integers in decimal, strings as they are).
    template <class A, class... Rest>
    static std::string GetText(int32_t textId, const A& first, const Rest&... rest) {
        return GetText(textId, std::vector<std::string>{engine::ToText(first), engine::ToText(rest)...});
    }
};

}  // namespace game
