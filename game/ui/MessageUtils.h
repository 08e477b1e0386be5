#pragma once
// Notices by text id, through the registered message service: the text of `textId` formatted
// with `args` ("{0}" the first), shown as a floating message or in one of the dialogs. An
// empty title selects the dialog's default title; a title id is shown unformatted. Before a
// message service is registered nothing is shown.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/MessageService.h"

namespace game {

class MessageUtils {
public:
    using Action = MessageService::Action;
    using Args = std::vector<std::string>;

    static void ShowError(int32_t errorCode);
    static void ShowText(int32_t textId, const Args& args = {});
    static void ShowWndText(int32_t textId, const Args& args = {});
    static void ShowInfoText(int32_t textId, const Args& args = {});
    static void ShowInfoText(int32_t textId, Action okFunc, const Args& args = {});
    static void ShowLongText(int32_t textId, const Args& args = {});
    static void ShowLongText(int32_t textId, Action okFunc, const Args& args = {});
    static void ShowLongText(int32_t textId, int32_t titleId, Action okFunc, const Args& args = {});
    static void ShowConfirm(int32_t textId, Action okFunc, const Args& args = {});
    static void ShowConfirm(int32_t textId, int32_t titleId, Action okFunc, const Args& args = {});
    static void ShowConfirm(int32_t textId, int32_t titleId, Action okFunc, Action cancelFunc, const Args& args = {});
    static void ShowConfirm(int32_t textId, Action okFunc, Action cancelFunc, const Args& args = {});
};

}  // namespace game
