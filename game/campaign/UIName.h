#pragma once
// The naming window of the first story: a random name from the two weighted name tables, a
// popup to type another, the checks of a typed name, and the confirmation that sends it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/ui/UIBase.h"
#include "game/campaign/CampaignRegister.h"

namespace game {

class UINameCtrl : public UICtrlBase, public CampaignTemplateParts {
public:
    engine::Label* textName = nullptr;
    engine::Button* buttonRandom = nullptr;
    engine::Button* buttonEdit = nullptr;
    engine::Button* buttonEdit2 = nullptr;
    engine::Button* buttonConfirm = nullptr;
    engine::GameObject* popup = nullptr;
    engine::InputField* inputName = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonPopupClose = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIName : public UIBase<UINameCtrl> {
public:
    static constexpr int32_t MAX_NAME_WIDTH = 14;
    static constexpr int32_t ERROR_NAME_TOO_LONG = 2;
    static constexpr int32_t ERROR_NAME_EMPTY = 3;
    static constexpr int32_t ERROR_NAME_SPACE = 4;
    static constexpr int32_t ERROR_NAME_SENSITIVE = 9;

    explicit UIName(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIName", std::move(param)) {}

    // The error code of the first failing check of a typed name (width, space, empty,
    // sensitive words); 0 when it passes.
    static int32_t CheckName(std::string_view text);

    void RandomName();
    // The popup's OK: a passing text becomes the proposal and the popup closes (checked once the
    // word list is loaded).
    void AcceptInput();
    void Confirm();

    std::string name;

protected:
    void OnLoadSuccess() override;

private:
    // AcceptInput with the word list loaded.
    void AcceptCheckedInput();
};

}  // namespace game
