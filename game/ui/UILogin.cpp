/*
 * Drives the login window and its server list. On load the window wires its buttons to the account
 * session, then fills the notice, the version and, if the session already has servers, the list.
 * The chosen server is kept in three places that must agree: the list's selected index, the
 * session's selectedServerIndex and selectedServer, and the name label; UpdateServerList and
 * SelectServer each write them together. The list's look and the cell template are built in code
 * by DecorateViewElement, while RegisterLoginComponents lets a template file supply them instead.
 */
#include "game/ui/UILogin.h"

#include "game/config/ConstText.h"
#include "game/ui/UIWidgets.h"

#include <algorithm>
#include <optional>
#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/DataFolderLoader.h"
#include "game/core/GameConfig.h"
#include "game/core/TextUtils.h"
#include "game/session/AccountLogic.h"
#include "game/session/CommonLogic.h"
#include "game/session/Version.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIAgePolicy.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIProtocol.h"
#include "game/ui/ViewElements.h"

namespace game {

namespace {

// Anchors at opposite corners with a zero size delta make the rect follow its parent's size, so no
// explicit size is needed.
engine::RectTransform& Stretch(engine::GameObject& object) {
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

// Switches the whole game object, not just the component, and ignores a null element.
void SetShown(engine::Component* element, bool shown) {
    if (element) element->GetGameObject().SetActive(shown);
}

// The data folder's notice replaces the built-in one once read, when it says anything.
engine::Task<void> ShowDataFolderNotice(engine::Ref<engine::Label> label) {
    // The window can close while the file is being read. The label is therefore held by Ref and
    // looked up again after the wait; a missing or empty text leaves the current notice in place.
    std::optional<std::string> text = co_await DataFolderLoader::LoadDataFolderText(UILogin::QUALIFICATION_FILE);
    if (text && !text->empty())
        if (engine::Label* live = label.Get()) live->SetText(*text);
}

}  // namespace

// ---- the server list ------------------------------------------------------------------------

void ServerCell::UpdateContent(const ServerItemData& item) {
    if (auto* label = textServerName.Get()) label->SetText(item.name);
    // State 1 marks the chosen row and state 0 clears the mark. The index comes from the list's
    // shared context, so without a context no row is marked.
    if (auto* holder = selectState.Get()) holder->SetCurrentState(Context && Context->SelectedIndex == Index ? 1 : 0);
}

void ServerCell::UpdatePosition(float normalized, engine::Vec2 localPosition) {
    // Three servers fill 300 of the 680 units, so each cell moves down by 380 and the last one
    // ends at the bottom edge. From seven servers on (700 units) the position passes through
    // unchanged and the list scrolls as usual.
    const float filled = CELL_HEIGHT * static_cast<float>(Context ? Context->DataCount : 0);
    if (filled < VIEW_HEIGHT) localPosition = {0, localPosition.y - (VIEW_HEIGHT - filled)};
    ScrollViewCell<ServerItemData>::UpdatePosition(normalized, localPosition);
}

// Builds the objects from the outside in: view and mask, scroll content, then one cell with its
// face, selection mark and name. The references are handed over at the end, when the components
// they point to exist.
void DecorateViewElement(ServerScrollView& list) {
    engine::GameObject& object = list.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta({900, ServerCell::VIEW_HEIGHT});
    auto& back = object.AddComponent<engine::Image>();
    back.color = {0.1f, 0.12f, 0.16f, 0.9f};
    object.AddComponent<engine::RectMask2D>();
    auto& contentObject = object.CreateChild("content");
    auto& content = contentObject.UseTransform<engine::RectTransform>();
    auto& scroll = object.AddComponent<engine::ScrollRect>();
    scroll.content = engine::Ref<engine::RectTransform>(&content);
    scroll.horizontal = false;

    auto& cellObject = object.CreateChild("cell");
    auto& cellRect = cellObject.UseTransform<engine::RectTransform>();
    // Anchored to the parent's top edge across its full width; only the height is fixed, which
    // must match the CELL_HEIGHT used in UpdatePosition.
    cellRect.SetAnchors({0, 1}, {1, 1});
    cellRect.SetPivot({0.5f, 1});
    cellRect.SetSizeDelta({0, ServerCell::CELL_HEIGHT});
    auto& face = cellObject.AddComponent<engine::Image>();
    face.color = {0.25f, 0.3f, 0.4f, 1};
    auto& button = cellObject.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    auto& selected = cellObject.CreateChild("selected");
    Stretch(selected);
    auto& mark = selected.AddComponent<engine::Image>();
    mark.color = {0.95f, 0.75f, 0.2f, 0.5f};
    // The mark and the name lie over the cell's face. With raycasts off they don't catch the press
    // meant for the button underneath.
    mark.raycastTarget = false;
    selected.SetActive(false);
    auto& nameObject = cellObject.CreateChild("textServerName");
    Stretch(nameObject);
    auto& name = nameObject.AddComponent<engine::Label>();
    name.fontSize = 40;
    name.color = engine::Color::White();
    name.alignment = engine::TextAnchor::MiddleCenter;
    name.raycastTarget = false;
    auto& holder = cellObject.AddComponent<CompositeStateHolder>();
    // The order is the state number used by UpdateContent: index 0 hides the mark, index 1 shows
    // it.
    holder.states->push_back(ShowOrHideState(selected, false));
    holder.states->push_back(ShowOrHideState(selected, true));
    auto& cell = cellObject.AddComponent<ServerCell>();
    // These references point into the template. RemapReferences redirects the label and the state
    // holder to the clone's own children when a cell is copied.
    cell.button = engine::Ref<engine::Button>(&button);
    cell.textServerName = engine::Ref<engine::Label>(&name);
    cell.selectState = engine::Ref<CompositeStateHolder>(&holder);
    // The template itself is no row, so it stays hidden.
    cellObject.SetActive(false);

    list.scrollRect = engine::Ref<engine::ScrollRect>(&scroll);
    list.cellTemplate = engine::Ref<engine::GameObject>(&cellObject);
}

void RegisterLoginComponents() {
    // The static initialiser runs on the first call only, so repeated calls don't register the
    // components twice.
    static const bool registered = [] {
        RegisterListComponent<ServerScrollView>();
        engine::ComponentRegistry::Global().Register<ServerCell>(
            "ServerCell", [](ServerCell& cell, const engine::Json& j, engine::TemplateReader& reader) {
                cell.textServerName = RefTo<engine::Label>(j, "textServerName", reader);
                cell.selectState = RefTo<CompositeStateHolder>(j, "selectState", reader);
                // The button is not named in the template's data; it is taken from the cell's own
                // object.
                cell.button = engine::Ref<engine::Button>(cell.GetGameObject().GetComponent<engine::Button>());
            });
        return true;
    }();
    (void)registered;
}

// ---- the window -----------------------------------------------------------------------------

void UILoginCtrl::Bind(ViewBinder& b) {
    b(buttonLogin, "buttonLogin");
    b(serverList, "serverList");
    b(buttonSelectServer, "buttonSelectServer");
    b(serverSelect, "serverSelect");
    b(textServerName, "textServerName");
    b(textVersion, "textVersion");
    b(buttonLogout, "buttonLogout");
    b(buttonUserProtocol, "buttonUserProtocol");
    b(buttonPrivacyPolicy, "buttonPrivacyPolicy");
    b(buttonAgePolicy, "buttonAgePolicy");
    b(textQualification, "textQualification");
    b(popupInputLogin, "popupInputLogin");
    b(buttonPopupInputLoginClose, "buttonPopupInputLoginClose");
    b(buttonOKInputLogin, "buttonOKInputLogin");
    b(buttonCancelInputLogin, "buttonCancelInputLogin");
    b(inputAccount, "inputAccount");
    b(inputPassword, "inputPassword");
    b(bgState, "bgState");
    b(policyState, "policyState");
}

void UILogin::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UILoginCtrl& view = *ctrl;
    view.bgState->SetCurrentState(GameConfig::loginBgType);
    // State 0 is the look with the policy, state 1 the one without.
    view.policyState->SetCurrentState(GameConfig::showPolicy ? 0 : 1);
    // The popup and the server list open on request.
    view.popupInputLogin->SetActive(false);
    view.serverSelect->SetActive(false);

