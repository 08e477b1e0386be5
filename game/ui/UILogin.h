#pragma once
// The login window: the server list and the chosen server, the version label, the health
// notice, the policy buttons, the login button and the account-and-password popup. It holds
// no session logic: its buttons call the account session, and it shows the session's servers.

#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/session/VersionFile.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/ScrollView.h"
#include "game/ui/UIBase.h"

namespace game {

class ServerCell : public ScrollViewCell<ServerItemData> {
public:
    // The view the list's own placement is measured against: with fewer servers than fill
    // it, the cells sit at its bottom.
    static constexpr float VIEW_HEIGHT = 680;
    static constexpr float CELL_HEIGHT = 100;

    engine::Ref<engine::Label> textServerName;
    engine::Ref<CompositeStateHolder> selectState;

    void UpdateContent(const ServerItemData& item) override;
    void UpdatePosition(float normalized, engine::Vec2 localPosition) override;
    void RemapReferences(const engine::CloneContext& context) override {
        ScrollViewCell<ServerItemData>::RemapReferences(context);
        textServerName = context.Remap(textServerName);
        selectState = context.Remap(selectState);
    }
};

class ServerScrollView : public ScrollView<ServerItemData> {};

// A built template's server list: a vertical scroll rect with its content and a cell template.
void DecorateViewElement(ServerScrollView& list);

// The server list and its cell for the window's template file.
void RegisterLoginComponents();

class UILoginCtrl : public UICtrlBase {
public:
    engine::Button* buttonLogin = nullptr;
    ServerScrollView* serverList = nullptr;
    engine::Button* buttonSelectServer = nullptr;
    engine::GameObject* serverSelect = nullptr;
    engine::Label* textServerName = nullptr;
    engine::Label* textVersion = nullptr;
    engine::Button* buttonLogout = nullptr;
    engine::Button* buttonUserProtocol = nullptr;
    engine::Button* buttonPrivacyPolicy = nullptr;
    engine::Button* buttonAgePolicy = nullptr;
    engine::Label* textQualification = nullptr;
    engine::GameObject* popupInputLogin = nullptr;
    engine::Button* buttonPopupInputLoginClose = nullptr;
    engine::Button* buttonOKInputLogin = nullptr;
    engine::Button* buttonCancelInputLogin = nullptr;
    engine::InputField* inputAccount = nullptr;
    engine::InputField* inputPassword = nullptr;
    CompositeStateHolder* bgState = nullptr;
    CompositeStateHolder* policyState = nullptr;

    void Bind(ViewBinder& b) override;
};

class UILogin : public UIBase<UILoginCtrl> {
public:
    static constexpr const char* TEXT_LOADING = "加载中...";
    static constexpr const char* QUALIFICATION_FILE = "qualification.txt";
    static constexpr int32_t ERROR_ACCOUNT_NAME = 103;

    explicit UILogin(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UILogin", std::move(param)) {}

    // Fills the list with the session's servers and selects the last one logged in to (the
    // first when it is not listed).
    void UpdateServerList();
    // Shows the account-and-password popup.
    void OpenLogin();
    void ClosePopupInputLogin();
    // Shows the server at `index` as chosen, for the session too.
    void SelectServer(int32_t index);
    // The popup's OK: both fields filled and a name of letters, digits and underscores.
    void OnClickPopupOK();
    // Whether `name` may be sent as an account name.
    static bool IsValidAccountName(const std::string& name);

protected:
    void OnLoadSuccess() override;

private:
    void ShowQualification();
    void ShowVersion();
};

}  // namespace game
