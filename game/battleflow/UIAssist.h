#pragma once
// The assist windows: the list of assist players offered for this battle (choosing one puts
// its hero into the editing team, choosing the current one takes it out), the choice of the
// player's own hero that other players are offered (request 306), and the reminder shown when
// a battle that takes an assist starts without one, which can be silenced for the rest of the
// game day ("prevAssistTm").

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battleflow/BattleFlowCells.h"
#include "game/hero/AssistPlayer.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/StateButton.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

class UIAssistCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    AssistPlayerGridView* assistPlayerList = nullptr;
    StateButtonGroup* elementGroup = nullptr;
    StateButtonGroup* posGroup = nullptr;
    StateButtonGroup* usageGroup = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIAssist : public UIBase<UIAssistCtrl> {
public:
    explicit UIAssist(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIAssist", std::move(param)) {}

    int64_t selectedAssistPlayer = 0;
    std::vector<std::shared_ptr<AssistPlayer>> assistPlayerList;

    void BuildList();
    void OnChoose(int32_t index);
    // The tutorial's highlights of the cell of the list's first entry; empty when it is not
    // on screen.
    UIRect GetFisrtCellMaskRect();
    UIRect GetFisrtCellCircleRect();

protected:
    void OnLoadSuccess() override;
};

class UIAssistSettingCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonClose = nullptr;
    AssistHeroGridView* heroList = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Image* imageAssistHead = nullptr;
    engine::Label* textAssistName = nullptr;
    engine::Label* textAssistLevel = nullptr;
    engine::Label* textAssistRank = nullptr;
    CompositeStateHolder* assistState = nullptr;
    CompositeStateHolder* assistElementState = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIAssistSetting : public UIBase<UIAssistSettingCtrl> {
public:
    explicit UIAssistSetting(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIAssistSetting", std::move(param)) {}

    // The hero being tried (0 for none); reset from the player's record at each opening.
    static inline int64_t tryingAssistUid = 0;
    std::vector<std::shared_ptr<HeroItemData>> heroList;

    void Draw();
    engine::Task<void> Save();

protected:
    void OnLoadSuccess() override;

private:
    bool saving = false;
};

class UINoAssistConfirmParam : public UIOpenUIParamBase {
public:
    std::function<void()> okFunc;
};

class UINoAssistConfirmCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    StateButton* buttonCheckNoToday = nullptr;
    void Bind(ViewBinder& b) override;
};

class UINoAssistConfirm : public UIBase<UINoAssistConfirmCtrl> {
public:
    static constexpr const char* PREV_ASSIST_KEY = "prevAssistTm";
    explicit UINoAssistConfirm(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UINoAssistConfirm", std::move(param)) {}

    void OnOK();
    // Whether the reminder is due: the stored stamp (absent or unreadable: 0) is not of
    // today's game day.
    static bool IsDue();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
