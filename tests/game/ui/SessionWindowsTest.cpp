// The windows of the way into the game: login, loading, policy text, consent, version update.

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/config/ConstText.h"
#include "game/core/GameConfig.h"
#include "game/core/LoadManager.h"
#include "CmdAccount.pb.h"
#include "game/net/NetManager.h"
#include "game/session/AccountLogic.h"
#include "game/session/LocalSdk.h"
#include "game/session/Sdk.h"
#include "game/session/VersionData.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILogin.h"
#include "game/ui/TextCaption.h"
#include "game/ui/UIPorts.h"
#include "game/ui/UIProtocol.h"
#include "game/ui/UIProtocolConfirm.h"
#include "game/ui/UIVersionUpdate.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"

using game::ServerItemData;
using testing::ElementsAre;

namespace uitest {
namespace {

// Each test opens a window through the real manager, works its controls and reads the outcome from
// the account state, the preferences or the fake message service. That service hands out the few
// texts given to it and keeps what was shown by kind, such as "window" or "error".
class SessionWindowsTest : public UiTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only leaves that function; the macro makes this
        // one return as well, before anything is installed on a half-built host.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        // Text 1 is the title a policy window falls back to, 6 the prompt shown while the server
        // list is open, and 7 the notice after logout. A test that needs further texts adds them
        // to messages->texts before it opens its window.
        messages = coretest::FakeMessageService::Install({{1, "提示"}, {6, "请选择服务器"}, {7, "已清除账号"}});
        auto& registry = game::UIWindowRegistry::Instance();
        registry.Register<game::UILogin>();
        registry.Register<game::UILoading>();
        registry.Register<game::UIProtocol>();
        registry.Register<game::UIProtocolConfirm>();
        registry.Register<game::UIVersionUpdate>();
    }
    game::AccountLogic& account() { return game::AccountLogic::Instance(); }
    engine::Preferences& prefs() { return engine::Preferences::Of(host.Engine()); }
    std::vector<std::string> Shown(const std::string& kind) const { return messages->Shown(kind); }
    // A press where the element is drawn, then a frame for what it starts; false (and the test
    // fails) when it could not be pressed.
    template <class C>
    [[nodiscard]] bool Press(const C* element) {
        // The result is kept so that the frame runs after a failed press too.
        const bool pressed = driver.Press(element);
        host.Step();
        return pressed;
    }
    // The drawn cell of server `index` in the login window's list.
    static game::ServerCell* ServerCellAt(game::UILogin& login, int32_t index) {
        // Cells are matched by their Index and not by their order among the children. Null means
        // no cell with that index is laid out, so a list that was just opened needs some frames
        // first.
        for (auto* cell : login.Ctrl()->serverList->GetGameObject().GetComponentsInChildren<game::ServerCell>())
            if (cell->Index == index) return cell;
        return nullptr;
    }

    std::shared_ptr<coretest::FakeMessageService> messages;
    testsupport::UiDriver driver{host};
};

TEST_F(SessionWindowsTest, LoginWindowSelectsTheLastServerOrTheFirst) {
    // The ids differ from the positions, so a window that mixed up id and index would fail: id 9
    // stands at index 1.
    account().serverList = {ServerItemData(1, "一服", "h", 1), ServerItemData(9, "九服", "h", 2),
                            ServerItemData(4, "四服", "h", 3)};
    struct Case {
        std::optional<int32_t> lastServerId;
        int32_t index;
    };
    // A stored id of 9 is found at index 1. With no stored id, or with 77, which no server has,
    // the choice falls back to index 0.
    for (const Case c : {Case{9, 1}, Case{std::nullopt, 0}, Case{77, 0}}) {
        if (c.lastServerId)
            prefs().SetInt("LastServerId", *c.lastServerId);
        else
            prefs().DeleteKey("LastServerId");
        auto* login = OpenLoaded<game::UILogin>();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(account().selectedServerIndex, c.index);
        ASSERT_TRUE(account().selectedServer);
        EXPECT_EQ(*account().selectedServer, account().serverList[static_cast<size_t>(c.index)]);
        EXPECT_EQ(login->Ctrl()->textServerName->Text(), account().serverList[static_cast<size_t>(c.index)].name);
        Manager().CloseUI<game::UILogin>();
        // Closing takes frames to finish, and the next round needs a new window because the choice
        // is made while the window opens.
        host.RunFrames(2);
    }
}

