#pragma once
// The console window: a line to type into with a suggestion menu above it, a send button and
// a result log. Every change of the line is parsed; while the server has enabled the console
// and the line starts with "/", its suggestions show in the menu and the send button runs the
// line. Choosing a suggestion puts its text into the line. The log holds the server's answers
// to this opening's lines.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/devconsole/DebugCmdScrollView.h"
#include "game/ui/UIBase.h"

namespace game {

class UIDebugCtrl : public UICtrlBase {
public:
    DebugCmdScrollView* debugCmdList = nullptr;
    engine::RectTransform* background = nullptr;  // behind the menu
    engine::RectTransform* scrollView = nullptr;  // the list's rectangle
    engine::Button* buttonSend = nullptr;
    engine::InputField* inputChat = nullptr;
    engine::GameObject* menu = nullptr;  // the suggestion panel
    engine::Label* textResult = nullptr;
    engine::Button* buttonClose = nullptr;
    // Frames left in which the caret is put at the end of the line.
    int32_t moveEnd = 0;

    void Bind(ViewBinder& b) override {
        b(debugCmdList, "debugCmdList");
        b(background, "background");
        b(scrollView, "scrollView");
        b(buttonSend, "buttonSend");
        b(inputChat, "inputChat");
        b(menu, "menu");
        b(textResult, "textResult");
        b(buttonClose, "buttonClose");
    }

    void InputChatMoveToEndOfLine() { moveEnd = 2; }

protected:
    // After the frame's updates, so that the caret lands behind text set in this frame.
    void LateUpdate() override;
};

class UIDebug : public UIBase<UIDebugCtrl> {
public:
    // Suggestion rows are 100 high with 20 between them; the list grows to 700 at most and
    // the background is 120 higher than the list.
    static constexpr int64_t ROW_HEIGHT = 100;
    static constexpr int64_t ROW_GAP = 20;
    static constexpr int64_t MAX_LIST_HEIGHT = 700;
    static constexpr int64_t BACKGROUND_MARGIN = 120;
    // After an edit ends, the line is parsed again this much later (scaled time).
    static constexpr int64_t REPARSE_DELAY_MS = 1000;

    explicit UIDebug(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDebug", std::move(param)) {}

    // The result log; each opening starts a new one.
    std::string resultText;
    // The last parse found a console line while the console is enabled; only then does the
    // send button run the line.
    bool stateDebug = false;
    // The line as last reported by the input.
    std::string tempInput;

    void OnChatValueChanged(const std::string& line);
    void OnChatValueChanged2(const std::string& line) { tempInput = line; }
    void OnChatEndEdit(const std::string& line);
    void OnSendClick();
    void OnCloseClick();
    void OnCommandListClicked(int32_t index);
    void OnDebugCmdSelect(const std::string& text);
    // Sizes the menu for the current suggestions (hidden when there are none).
    void PreUpdateCommandList();
    // Shows the current suggestions in the list (hides the menu when there are none).
    void UpdateCommandList();
    // Appends a line break and `text` to the log.
    void ShowResult(const std::string& text);

    // The list's height for `rows` suggestions.
    static int64_t ListHeight(size_t rows);

protected:
    void OnLoadSuccess() override;
    void OnClose() override;

private:
    void HideMenu();
    static engine::Task<void> ReparseLater(std::shared_ptr<UIDebug> self, engine::CancelToken viewLife);
};

}  // namespace game
