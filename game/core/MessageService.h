#pragma once
// The message service: every player-visible text and notice goes through it. The window layer
// registers its implementation at start-up; the core only calls through this interface.
//
// Texts are UTF-8; `textId` names a row of the text table and `errorCode` a row of the error
// table; an empty title selects the dialog's default title; either callback may be empty.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/Service.h"

namespace game {

class NullMessageService;

class MessageService : public Service<MessageService> {
public:
    using Null = NullMessageService;
    using Action = std::function<void()>;
    virtual ~MessageService() = default;

    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowWndMessage(const std::string& text) = 0;
    virtual void ShowConfirm(const std::string& text, const std::string& title, Action okFunc, Action cancelFunc) = 0;
    virtual void ShowError(int32_t errorCode) = 0;
    // The text table's text, or the empty text for an id without a row.
    virtual std::string GetText(int32_t textId) = 0;
    // The same with "{0}"-style placeholders filled from `args`.
    virtual std::string GetText(int32_t textId, const std::vector<std::string>& args) = 0;
    virtual void ShowInfoMessage(const std::string& text, const std::string& title, Action okFunc) = 0;
    virtual void ShowLongMessage(const std::string& text, const std::string& title, Action okFunc) = 0;
};

// No window layer: nothing is shown, and no text table is read.
class NullMessageService final : public MessageService {
public:
    void ShowMessage(const std::string&) override {}
    void ShowWndMessage(const std::string&) override {}
    void ShowConfirm(const std::string&, const std::string&, Action, Action) override {}
    void ShowError(int32_t) override {}
    std::string GetText(int32_t) override { return {}; }
    std::string GetText(int32_t, const std::vector<std::string>&) override { return {}; }
    void ShowInfoMessage(const std::string&, const std::string&, Action) override {}
    void ShowLongMessage(const std::string&, const std::string&, Action) override {}
};

}  // namespace game