TEST_F(SessionWindowsTest, LoginWindowLabelsServerChoiceAndLogoutButton) {
    auto* login = OpenLoaded<game::UILogin>();
    ASSERT_NE(login, nullptr);
    auto* view = login->Ctrl();
    // No server list yet.
    EXPECT_EQ(view->textServerName->Text(), "加载中...");
    EXPECT_EQ(view->textVersion->Text(), "版本号：1.0.3");
    EXPECT_FALSE(view->buttonLogout->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->policyState->CurrentState(), 0);
    ASSERT_TRUE(Press(view->buttonSelectServer));
    EXPECT_FALSE(view->serverSelect->ActiveSelf());  // nothing to choose from

    // The version check delivers the servers later.
    account().serverList = {ServerItemData(1, "一服", "h", 1), ServerItemData(2, "二服", "h", 2)};
    // The window is already open, so this call has to replace the loading text with the first
    // server's name without a reopening.
    login->UpdateServerList();
    EXPECT_EQ(view->textServerName->Text(), "一服");
    ASSERT_TRUE(Press(view->buttonSelectServer));
    EXPECT_TRUE(view->serverSelect->ActiveSelf());
    // While the list is open the caption is the prompt, not the selected server; picking a cell
    // closes the list and brings a name back.
    EXPECT_EQ(view->textServerName->Text(), "请选择服务器");
    host.RunFrames(2);  // the list lays its cells out
    // Index 1 is the second server, whose id is 2; the checks below read both numbers, so neither
    // can stand in for the other.
    ASSERT_TRUE(Press(ServerCellAt(*login, 1)));
    EXPECT_FALSE(view->serverSelect->ActiveSelf());
    EXPECT_EQ(view->textServerName->Text(), "二服");
    EXPECT_EQ(account().selectedServer->id, 2);
    login->SelectServer(5);  // not in the list: nothing changes
    EXPECT_EQ(account().selectedServerIndex, 1);
    Manager().CloseUI<game::UILogin>();
    host.RunFrames(2);

    // A build that shows the logout button: it forgets the stored account.
    const bool showLogout = game::GameConfig::showLogoutButton;
    // The flag counts while the window opens. It is put back before the assertion that follows, so
    // a window that failed to open does not leave the changed setting to later tests.
    game::GameConfig::showLogoutButton = true;
    login = OpenLoaded<game::UILogin>();
    game::GameConfig::showLogoutButton = showLogout;
    ASSERT_NE(login, nullptr);
    view = login->Ctrl();
    // The token is stored just before the press, so that its absence afterwards is the button's
    // doing.
    prefs().SetString("Token", "t");
    ASSERT_TRUE(Press(view->buttonLogout));
    EXPECT_FALSE(prefs().HasKey("Token"));
    EXPECT_THAT(Shown("window"), ElementsAre("已清除账号"));
}

