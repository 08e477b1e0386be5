// Character naming: the checks of a typed name as a table, and the naming window inside the
// first story (random proposal, the popup, a refused and an accepted request).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayer.pb.h"
#include "game/session/BaseSdk.h"
#include "game/session/Sdk.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/UiDriver.h"

using namespace game;
using testing::ElementsAre;

namespace {

class RecordingSdk : public BaseSdk {
public:
    std::vector<std::string> calls;
    void Init() override {}
    bool LoginEachTime() override { return false; }
    void ShowLogin(bool) override {}
    void ShowPay(int32_t) override {}
    void OnRoleCreate() override { calls.emplace_back("create"); }
    void OnRoleLogin() override { calls.emplace_back("login"); }
    void OnRoleLogout() override {}
    void OnRoleLevelChange(int32_t, int32_t) override {}
    void ContinueLogin() override {}
};

class NamingTest : public campaigntest::CampaignTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CampaignTest::SetUp());
        SensitiveWordsChecker::Instance().SetWords("坏蛋\r\nbad\r\n");
        sdk = std::make_shared<RecordingSdk>();
        Sdk::Instance().Init(sdk);
    }
    // The first story up to its naming node.
    UIName* OpenNaming() {
        LoadStages(StageReply(0));
        if (HasFatalFailure()) return nullptr;
        Play(ConstPlot::PLOT_MODE_MAIN, 1, 10005);
        if (HasFatalFailure()) return nullptr;
        // The chapter intro plays first (1.4 s of waits).
        if (!host.RunUntil([] { return Manager().IsLoaded<UIName>(); }, 200)) return nullptr;
        return Manager().GetUI<UIName>();
    }
    // Types `text` into the popup's field as a player does: a press to focus it, the text
    // there erased, `text` typed.
    void TypeName(UINameCtrl* view, const std::string& text) {
        ASSERT_TRUE(Press(view->inputName));
        for (size_t i = view->inputName->Text().size(); i > 0; --i) ui.Key(engine::KeyCode::Backspace);
        ui.Type(text);
        ASSERT_EQ(view->inputName->Text(), text);
    }
    static std::string SentName(const testsupport::Request& r) {
        Proto::CmdChangePlayerNameReqMsg req;
        req.ParseFromArray(r.body.data(), static_cast<int>(r.body.size()));
        return req.name();
    }
    std::shared_ptr<RecordingSdk> sdk;
};

TEST_F(NamingTest, ATypedNameIsCheckedForWidthSpacesEmptinessAndForbiddenWords) {
    struct Case {
        std::string text;
        int32_t error;
    };
    for (const Case& c : {
             Case{"一二三四五六七", 0},                 // 7 wide characters: width 14
             Case{"一二三四五六七八", UIName::ERROR_NAME_TOO_LONG},
             Case{"abcdefghijklmn", 0},                // 14 letters
             Case{"abcdefghijklmno", UIName::ERROR_NAME_TOO_LONG},
             Case{"a b", UIName::ERROR_NAME_SPACE},
             Case{"一二三四五六七八 ", UIName::ERROR_NAME_TOO_LONG},  // width is tested first
             Case{"", UIName::ERROR_NAME_EMPTY},
             Case{"大坏蛋", UIName::ERROR_NAME_SENSITIVE},
             Case{"notbadatall", UIName::ERROR_NAME_SENSITIVE},
             Case{"星野", 0},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIName::CheckName(c.text), c.error);
    }
}

TEST_F(NamingTest, TheWindowProposesARandomNameAndThePopupKeepsItUntilATypedNamePasses) {
    UIName* window = OpenNaming();
    ASSERT_NE(window, nullptr);
    UINameCtrl* view = window->Ctrl();
    EXPECT_FALSE(window->name.empty());
    EXPECT_EQ(view->textName->Text(), window->name);
    EXPECT_FALSE(view->popup->ActiveSelf());

    ASSERT_TRUE(Press(view->buttonEdit));
    EXPECT_TRUE(view->popup->ActiveSelf());
    EXPECT_EQ(view->inputName->Text(), window->name);
    const std::string proposed = window->name;
    ASSERT_NO_FATAL_FAILURE(TypeName(view, "a b"));
    ASSERT_TRUE(Press(view->buttonOK));
    EXPECT_TRUE(view->popup->ActiveSelf());  // refused: the popup stays
    EXPECT_EQ(window->name, proposed);
    ASSERT_TRUE(Press(view->buttonPopupClose));
    EXPECT_FALSE(view->popup->ActiveSelf());
    EXPECT_EQ(window->name, proposed);

    ASSERT_TRUE(Press(view->buttonEdit2));
    ASSERT_NO_FATAL_FAILURE(TypeName(view, "星野"));
    ASSERT_TRUE(Press(view->buttonOK));
    EXPECT_FALSE(view->popup->ActiveSelf());
    EXPECT_EQ(window->name, "星野");
    EXPECT_EQ(view->textName->Text(), "星野");
}

