/*
 * Looks texts up in the config tables and hands them to the windows. Each dialog call packs its
 * texts and callbacks into a shared parameter object for that window's Show, while floating text
 * runs through a coroutine that may have to wait for its window first.
 */
#include "game/ui/MessageServiceImpl.h"

#include <memory>

#include "engine/text/Format.h"
#include "game/config/PropError.h"
#include "game/config/PropText.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessage.h"

namespace game {

// The task is not awaited, so the caller goes on at once even when the window still has to load.
void MessageServiceImpl::ShowMessage(const std::string& text) { FloatText(text).Forget(); }

// Takes the text by value because the coroutine can be suspended past the end of the caller's
// string, where a reference would dangle.
engine::Task<void> MessageServiceImpl::FloatText(std::string text) {
    if (!UIManager::Instance().IsLoaded<UIFloatMessage>()) {
        UIManager::Instance().OpenUI<UIFloatMessage>();
        // When the wait reports failure the message is dropped.
        if (!co_await UIManager::Instance().WaitUntilLoaded<UIFloatMessage>()) co_return;
    }
    if (auto* window = UIManager::Instance().GetUI<UIFloatMessage>()) window->ShowText(text);
}

void MessageServiceImpl::ShowWndMessage(const std::string& text) {
    UIMessage::Show(std::make_shared<UIMessageParam>(text));
}

void MessageServiceImpl::ShowConfirm(const std::string& text, const std::string& title, Action okFunc,
                                     Action cancelFunc) {
    // The parameter object takes the title before the text, the reverse of this method; both are
    // strings, so a mix-up would still compile.
    UIConfirm::Show(std::make_shared<UIConfirmParam>(title, text, std::move(okFunc), std::move(cancelFunc)));
}

void MessageServiceImpl::ShowInfoMessage(const std::string& text, const std::string& title, Action okFunc) {
    UIInfo::Show(std::make_shared<UIInfoParam>(title, text, std::move(okFunc)));
}

void MessageServiceImpl::ShowLongMessage(const std::string& text, const std::string& title, Action okFunc) {
    UILongText::Show(std::make_shared<UILongTextParam>(title, text, std::move(okFunc)));
}

void MessageServiceImpl::ShowError(int32_t errorCode) {
    const PropError* row = PropError::Get(errorCode);
    if (!row || row->text.empty()) return;
    ShowMessage(row->text);
}

std::string MessageServiceImpl::GetText(int32_t textId) {
    const PropText* row = PropText::Get(textId);
    // An unknown id gives an empty string, which the overload with arguments then uses as its
    // format.
    return row ? row->text : std::string();
}

std::string MessageServiceImpl::GetText(int32_t textId, const std::vector<std::string>& args) {
    return engine::CompositeFormat(GetText(textId), args);
}

}  // namespace game