// "进入游戏" pressed where it is drawn, with the local SDK and no stored token: the account
// popup opens, and its OK sends the password login to the chosen server.
TEST_F(SessionWindowsTest, TheEnterButtonOpensTheAccountPopupWhoseOkSendsTheLogin) {
    server = std::make_unique<testsupport::FakeGameServer>();  // it outlives the host, as the fixture's does
    // The net manager, the window port and the SDK are put in place before the window opens, since
    // the press on the enter button leads through them to the popup and then to the fake server.
    game::NetManager::Instance().Initialize();
    game::SessionUiPort::Register(std::make_shared<game::UISessionUiPort>());
    game::Sdk::Instance().Init(std::make_shared<game::LocalSdk>());
    // The entry carries the loopback address and the port the fake server really got, so logging
    // in to the selected server connects to it.
    account().serverList = {ServerItemData(7, "本地服", "127.0.0.1", server->Port())};
    prefs().DeleteKey("Token");
    auto* login = OpenLoaded<game::UILogin>();
    ASSERT_NE(login, nullptr);
    auto* view = login->Ctrl();
    EXPECT_EQ(account().selectedServer->id, 7);
    // The button that reads "进入游戏" (this test's message service has no text table).
    const auto* caption = view->buttonLogin->GetGameObject().GetComponentInChildren<game::TextCaption>();
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(game::PropText::Get(caption->textId), nullptr);
    EXPECT_EQ(game::PropText::Get(caption->textId)->text, "进入游戏");

    ASSERT_TRUE(Press(view->buttonLogin));
    // The popup does not have to be there in the frame of the press; the test waits for it before
    // it fills in the fields.
    ASSERT_TRUE(host.RunUntil([&] { return view->popupInputLogin->ActiveSelf(); }, 10));
    view->inputAccount->SetText("alice_01");
    view->inputPassword->SetText("secret-pass");
    std::string sentName;
    // The expectation is set before OK is pressed, so it is in place when the request arrives. The
    // name is copied out for a check after the wait, while the password is judged inside the
    // predicate.
    server->Expect(game::CmdCode::Login)
        .WithBody([&](const testsupport::Request& r) {
            game::Proto::CmdLoginReqMsg body;
            body.ParseFromArray(r.body.data(), static_cast<int>(r.body.size()));
            sentName = body.accountname();
            // The password field must be filled but must differ from what was typed, so a login
            // that sent "secret-pass" as it stands would not match.
            return !body.password().empty() && body.password() != "secret-pass";
        })
        .ReplyWithoutBody(3);
    ASSERT_TRUE(Press(view->buttonOKInputLogin));
    // The request travels over a real socket, so the wait is the one that gives input and output
    // time, not a plain count of frames.
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(game::CmdCode::Login) == 1; }, 10000));
    EXPECT_EQ(sentName, "alice_01");
    EXPECT_THAT(server->Unexpected(), testing::IsEmpty());
}

TEST_F(SessionWindowsTest, AShortServerListSitsAtTheBottomOfItsViewAndMarksTheSelection) {
    // The first cell's place and the selection marks, for a list of `count` servers.
    auto firstCell = [&](int count) {
        // Server ids run from 1 to count, so the stored id 2 selects index 1 in both the long and
        // the short list.
        account().serverList.clear();
        for (int i = 0; i < count; ++i) account().serverList.emplace_back(i + 1, "服" + std::to_string(i + 1), "h", 1);
        prefs().SetInt("LastServerId", 2);
        auto* login = OpenLoaded<game::UILogin>();
        std::optional<float> y;
        std::vector<int32_t> marks;
        // The lambda returns a value, and gtest's ASSERT macros need a function returning void, so
        // a failed opening is reported as an empty place for the caller to assert on. Both returns
        // build the pair from the same variables, which keeps the deduced type the same.
        if (!login) return std::make_pair(y, marks);  // the test stops at the missing place
        // The list is shown directly instead of through its button; the frames after it let the
        // cells be laid out before their places are read.
        login->Ctrl()->serverSelect->SetActive(true);
        host.RunFrames(2);
        for (auto* cell : login->Ctrl()->serverList->GetGameObject().GetComponentsInChildren<game::ServerCell>()) {
            if (cell->Index == 0) y = engine::RectOf(*cell)->AnchoredPosition().y;
            marks.push_back(cell->selectState->CurrentState());
        }
        Manager().CloseUI<game::UILogin>();
        host.RunFrames(2);
        return std::make_pair(y, marks);
    };
    const auto [seven, sevenMarks] = firstCell(7);
    const auto [two, twoMarks] = firstCell(2);
    ASSERT_TRUE(seven && two);
    // The y axis points up, so the first of two cells must sit 480 lower than the first of seven:
    // a short list rests on the bottom edge instead of hanging from the top.
    EXPECT_FLOAT_EQ(*two, *seven - 480);
    // Of the two cells exactly one, the server with the stored id 2, carries mark 1. The order is
    // left open because the children need not come in list order.
    EXPECT_THAT(twoMarks, testing::UnorderedElementsAre(0, 1));
}

