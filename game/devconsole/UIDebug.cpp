/*
 * Runs the console window around one flag, stateDebug: a parse of the line sets or clears it, and
 * the send button does nothing while it is false. Typing parses at once, and ending an edit parses
 * the last reported line again after a delay. The suggestions are not kept here but in
 * DebugLogic's matchCommands, from which the menu is sized, the list filled and a clicked row
 * looked up. A clicked row reaches the input line through the OnDebugCmdSelect event, not by a
 * direct call.
 */
#include "game/devconsole/UIDebug.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/ui/RichText.h"
#include "game/core/Events.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/DebugLogic.h"

namespace game {

namespace {
DebugLogic& Logic() { return DebugLogic::Instance(); }
bool ConsoleEnabled() { return DebugDataManager::Instance().Enabled; }
}  // namespace

void UIDebugCtrl::LateUpdate() {
    UICtrlBase::LateUpdate();
    // InputChatMoveToEndOfLine sets the counter to 2, so the caret is moved in two late updates
    // and then left to the player.
    if (moveEnd <= 0) return;
    if (inputChat) inputChat->MoveTextEnd(false);
    --moveEnd;
}

void UIDebug::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->debugCmdList->OnCellClicked([this](int32_t index) { OnCommandListClicked(index); });
    ctrl->inputChat->onValueChanged.Add([this](const std::string& line) {
        OnChatValueChanged(line);
        OnChatValueChanged2(line);
    });
    ctrl->inputChat->onEndEdit.Add([this](const std::string& line) { OnChatEndEdit(line); });
    ctrl->buttonSend->onClick.Add([this] { OnSendClick(); });
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->Subscribe(Events::OnDebugCmdSelect, [this](const std::string& text) { OnDebugCmdSelect(text); });
}

// The list belongs to the DebugLogic singleton and would outlive the window, so the next opening
// would still find the old suggestions.
void UIDebug::OnClose() { Logic().matchCommands.clear(); }

void UIDebug::HideMenu() {
    if (ctrl && ctrl->menu) ctrl->menu->SetActive(false);
}

void UIDebug::OnChatValueChanged(const std::string& line) {
    if (ConsoleEnabled() && Logic().ParseCommand(line)) {
        stateDebug = true;
        Logic().ShowMatchCommands(line).Forget();
        return;
    }
    HideMenu();
    stateDebug = false;
}

void UIDebug::OnChatEndEdit(const std::string&) {
    if (!ctrl) return;
    ReparseLater(std::static_pointer_cast<UIDebug>(shared_from_this()), ctrl->GetGameObject().LifetimeToken()).Forget();
}

// Static, with the window passed by value: the coroutine's own shared pointer keeps the window
// alive through the waits.
engine::Task<void> UIDebug::ReparseLater(std::shared_ptr<UIDebug> self, engine::CancelToken viewLife) {
    co_await engine::Delay(REPARSE_DELAY_MS, viewLife);
    // The view can be gone by the time the delay ends, even though the window object is still
    // held.
    if (!self->ctrl) co_return;
    // A copy, because further typing may change tempInput while ShowMatchCommands is awaited.
    const std::string line = self->tempInput;
    if (ConsoleEnabled() && Logic().ParseCommand(line)) {
        self->stateDebug = true;
        co_await Logic().ShowMatchCommands(line);
        co_return;
    }
    self->HideMenu();
    self->stateDebug = false;
}

void UIDebug::OnSendClick() {
    if (!stateDebug || !ctrl) return;
    Logic().ExecuteDebugCommand(ctrl->inputChat->Text()).Forget();
    HideMenu();
}

void UIDebug::OnCloseClick() { Close(); }

void UIDebug::OnCommandListClicked(int32_t index) {
    const auto& options = Logic().matchCommands;
    if (index < 0 || static_cast<size_t>(index) >= options.size()) {
        engine::LogWarning("console: no suggestion {}", index);
        return;
    }
    // A copy: the handlers may start a new suggestion run that replaces the list.
    const std::string command = options[static_cast<size_t>(index)].command;
    Events::OnDebugCmdSelect.Fire(command);
}

void UIDebug::OnDebugCmdSelect(const std::string& text) {
    if (!ctrl) return;
    ctrl->inputChat->SetText(text);
    ctrl->inputChat->ActivateInputField();
    ctrl->InputChatMoveToEndOfLine();
}

int64_t UIDebug::ListHeight(size_t rows) {
    // Limiting the rows to 700 / 100 + 1 = 8 before multiplying keeps a huge count from
    // overflowing and still reaches the maximum: 3 rows give 280, 7 give 680, and 8 or more give
    // 780, cut to 700. Zero rows would give -20, so PreUpdateCommandList hides the menu before
    // asking.
    const int64_t capped = static_cast<int64_t>(std::min<size_t>(rows, MAX_LIST_HEIGHT / ROW_HEIGHT + 1));
    return std::min(ROW_HEIGHT * capped - ROW_GAP, MAX_LIST_HEIGHT);
}

void UIDebug::PreUpdateCommandList() {
    if (!ctrl) return;
    const size_t rows = Logic().matchCommands.size();
    if (rows == 0) {
        HideMenu();
        return;
    }
    ctrl->menu->SetActive(true);
    const auto height = static_cast<float>(ListHeight(rows));
    ctrl->scrollView->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
    ctrl->background->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height + BACKGROUND_MARGIN);
}

void UIDebug::UpdateCommandList() {
    if (!ctrl) return;
    if (Logic().matchCommands.empty()) {
        HideMenu();
        return;
    }
    ctrl->debugCmdList->UpdateData(Logic().matchCommands);
}

void UIDebug::ShowResult(const std::string& text) {
    resultText += "\n";
    resultText += text;
    // resultText stays unescaped and is escaped as a whole for display, so earlier lines are not
    // escaped twice. Without a view the text is still kept and appears with the next result.
    if (ctrl) ctrl->textResult->SetText(engine::EscapeRichText(resultText));
}

}  // namespace game
