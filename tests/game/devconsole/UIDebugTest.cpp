/*
 * Drives the console window by presses, typing and frames on a headless host, against the scripted
 * server. Open loads the sample commands and shows the window; an edited line is then matched some
 * frames later, and the matches in DebugLogic become the suggestion cells the tests read. Settle
 * belongs between an edit and a check, because matching takes frames and argument values come from
 * the server. DebugLogic and DebugDataManager are singletons, so a test can also set the matches
 * or the enabled switch directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/devconsole/at.h"
#include "game/ui/DevConsolePort.h"
#include "tests/game/devconsole/DevConsoleTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Require.h"

using consoletest::Answer;
using consoletest::ConsoleTest;
using consoletest::Items;
using consoletest::SampleCommands;
using game::UIDebug;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class UIDebugTest : public ConsoleTest {
protected:
    UIDebug& Open(bool enabled = true) {
        // Require is used because the ASSERT macros return without a value and cannot stand in a
        // function returning a reference. Loading first means the window opens with the commands
        // and the switch in place.
        testsupport::Require(LoadCommands(SampleCommands(enabled)), "the commands did not load");
        windows().OpenUI<UIDebug>();
        testsupport::Require(host.RunUntil([] { return game::UIManager::Instance().IsLoaded<UIDebug>(); }, 30), "the console did not load");
        return *windows().GetUI<UIDebug>();
    }
    // Looked up on each call, so it follows a closed and reopened window; it must not be called
    // while the window is closed, when GetUI gives null.
    game::UIDebugCtrl& View() { return *windows().GetUI<UIDebug>()->Ctrl(); }
    bool MenuShown() { return View().menu->ActiveInHierarchy(); }

    // The suggestion cells on show.
    std::vector<game::DebugCmdCell*> Cells() {
        std::vector<game::DebugCmdCell*> cells;
        for (auto* cell : View().debugCmdList->VisibleCells())
            if (auto* c = dynamic_cast<game::DebugCmdCell*>(cell); c && c->GetGameObject().ActiveInHierarchy())
                cells.push_back(c);
        return cells;
    }
    // The first labels of the suggestion cells on show, top to bottom.
    std::vector<std::string> Rows() {
        // The height is negated because y grows upwards: centres at 200 and 100 become -200 and
        // -100, so the upper row sorts first.
        std::vector<std::pair<float, std::string>> rows;
        for (auto* cell : Cells())
            rows.emplace_back(-testsupport::UiDriver::Centre(cell->GetGameObject()).y, cell->textSyntax->Text());
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> texts;
        for (auto& [y, text] : rows) texts.push_back(text);
        return texts;
    }
    engine::GameObject* Cell(const std::string& syntax) {
        for (auto* cell : Cells())
            if (cell->textSyntax->Text() == syntax) return &cell->GetGameObject();
        ADD_FAILURE() << "no cell " << syntax;
        return nullptr;
    }
    // Suggestion runs take two frames, and argument lists a round trip; false (and the test
    // fails) when a request is still out after the wait's bound.
    [[nodiscard]] bool Settle() {
        // The request for argument values goes out only once the suggestion run has happened;
        // without these frames PendingCalls could still be 0 and end the wait too early. The later
        // three frames let the answer reach the cells.
        host.RunFrames(3);
        if (!host.RunUntilIo([&] { return net().PendingCalls() == 0; })) return false;
        host.RunFrames(3);
        return true;
    }

    testsupport::UiDriver ui{host};
};

TEST_F(UIDebugTest, TypingSuggestsChoosingFillsTheLineAndSendingShowsTheAnswer) {
    Open();
    server.Expect(game::CmdCode::LoadDebugContentData).Reply(0, Items({{"5001", "木剑"}, {"5002", "<b>铁剑</b>"}}));
    EXPECT_FALSE(MenuShown());

    ASSERT_TRUE(ui.Press(View().inputChat->GetGameObject()));
    ASSERT_TRUE(View().inputChat->IsFocused());
    ui.Type("/g");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(MenuShown());
    // The typed g begins give, g, gold and gd, but neither Heal nor h.
    EXPECT_THAT(Rows(), ElementsAre("/give|g 物品 数量", "/gold|gd 数量"));
    EXPECT_FLOAT_EQ(View().scrollView->SizeDelta().y, 180);
    EXPECT_FLOAT_EQ(View().background->SizeDelta().y, 300);

    ASSERT_TRUE(ui.Press(*Cell("/give|g 物品 数量")));
    ASSERT_TRUE(Settle());
    // Choosing a command writes its short name and a space. Focus stays and the caret goes to the
    // end, so typing continues the same line.
    EXPECT_EQ(View().inputChat->Text(), "/g ");
    EXPECT_TRUE(View().inputChat->IsFocused());
    EXPECT_EQ(View().inputChat->CaretPosition(), 3);
    // The choice is parsed like typing: the command's argument values follow, escaped.
    EXPECT_THAT(Rows(), ElementsAre("5001", "5002"));
    for (auto* cell : Cells())
        EXPECT_EQ(cell->textDescription->Text().find("<b>"), std::string::npos) << cell->textDescription->Text();

    ASSERT_TRUE(ui.Press(*Cell("5002")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(View().inputChat->Text(), "/g 5002 ");
    ui.Type("3");
    ASSERT_TRUE(Settle());
    // The second argument has no list of values, so what is left is a single row with the syntax,
    // under the name used in the line.
    EXPECT_THAT(Rows(), ElementsAre("/g 物品 数量"));

    server.Expect(game::CmdCode::ExecuteDebugCmd).Reply(0, Answer("获得 铁剑×3"));
    ASSERT_TRUE(ui.Press(View().buttonSend->GetGameObject()));
    // The send runs on after the press, so the test waits for its result. The answer is added
    // after a line break even when the log was empty.
    ASSERT_TRUE(host.RunUntilIo([&] { return !windows().GetUI<UIDebug>()->resultText.empty(); }));
    EXPECT_THAT(SentLines(), ElementsAre("/g 5002 3"));
    EXPECT_EQ(View().textResult->Text(), "\n获得 铁剑×3");
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(View().inputChat->Text(), "/g 5002 3");  // the line stays for another send

    ASSERT_TRUE(ui.Press(View().buttonClose->GetGameObject()));
    EXPECT_EQ(windows().GetUI<UIDebug>(), nullptr);
    // The matches live in DebugLogic, which outlasts the window, so closing has to empty them.
    EXPECT_THAT(logic().matchCommands, IsEmpty());

    // A new opening starts a new log.
    windows().OpenUI<UIDebug>();
    ASSERT_TRUE(host.RunUntil([] { return game::UIManager::Instance().IsLoaded<UIDebug>(); }, 30));
    EXPECT_EQ(windows().GetUI<UIDebug>()->resultText, "");
}

TEST_F(UIDebugTest, OnlyASlashLineWhileTheConsoleIsEnabledCanBeSent) {
    UIDebug& console = Open();
    ASSERT_TRUE(ui.Press(View().inputChat->GetGameObject()));
    ui.Type("hello");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(console.stateDebug);
    EXPECT_FALSE(MenuShown());
    ASSERT_TRUE(ui.Press(View().buttonSend->GetGameObject()));

    View().inputChat->SetText("/gd");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(console.stateDebug);
    EXPECT_TRUE(MenuShown());
    View().inputChat->SetText("gd 5");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(MenuShown());  // the slash went: the menu goes at once

    data().Enabled = false;  // the window asks every time
    View().inputChat->SetText("/gd 5");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(console.stateDebug);
    EXPECT_FALSE(MenuShown());
    ASSERT_TRUE(ui.Press(View().buttonSend->GetGameObject()));
    // Covers both presses of the send button. The helper turns the switch on for its marker line,
    // since the console is off here, and then puts it back.
    EXPECT_THAT(LinesSentBeforeMarker(), IsEmpty());
}

TEST_F(UIDebugTest, TheMenuGrowsWithItsRowsUpToSevenAndAHalf) {
    UIDebug& console = Open();
    // The height is 100 a row less 20: 3 rows give 280 and 7 give 680. Eight would give 780 and
    // are held at 700, as are 20.
    const std::pair<size_t, float> sizes[] = {{1, 80}, {3, 280}, {7, 680}, {8, 700}, {20, 700}};
    for (const auto& [rows, height] : sizes) {
        logic().matchCommands.assign(rows, game::DebugCmdOption{"/x ", "/x", ""});
        console.PreUpdateCommandList();
        EXPECT_TRUE(MenuShown()) << rows;
        EXPECT_FLOAT_EQ(View().scrollView->SizeDelta().y, height) << rows;
        EXPECT_FLOAT_EQ(View().background->SizeDelta().y, height + 120) << rows;
    }
    logic().matchCommands.clear();
    console.PreUpdateCommandList();
    EXPECT_FALSE(MenuShown());
}

TEST_F(UIDebugTest, TheLineIsParsedAgainASecondAfterEditingEnds) {
    UIDebug& console = Open();
    ASSERT_TRUE(ui.Press(View().inputChat->GetGameObject()));
    ui.Type("/gd");
    ASSERT_TRUE(Settle());
    ui.Key(engine::KeyCode::Return);  // the edit ends
    // Hidden by hand, so that only the delayed parse can bring it back.
    View().menu->SetActive(false);
    // The steps of 900 and then 200 fall on either side of the 1000 ms delay, with the few frames
    // between them counted in.
    host.Step(900);
    host.RunFrames(3);
    EXPECT_FALSE(MenuShown());
    host.Step(200);
    host.RunFrames(3);
    EXPECT_TRUE(MenuShown());
    EXPECT_THAT(Rows(), ElementsAre("/gd 数量"));

    // Without a slash by then, the menu is hidden and the line cannot be sent.
    ASSERT_TRUE(ui.Press(View().inputChat->GetGameObject()));
    for (int i = 0; i < 3; ++i) ui.Key(engine::KeyCode::Backspace);
    ui.Type("gd");
    ui.Key(engine::KeyCode::Return);
    host.Step(1100);
    host.RunFrames(3);
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(console.stateDebug);
}

TEST_F(UIDebugTest, TheMainScreensConsolePortFollowsTheServersSwitch) {
    ASSERT_TRUE(game::DevConsolePort::IsRegistered());
    auto& console = game::DevConsolePort::Get();
    // The same console reference is asked after both loads, so it has to report the switch as it
    // is now, not as it was when fetched.
    ASSERT_TRUE(LoadCommands(SampleCommands(false)));
    EXPECT_FALSE(console.Enabled());
    ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    EXPECT_TRUE(console.Enabled());
}

TEST_F(UIDebugTest, TheTouchViewerShowsEveryTouchAndTheMouseEachFrame) {
    ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    auto first = logic().ExecuteDebugCommand("/viewtouch");
    ASSERT_TRUE(Finish(first));
    first.Result();
    auto viewers = engine::Scene::Current().FindObjectsOfType<game::at>();
    ASSERT_EQ(viewers.size(), 1u);
    engine::GameObject& viewer = viewers[0]->GetGameObject();
    EXPECT_EQ(viewer.Parent(), windows().GetEffectsRoot()->Parent());
    auto* label = viewer.GetComponent<engine::Label>();
    EXPECT_EQ(label->Text(), "DEBUG");
    EXPECT_EQ(label->color, engine::Color::Black());
    EXPECT_EQ(viewer.GetComponent<engine::RectTransform>()->SizeDelta(), (engine::Vec2{1000, 300}));

    host.Step();
    EXPECT_EQ(label->Text(), "\n(0.0, 0.0, 0.0)");
    host.InputInjector().TouchDown(3, {100, 200.5f});
    host.InputInjector().TouchDown(1, {7, 8});
    host.InputInjector().MouseMove({5, 6});
    host.Step();
    // Touches are listed in the order they went down, not by id, so 3 comes before 1. Each ends
    // with a space, and the mouse follows on its own line with z at 0.
    EXPECT_EQ(label->Text(), "3|(100.0, 200.5) 1|(7.0, 8.0) \n(5.0, 6.0, 0.0)");
    host.InputInjector().TouchUp(3);
    host.InputInjector().TouchUp(1);
    host.RunFrames(2);
    EXPECT_EQ(label->Text(), "\n(5.0, 6.0, 0.0)");

    auto second = logic().ExecuteDebugCommand("/viewtouch");
    ASSERT_TRUE(Finish(second));
    second.Result();
    // Running the command again adds a second one; it does not toggle the first.
    EXPECT_EQ(engine::Scene::Current().FindObjectsOfType<game::at>().size(), 2u);
}

}  // namespace