TEST_F(SessionWindowsTest, PasswordPopupRefusesEmptyFieldsAndNamesOutsideLettersDigitsUnderscore) {
    auto* login = OpenLoaded<game::UILogin>();
    ASSERT_NE(login, nullptr);
    auto* view = login->Ctrl();
    EXPECT_FALSE(view->popupInputLogin->ActiveSelf());
    // The popup is opened directly, so this test needs neither an SDK nor a server.
    login->OpenLogin();
    EXPECT_TRUE(view->popupInputLogin->ActiveSelf());
    ASSERT_TRUE(Press(view->buttonCancelInputLogin));
    EXPECT_FALSE(view->popupInputLogin->ActiveSelf());

    login->OpenLogin();
    view->inputAccount->SetText("");
    view->inputPassword->SetText("pw");
    ASSERT_TRUE(Press(view->buttonOKInputLogin));
    for (const char* bad : {"has space", "名字", "semi;colon", "a-b"}) {
        view->inputAccount->SetText(bad);
        ASSERT_TRUE(Press(view->buttonOKInputLogin));
    }
    // OK was pressed five times but only four errors are expected: one for each malformed name,
    // and none for the empty account field, which is refused without an error message. The popup
    // stays open through all five.
    EXPECT_EQ(Shown("error"), std::vector<std::string>(4, "103"));
    EXPECT_TRUE(view->popupInputLogin->ActiveSelf());
    for (const char* good : {"abc", "A_9", "_"}) EXPECT_TRUE(game::UILogin::IsValidAccountName(good)) << good;
    EXPECT_FALSE(game::UILogin::IsValidAccountName(""));
    // The whole string has to match, line end included; in some regex engines a pattern ending in
    // $ would accept a name followed by one newline.
    EXPECT_FALSE(game::UILogin::IsValidAccountName("abc\n"));
}

TEST_F(SessionWindowsTest, HealthNoticeBySource) {
    const auto source = game::GameConfig::qualificationSource;
    // The stored notice is there for both rounds, so the Local round also shows that the window
    // ignores it when the source does not ask for it.
    prefs().SetString("Qualification", "远端提示");
    struct Case {
        game::QualificationSource source;
        bool remote;
    };
    for (const Case c : {Case{game::QualificationSource::Local, false}, Case{game::QualificationSource::Remote, true}}) {
        game::GameConfig::qualificationSource = c.source;
        auto* login = OpenLoaded<game::UILogin>();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->Ctrl()->textQualification->Text(), c.remote ? "远端提示" : game::GameConfig::qualificationText);
        Manager().CloseUI<game::UILogin>();
        host.RunFrames(2);
    }
    // Remote without a stored notice yet: the built-in text.
    prefs().DeleteKey("Qualification");
    game::GameConfig::qualificationSource = game::QualificationSource::Remote;
    auto* login = OpenLoaded<game::UILogin>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Ctrl()->textQualification->Text(), game::GameConfig::qualificationText);
    Manager().CloseUI<game::UILogin>();
    host.RunFrames(2);

    // The data folder's file replaces the built-in text once read; a missing or empty one
    // leaves it.
    const auto folder = std::filesystem::temp_directory_path() / ("qualification-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes running at the same time out of
    // each other's files.
    std::filesystem::create_directories(folder);
    engine::Application::Of(host.Engine()).SetDataFolderPath(folder.string());
    game::GameConfig::qualificationSource = game::QualificationSource::DataFolder;
    engine::LogCapture log;
    for (const char* content : {"", "本地文件提示"}) {
        // The first round writes no file at all and so covers the missing one; the second writes
        // the file and expects its text in the window.
        if (*content) std::ofstream(folder / "qualification.txt") << content;
        // A read may end in an info or a warning line, so both are counted. The count is taken
        // before the window opens; any rise above it means that this round's read has ended, not
        // an earlier one.
        const int reads = log.Count(engine::LogLevel::Info, "data folder") + log.Count(engine::LogLevel::Warning, "data folder");
        login = OpenLoaded<game::UILogin>();
        ASSERT_NE(login, nullptr);
        // The file is read off the main thread.
        ASSERT_TRUE(host.RunUntilIo([&] {
            return log.Count(engine::LogLevel::Info, "data folder") + log.Count(engine::LogLevel::Warning, "data folder") > reads;
        }));
        // The log line can come before the text reaches the label on the main thread, so some
        // frames pass before it is read.
        host.RunFrames(2);
        EXPECT_EQ(login->Ctrl()->textQualification->Text(), *content ? content : game::GameConfig::qualificationText);
        Manager().CloseUI<game::UILogin>();
        host.RunFrames(2);
    }
    std::filesystem::remove_all(folder);
    game::GameConfig::qualificationSource = source;
}

