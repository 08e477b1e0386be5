#pragma once
// The base of the common dialogs (confirmation, information, plain message, long text).
//
// One dialog of a kind shows at a time. A dialog asked for while one of its kind is open (or
// still loading) waits in its kind's queue, with its callbacks, and opens when the one before
// it has been answered, in the order they were asked for. A dialog closed without an answer
// (a close-all: logout, battle start, a jump) takes the queued ones of its kind with it; their
// callbacks are not called, as the closed one's are not.
//
// Every button first closes the dialog, then calls its callback, then opens the next queued
// dialog of the kind; so a callback may itself open a dialog of the same kind, which then
// shows first.

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"
#include "game/ui/TextFit.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"

namespace game {

// The title, text and answer of the confirmation, information and long-text dialogs.
class UITextDialogParam : public UIOpenUIParamBase {
public:
    UITextDialogParam() = default;
    UITextDialogParam(std::string title, std::string text, std::function<void()> okFunc)
        : title(std::move(title)), text(std::move(text)), okFunc(std::move(okFunc)) {}
    std::string title;
    std::string text;
    std::function<void()> okFunc;
};

// The view those three dialogs share: a close and an OK button, a title and a text.
class UITextDialogCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textContent = nullptr;

    UITextDialogCtrl() { sceenPriority = ESceenPriority::PriorityLowLoadingCommonMessageBoxTips0; }
    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonOK, "buttonOK");
        b(textTitle, "textTitle");
        b(textContent, "textContent");
    }
};

// The dialogs waiting for their kind, by window class name.
class UIDialogQueue : public Singleton<UIDialogQueue> {
public:
    std::map<std::string, std::deque<std::shared_ptr<UIOpenUIParamBase>>, std::less<>> pending;
};

template <class TSelf, class TCtrl, class TParam>
class UIDialog : public UIBase<TCtrl> {
public:
    using ParamType = TParam;

    // Opens the dialog with `param`, or queues it behind the open one of its kind.
    static void Show(std::shared_ptr<TParam> param) {
        UIManager& manager = UIManager::Instance();
        if (manager.GetUI<TSelf>()) {
            UIDialogQueue::Instance().pending[UIManager::NameOf<TSelf>()].push_back(std::move(param));
            return;
        }
        manager.OpenUI<TSelf>(std::move(param));
    }

    // Dialogs waiting behind the open one.
    static size_t QueuedCount() {
        auto& pending = UIDialogQueue::Instance().pending;
        auto it = pending.find(UIManager::NameOf<TSelf>());
        return it == pending.end() ? 0 : it->second.size();
    }

    // Puts `text` into `label` and sizes the label to it (FitLabelToText). Returns the size.
    static engine::Vec2 FitText(engine::Label& label, const std::string& text, float widthLimit) {
        return FitLabelToText(label, text, widthLimit);
    }

protected:
    using UIBase<TCtrl>::UIBase;

    // The open parameter; a dialog opened without one shows empty texts and calls nothing.
    const TParam& Args() const {
        static const TParam none{};
        const TParam* given = this->template Param<TParam>();
        return given ? *given : none;
    }

    // What every button does: close, call `callback` when set, open the next queued dialog.
    // Only the first answer counts: a second tap before the view has gone calls nothing.
    void Answer(std::function<void()> callback) {
        if (answered) return;
        auto keep = this->shared_from_this();
        answered = true;
        this->Close();
        if (callback) {
            try {
                callback();
            } catch (...) {
                engine::LogException(std::current_exception(), this->UIName() + " callback");
            }
        }
        ShowNext();
    }

    void OnClose() override {
        if (!answered) UIDialogQueue::Instance().pending.erase(UIManager::NameOf<TSelf>());
    }

private:
    static void ShowNext() {
        auto& pending = UIDialogQueue::Instance().pending;
        auto it = pending.find(UIManager::NameOf<TSelf>());
        if (it == pending.end() || it->second.empty()) return;
        UIManager& manager = UIManager::Instance();
        if (manager.GetUI<TSelf>()) return;  // the callback opened one; the queue waits for it
        auto next = std::move(it->second.front());
        it->second.pop_front();
        manager.OpenUI<TSelf>(std::move(next));
    }

    bool answered = false;
};

}  // namespace game