    view.buttonLogin->onClick.Add([] { AccountLogic::Instance().Login(); });
    view.buttonSelectServer->onClick.Add([this] {
        // With no servers there is nothing to choose, so the press is ignored. Otherwise the name
        // label becomes a prompt until SelectServer writes the chosen name back.
        if (AccountLogic::Instance().serverList.empty() || !ctrl) return;
        ctrl->serverSelect->SetActive(true);
        ctrl->textServerName->SetText(TextUtils::GetText(ConstText::TEXT_SYSTEM_SELECT_SERVER));
    });
    view.serverList->OnCellClicked([this](int32_t index) { SelectServer(index); });
    view.buttonLogout->onClick.Add([] {
        AccountLogic::Instance().ClearAccount();
        MessageUtils::ShowWndText(ConstText::TEXT_SYSTEM_LOG_OUT_ACCOUNT);
    });
    view.buttonAgePolicy->onClick.Add([] { UIManager::Instance().OpenUI<UIAgePolicy>(); });
    view.buttonPrivacyPolicy->onClick.Add(ShowPrivacyPolicy);
    view.buttonUserProtocol->onClick.Add(ShowUserProtocol);
    view.buttonPopupInputLoginClose->onClick.Add([this] { ClosePopupInputLogin(); });
    view.buttonCancelInputLogin->onClick.Add([this] { ClosePopupInputLogin(); });
    view.buttonOKInputLogin->onClick.Add([this] { OnClickPopupOK(); });