TEST_F(SessionWindowsTest, LoadingWindowShowsTheProgressClampedAndRoundedHalfToEven) {
    // The tips table must be loaded before the window opens, because the window takes its tip from
    // it.
    ASSERT_TRUE(Await(game::PropTips::Load()));
    auto* loading = OpenLoaded<game::UILoading>();
    ASSERT_NE(loading, nullptr);
    auto* view = loading->Ctrl();
    struct Case {
        float value;
        const char* text;
        float width;
    };
    // The bar is 27 wide when empty and grows by 918 over the clamped value: 0.5 gives 459 + 27 =
    // 486, -0.3 counts as 0 and gives 27, and 1.7 counts as 1 and gives 945. Only the text is
    // rounded: 12.5 goes to the even 12 and 13.5 to the even 14, while the width for 0.125 stays
    // 141.75.
    for (const Case c : {Case{0.5f, "50%", 486}, Case{-0.3f, "0%", 27}, Case{1.7f, "100%", 945},
                         Case{0.125f, "12%", 0.125f * 918 + 27}, Case{0.135f, "14%", 0.135f * 918 + 27}}) {
        SCOPED_TRACE(c.value);
        loading->UpdateProgress(c.value);
        EXPECT_EQ(view->percentage->Text(), c.text);
        EXPECT_FLOAT_EQ(view->loadingBar->Size().x, c.width);
    }
    // The loading pipeline's progress drives it.
    game::LoadManager::Instance().OnProgress.Fire(0.25f);
    EXPECT_EQ(view->percentage->Text(), "25%");
    // A tip of the table, at most 1080 wide.
    EXPECT_FALSE(view->textTips->Text().empty());
    EXPECT_LE(engine::RectOf(*view->textTips)->Size().x, 1080.0f);
}

TEST_F(SessionWindowsTest, PolicyWindowOKRunsItsActionAndMustDragAllFollowsTheScroll) {
    int oks = 0;
    // The empty title makes the window use text 1, and the last argument demands that the reader
    // scroll to the end before OK can be pressed.
    auto* protocol = OpenLoaded<game::UIProtocol>(
        std::make_shared<game::UIProtocolParam>(
            "", "条款正文", [&] { ++oks; }, true));
    ASSERT_NE(protocol, nullptr);
    auto* view = protocol->Ctrl();
    EXPECT_EQ(view->textTitle->Text(), "提示");
    // The window adds two line breaks and a space after the text it is given.
    EXPECT_EQ(view->textContent->Text(), "条款正文\n\n ");
    // The scroll event is fired by hand with the normalized position, where y is 0 at the bottom.
    // Halfway, at 0.5, OK is locked; at 0 it is released.
    view->scrollRect->onValueChanged.Fire({0, 0.5f});
    EXPECT_FALSE(view->buttonOK->IsEnabled());
    view->scrollRect->onValueChanged.Fire({0, 0});
    EXPECT_TRUE(view->buttonOK->IsEnabled());
    ASSERT_TRUE(Press(view->buttonClose));  // does nothing
    EXPECT_TRUE(Manager().GetUI<game::UIProtocol>());
    ASSERT_TRUE(Press(view->buttonOK));
    EXPECT_EQ(oks, 1);
    host.RunFrames(2);
    EXPECT_FALSE(Manager().GetUI<game::UIProtocol>());

    // Without the demand to scroll, the same halfway position leaves OK enabled, and a title that
    // is given replaces the default one.
    auto* free = OpenLoaded<game::UIProtocol>(std::make_shared<game::UIProtocolParam>("标题", "t", nullptr, false));
    ASSERT_NE(free, nullptr);
    free->Ctrl()->scrollRect->onValueChanged.Fire({0, 0.5f});
    EXPECT_TRUE(free->Ctrl()->buttonOK->IsEnabled());
    EXPECT_EQ(free->Ctrl()->textTitle->Text(), "标题");
}

