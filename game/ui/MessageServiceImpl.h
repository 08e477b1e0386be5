#pragma once
// The message service of the window layer: texts by id from the text table, error texts by
// result code from the error table, floating messages and the four common dialogs.
//
// Texts are shown as given: a caller that puts player or server text into a message escapes
// it (engine::EscapeRichText) so that it cannot bring markup of its own.

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/MessageService.h"

namespace game {

class MessageServiceImpl : public MessageService {
public:
    // A floating message; the floating-message window is opened first when it is not loaded.
    void ShowMessage(const std::string& text) override;
    void ShowWndMessage(const std::string& text) override;
    void ShowConfirm(const std::string& text, const std::string& title, Action okFunc, Action cancelFunc) override;
    // The error table's text of the code as a floating message; nothing for a code without
    // a text.
    void ShowError(int32_t errorCode) override;
    std::string GetText(int32_t textId) override;
    // "{0}" takes the first argument, "{1}" the second ...; a placeholder without an
    // argument, or a stray brace, stays in the text as it stands.
    std::string GetText(int32_t textId, const std::vector<std::string>& args) override;
    void ShowInfoMessage(const std::string& text, const std::string& title, Action okFunc) override;
    void ShowLongMessage(const std::string& text, const std::string& title, Action okFunc) override;

private:
    static engine::Task<void> FloatText(std::string text);
};

}  // namespace game
