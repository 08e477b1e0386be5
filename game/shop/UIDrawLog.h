#pragma once
// The draw history of one draw type, page by page from the server (903): one line per result
// with its local time, name, category and quality. Only the reply of the latest page request
// is shown, so a slow reply of an earlier press never replaces a newer page.

#include <cstdint>
#include <memory>

#include "CmdDraw.pb.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/protocol/Proto.h"
#include "game/ui/UIBase.h"

namespace game {

class UIDrawLogParam : public UIOpenUIParamBase {
public:
    explicit UIDrawLogParam(int32_t drawType) : drawType(drawType) {}
    int32_t drawType = 0;
};

class UIDrawLogCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textInfo = nullptr;
    engine::Label* textLogs = nullptr;
    engine::Label* textPage = nullptr;
    engine::Button* buttonLeft = nullptr;
    engine::Button* buttonRight = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonOK, "buttonOK");
        b(textInfo, "textInfo");
        b(textLogs, "textLogs");
        b(textPage, "textPage");
        b(buttonLeft, "buttonLeft");
        b(buttonRight, "buttonRight");
    }
};

class UIDrawLog : public UIBase<UIDrawLogCtrl> {
public:
    explicit UIDrawLog(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDrawLog", std::move(param)) {}

    void InitLog();
    void LoadDrawLog(int32_t page);
    void OnLeftClick();
    void OnRightClick();
    void OnCloseClick() { Close(); }
    void OnOKClick() { Close(); }
    // One line of the history, without its line break.
    static std::string LogLine(const Proto::DrawLogData& log);

    int32_t drawType = 0;
    int32_t page = 1;
    int32_t totalPage = 1;

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> Load(std::shared_ptr<UIDrawLog> self, int32_t page, uint64_t request);
    uint64_t latestRequest = 0;
};

}  // namespace game