// A player renames by tapping: the popup over the field hides the proposed name under it
// (its panel and its input are opaque, so no ghost of that name shows behind the typed one),
// and the typed name alone is on the field afterwards.
TEST_F(NamingTest, ANameTypedInThePopupHidesTheProposedOneAndTakesItsPlace) {
    UIName* window = OpenNaming();
    ASSERT_NE(window, nullptr);
    UINameCtrl* view = window->Ctrl();

    ASSERT_TRUE(Press(view->buttonEdit));
    host.RunFrames(1);
    ASSERT_TRUE(view->popup->ActiveInHierarchy());
    for (const char* part : {"popupPanel", "inputName"}) {
        const engine::GameObject* drawn = view->popup->FindDescendant(part);
        ASSERT_NE(drawn, nullptr) << part;
        EXPECT_EQ(drawn->GetComponent<engine::Image>()->color.a, 1.0f) << part;
    }
    ASSERT_NO_FATAL_FAILURE(TypeName(view, "Aster"));
    ASSERT_TRUE(Press(view->buttonOK));
    host.RunFrames(1);
    EXPECT_FALSE(view->popup->ActiveSelf());
    EXPECT_EQ(view->textName->Text(), "Aster");
    EXPECT_EQ(window->name, "Aster");
}

TEST_F(NamingTest, ConfirmingSendsTheNameOnceAndOnSuccessTheStoryGoesOn) {
    UIName* window = OpenNaming();
    ASSERT_NE(window, nullptr);
    UINameCtrl* view = window->Ctrl();
    ASSERT_TRUE(Press(view->buttonEdit));
    ASSERT_NO_FATAL_FAILURE(TypeName(view, "星野"));
    ASSERT_TRUE(Press(view->buttonOK));
    ASSERT_TRUE(host.RunUntil([&] { return window->name == "星野"; }, 30));

    // Refused by the server: the window stays for another try.
    server->Expect(CmdCode::ChangePlayerName).ReplyWithoutBody(5);
    ASSERT_TRUE(Press(view->buttonConfirm));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::ChangePlayerName) == 1; }));
    host.RunFrames(5);
    EXPECT_NE(Manager().GetUI<UIName>(), nullptr);
    EXPECT_TRUE(Player::Me()->name.empty());

    server->Expect(CmdCode::ChangePlayerName).Reply(0, Proto::CmdChangePlayerNameRspMsg());
    const engine::Vec2 confirm = testsupport::UiDriver::Centre(view->buttonConfirm->GetGameObject());
    ASSERT_TRUE(Press(view->buttonConfirm));
    ui.Touch(confirm);  // a double tap sends once

    ASSERT_TRUE(host.RunUntilIo([] { return !Player::Me()->name.empty(); }));
    host.RunFrames(2);
    EXPECT_EQ(server->Count(CmdCode::ChangePlayerName), 2);
    auto sent = server->Received();
    EXPECT_EQ(SentName(sent.back()), "星野");
    EXPECT_EQ(Player::Me()->name, "星野");
    EXPECT_EQ(Manager().GetUI<UIName>(), nullptr);
    EXPECT_EQ(Player().plotProp->id, 10006);  // the line after the naming node
    EXPECT_THAT(sdk->calls, ElementsAre("create", "login"));
}

TEST_F(NamingTest, TheNamingNodeIsPassedOverWhenNamedOrOutsideTheCampaign) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    ASSERT_NO_FATAL_FAILURE(PlayTest(10005));  // a console run
    EXPECT_EQ(Manager().GetUI<UIName>(), nullptr);
    EXPECT_EQ(Player().plotProp->id, 10006);

    Player::Me()->name = "星野";
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 2, 10005));
    EXPECT_EQ(Manager().GetUI<UIName>(), nullptr);
    EXPECT_EQ(Player().plotProp->id, 10006);
}

}  // namespace