    // Stands until a server's name replaces it. It has to be set before UpdateServerList runs
    // below, or it would overwrite that name.
    view.textServerName->SetText(TEXT_LOADING);
    SetShown(view.buttonLogout, GameConfig::showLogoutButton);
    ShowQualification();
    if (!AccountLogic::Instance().serverList.empty()) UpdateServerList();
    ShowVersion();
}

void UILogin::ShowQualification() {
    UILoginCtrl& view = *ctrl;
    // The configured text goes in first for each source, so it remains as the fallback when the
    // stored or data folder notice is empty.
    view.textQualification->SetText(GameConfig::qualificationText);
    switch (GameConfig::qualificationSource) {
        case QualificationSource::Local:
            break;
        case QualificationSource::Remote: {
            const std::string stored =
                engine::Preferences::Of(engine::Engine::Get()).GetString(CommonLogic::QUALIFICATION_KEY);
            if (!stored.empty()) view.textQualification->SetText(stored);
            break;
        }
        case QualificationSource::DataFolder:
            // Not awaited: the window goes on loading and the notice changes when the read ends.
            ShowDataFolderNotice(engine::Ref<engine::Label>(view.textQualification)).Forget();
            break;
    }
}

void UILogin::ShowVersion() {
    std::string text = GameConfig::verName + "：" + std::string(Version::VERSION_STRING);
    // The edit number follows a dash: version 1.2.0 with edit number 7 ends in "1.2.0-7".
    if (GameConfig::showEditVersion) text += "-" + std::to_string(Version::EDIT_VERSION);
    ctrl->textVersion->SetText(text);
}

void UILogin::UpdateServerList() {
    if (!ctrl) return;
    AccountLogic& account = AccountLogic::Instance();
    const auto& servers = account.serverList;
    if (servers.empty()) {
        engine::LogWarning("login window: the version file lists no server");
        // Clears the rows. The session's selected server and the name label keep their earlier
        // values.
        ctrl->serverList->UpdateData({});
        return;
    }
    // Without a stored id the search runs for 0, and if no server has that id the first one is
    // taken.
    const int32_t lastServerId =
        engine::Preferences::Of(engine::Engine::Get()).GetInt(AccountLogic::LAST_SERVER_KEY, 0);
    auto it = std::find_if(servers.begin(), servers.end(),
                           [lastServerId](const ServerItemData& s) { return s.id == lastServerId; });
    const int32_t index = it == servers.end() ? 0 : static_cast<int32_t>(it - servers.begin());
    // Must precede UpdateData, because the cells compare their index with this one when they are
    // filled.
    ctrl->serverList->Context->SelectedIndex = index;
    ctrl->serverList->UpdateData(servers);
    account.selectedServerIndex = index;
    account.selectedServer = servers[static_cast<size_t>(index)];
    ctrl->textServerName->SetText(servers[static_cast<size_t>(index)].name);
}

void UILogin::SelectServer(int32_t index) {
    AccountLogic& account = AccountLogic::Instance();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    if (!ctrl || index < 0 || static_cast<size_t>(index) >= account.serverList.size()) return;
    const ServerItemData& server = account.serverList[static_cast<size_t>(index)];
    ctrl->serverList->UpdateSelection(index);
    account.selectedServerIndex = index;
    account.selectedServer = server;
    ctrl->textServerName->SetText(server.name);
    ctrl->serverSelect->SetActive(false);
}

void UILogin::OpenLogin() {
    if (ctrl) ctrl->popupInputLogin->SetActive(true);
}

void UILogin::ClosePopupInputLogin() {
    if (ctrl) ctrl->popupInputLogin->SetActive(false);
}

bool UILogin::IsValidAccountName(const std::string& name) {
    // The plus sign requires at least one character: "player_01" passes, while an empty name or "a
    // b" fails. The pattern is static, so it is compiled once.
    static const std::regex pattern("^[A-Za-z0-9_]+$");
    return std::regex_match(name, pattern);
}

void UILogin::OnClickPopupOK() {
    if (!ctrl) return;
    const std::string account = ctrl->inputAccount->Text();
    const std::string password = ctrl->inputPassword->Text();
    // An empty field is ignored without a message; a name with other characters gets an error. In
    // both cases the popup stays open with the input in place.
    if (account.empty() || password.empty()) return;
    if (!IsValidAccountName(account)) {
        MessageUtils::ShowError(ERROR_ACCOUNT_NAME);
        return;
    }
    // The login runs on by itself, and the popup is not closed here.
    AccountLogic::Instance().Login(account, password).Forget();
}

}  // namespace game