TEST_F(SessionWindowsTest, ConsentWindowAcceptsOrQuits) {
    auto* consent = OpenLoaded<game::UIProtocolConfirm>();
    ASSERT_NE(consent, nullptr);
    auto& application = engine::Application::Of(host.Engine());
    // Quitting is only requested and the host keeps running, so the same window is still there to
    // be accepted next.
    ASSERT_TRUE(Press(consent->Ctrl()->buttonCancel));
    EXPECT_TRUE(application.QuitRequested());
    ASSERT_TRUE(Press(consent->Ctrl()->buttonOK));
    EXPECT_TRUE(account().protocolAccept);
    host.RunFrames(2);
    EXPECT_FALSE(Manager().GetUI<game::UIProtocolConfirm>());
}

// The update window always shows a tip and the way on: the file's tip and link when it gives
// them, else the template's tip and a button that says it leaves the game and does; a link
// that is not an allowed web address is never opened.
TEST_F(SessionWindowsTest, UpdateWindowShowsATipAndTheWayOnWithOrWithoutALink) {
    auto& application = engine::Application::Of(host.Engine());
    // This driver hides the fixture's member, and its presses go without the extra frame that the
    // fixture's Press adds.
    testsupport::UiDriver driver(host);
    messages->texts[90069] = "请更新到最新版本";  // the template's tip
    messages->texts[90066] = "前往更新";
    messages->texts[game::ConstText::TEXT_VERSION_QUIT_GAME] = "退出游戏";
    // The fallback string turns a button without a label into a readable mismatch instead of a
    // null access.
    const auto caption = [](game::UIVersionUpdate* window) {
        auto* label = window->Ctrl()->buttonOK->GetGameObject().GetComponentInChildren<engine::Label>();
        return label ? label->Text() : std::string("(no caption)");
    };
    game::VersionFile file;
    file.downloadTip = "发现新版本";
    file.downloadLink = "https://example.org/client.apk";
    // The file's data has to be in place before the window opens, as each of the three rounds
    // opens a new window to pick up its own.
    game::VersionData::Instance().data = file;
    auto* update = OpenLoaded<game::UIVersionUpdate>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->Ctrl()->textTip->Text(), "发现新版本");
    ASSERT_TRUE(update->Ctrl()->buttonOK->GetGameObject().ActiveSelf());
    EXPECT_EQ(caption(update), "前往更新");
    ASSERT_TRUE(driver.Press(update->Ctrl()->buttonOK));
    // The list of opened addresses grows over the whole test, so the later checks for this single
    // entry prove that no second link was opened.
    EXPECT_THAT(application.OpenedUrls(), ElementsAre("https://example.org/client.apk"));
    EXPECT_FALSE(application.QuitRequested());
    EXPECT_TRUE(Manager().GetUI<game::UIVersionUpdate>());  // the window stays
    Manager().CloseUI<game::UIVersionUpdate>();
    host.RunFrames(2);

    // A build without plain http opens no http link: the button leaves the game instead.
    file.downloadLink = "http://example.org/client.apk";
    game::VersionData::Instance().data = file;
    game::GameConfig::allowPlainHttp = false;
    update = OpenLoaded<game::UIVersionUpdate>();
    ASSERT_NE(update, nullptr);
    // The flag is back on before the button is pressed, and the press still leaves the game: the
    // window settled what its button does while it opened.
    game::GameConfig::allowPlainHttp = true;
    EXPECT_EQ(caption(update), "退出游戏");
    ASSERT_TRUE(driver.Press(update->Ctrl()->buttonOK));
    EXPECT_THAT(application.OpenedUrls(), ElementsAre("https://example.org/client.apk"));
    EXPECT_TRUE(application.QuitRequested());
    Manager().CloseUI<game::UIVersionUpdate>();
    host.RunFrames(2);

    // No tip and no link: the template's tip (a text row) and the same button.
    game::VersionData::Instance().data = game::VersionFile{};
    // With both fields empty the tip comes from text 90069, set above, and the button takes the
    // quit caption just as it did for the refused link.
    update = OpenLoaded<game::UIVersionUpdate>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->Ctrl()->textTip->Text(), "请更新到最新版本");
    EXPECT_TRUE(update->Ctrl()->buttonOK->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(caption(update), "退出游戏");
    EXPECT_THAT(application.OpenedUrls(), ElementsAre("https://example.org/client.apk"));
}

}  // namespace
}  // namespace uitest
