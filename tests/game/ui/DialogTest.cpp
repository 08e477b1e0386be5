/*
 * Checks the floating notices and the message dialogs by opening their windows in a test host and
 * advancing it frame by frame. The notice tests keep a clock of their own in 50 ms frames and read
 * position, opacity, stack and pool at chosen moments of a notice's three-second life. The dialog
 * tests ask MessageService for a dialog, wait until its window has loaded, press its buttons and
 * compare what the callbacks wrote into `calls`. Loading takes frames, so a dialog is looked at
 * after Showing has run the host.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMessage.h"
#include "tests/game/ui/UiTestSupport.h"

using testing::ElementsAre;

namespace {

class FloatMessageTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        window = OpenLoaded<game::UIFloatMessage>();
        ASSERT_NE(window, nullptr);
    }
    // Frames of 50 ms until `seconds` have passed since the first notice.
    void RunTo(float seconds) {
        // The half-frame margin keeps rounding in the summed 0.05 steps from dropping or adding a
        // frame: for 0.5 it still steps at 0.45 (0.475 < 0.5) and stops at 0.5. The argument is a
        // point on the running clock, not a duration.
        while (elapsed + 0.025f < seconds) {
            host.Step(50);
            elapsed += 0.05f;
        }
    }
    // The newest notice is the last entry of `messages`. The tests go on reading the returned
    // pointer after the notice has left that list, because the item lives on while it fades and
    // when it is parked.
    game::FloatMessage* Show(const std::string& text) {
        window->ShowText(text);
        return window->messages.back().Get();
    }
    static float Y(game::FloatMessage* item) { return item->GetTransform().LocalPosition().y; }
    static float Alpha(game::FloatMessage* item) { return item->textContent->color.a; }

    game::UIFloatMessage* window = nullptr;
    float elapsed = 0;
};

TEST_F(FloatMessageTest, ANoticeRisesInStaysThenRisesAwayGrowingAndFadingAndReturnsToThePool) {
    game::FloatMessage* item = Show("你好");
    EXPECT_EQ(item->textContent->Text(), "你好");
    // The top place is 489, and a notice starts 200 below its place: 489 - 200 = 289.
    EXPECT_FLOAT_EQ(item->targetY, 489);
    EXPECT_FLOAT_EQ(Y(item), 289);
    EXPECT_FLOAT_EQ(Alpha(item), 0);

    RunTo(0.5f);
    EXPECT_NEAR(Y(item), 489, 0.01f);
    EXPECT_NEAR(Alpha(item), 1, 0.01f);
    RunTo(1.45f);
    EXPECT_NEAR(Y(item), 489, 0.01f);
    EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(window->messages.size(), 1u);

    // The stay ends at 1.5 s, so the stack is checked one frame before, at 1.45, and one frame
    // after, at 1.55.
    RunTo(1.55f);
    EXPECT_TRUE(window->messages.empty());  // it has left the stack
    RunTo(2.0f);
    EXPECT_NEAR(Y(item), 589, 0.01f);
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 1.25f, 0.001f);
    EXPECT_NEAR(Alpha(item), 0, 0.01f);
    // Faded out since 2.0 s, the item still stays active until 3.0 s and is not free for reuse
    // before then.
    RunTo(2.95f);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    RunTo(3.05f);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());  // parked in the pool
    EXPECT_EQ(window->messagePool->ParkedCount(), 1u);
}

TEST_F(FloatMessageTest, NoticesStackDownwardsAndTheStackMovesUpOneStepWhenTheOldestHaveLeft) {
    game::FloatMessage* first = Show("一");
    RunTo(0.2f);
    game::FloatMessage* second = Show("二");
    // One step down the stack is 110, so the second place is 489 - 110 = 379, and the entry again
    // starts 200 lower, at 179.
    EXPECT_FLOAT_EQ(second->targetY, 379);
    EXPECT_FLOAT_EQ(Y(second), 179);

    RunTo(1.6f);  // the first has left at 1.5 s
    game::FloatMessage* third = Show("三");
    EXPECT_NE(third, first);  // the first is still on its way out, not yet back in the pool
    // With the first gone, the second is the oldest left and is sent to the top place; the third
    // gets the place the second had.
    EXPECT_FLOAT_EQ(second->targetY, 489);
    EXPECT_FLOAT_EQ(third->targetY, 379);
    RunTo(1.65f);  // the second is moving up, until it leaves itself at 1.7 s
    EXPECT_GT(Y(second), 379);
    EXPECT_LT(Y(second), 489);
    // Shown at 1.6 s, the third has now had the half second a notice needs to reach its place.
    RunTo(2.1f);
    EXPECT_NEAR(Y(third), 379, 0.01f);
}

TEST_F(FloatMessageTest, ANoticeAfterTheWholeStackHasLeftStartsAtTheTopAgainWithAPooledItem) {
    Show("一");
    RunTo(0.1f);
    Show("二");
    RunTo(0.2f);
    game::FloatMessage* third = Show("三");
    // The three leave at 1.5, 1.6 and 1.7 s, so the stack is empty by now, though none of them is
    // parked before 3.0 s.
    RunTo(2.0f);
    EXPECT_TRUE(window->messages.empty());
    EXPECT_FLOAT_EQ(Show("四")->targetY, 489);
    // The three were parked at 3.0, 3.1 and 3.2 s. The fourth, shown at 2.0, holds the top place
    // until 3.5, so the fifth goes below it.
    RunTo(3.3f);
    EXPECT_FLOAT_EQ(Show("五")->targetY, 379);
    EXPECT_EQ(window->messages.back().Get(), third);  // the last one parked, back from the pool
}

TEST_F(FloatMessageTest, ClosingTheWindowEndsItsNoticesQuietly) {
    engine::LogCapture log;
    Show("一");
    RunTo(0.5f);
    Manager().CloseAllUI();
    // Runs past 3.0 s, when the notice would have been parked, so that a step still acting after
    // the close has the chance to log a warning.
    RunTo(4.0f);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
    EXPECT_EQ(Manager().GetUI<game::UIFloatMessage>(), nullptr);
}

class DialogTest : public uitest::UiTest {
protected:
    static game::MessageService& Service() { return *game::MessageService::Instance(); }
    // Runs the host until the dialog of type T has loaded and returns its window, or null when the
    // limit runs out first.
    template <class T>
    T* Showing() {
        if (!host.RunUntil([] { return Manager().IsLoaded<T>(); }, 10)) return nullptr;
        return Manager().GetUI<T>();
    }
    std::vector<std::string> calls;
};

TEST_F(DialogTest, AButtonClosesTheDialogBeforeItsCallbackWhichMayOpenTheSameDialogAgain) {
    Service().ShowConfirm(
        "第一", "", [&] {
        // The window is looked up at the moment of the call, so the recorded text tells which came
        // first, the closing or the callback.
        calls.push_back(Manager().GetUI<game::UIConfirm>() ? "ok while open" : "ok after close");
        Service().ShowConfirm("第二", "", nullptr, nullptr); }, [&] { calls.push_back("cancel"); });
    auto* confirm = Showing<game::UIConfirm>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(Press(confirm->Ctrl()->buttonOK));
    EXPECT_THAT(calls, ElementsAre("ok after close"));
    auto* next = Showing<game::UIConfirm>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Ctrl()->textContent->Text(), "第二");
}

TEST_F(DialogTest, TheCloseButtonOfTheConfirmationCancelsAndTheInfoButtonsBothConfirm) {
    Service().ShowConfirm(
        "确认", "", [&] { calls.push_back("ok"); }, [&] { calls.push_back("cancel"); });
    // Each press closes its dialog before the next request, so nothing is queued and `calls` lists
    // the presses in order.
    ASSERT_TRUE(Press(Showing<game::UIConfirm>()->Ctrl()->buttonClose));
    Service().ShowInfoMessage("信息", "", [&] { calls.push_back("info ok"); });
    ASSERT_TRUE(Press(Showing<game::UIInfo>()->Ctrl()->buttonClose));
    Service().ShowInfoMessage("信息", "", [&] { calls.push_back("info ok"); });
    ASSERT_TRUE(Press(Showing<game::UIInfo>()->Ctrl()->buttonOK));
    Service().ShowLongMessage("长", "", [&] { calls.push_back("long ok"); });
    ASSERT_TRUE(Press(Showing<game::UILongText>()->Ctrl()->buttonClose));
    Service().ShowWndMessage("通知");
    ASSERT_TRUE(Press(Showing<game::UIMessage>()->Ctrl()->buttonClose));
    EXPECT_THAT(calls, ElementsAre("cancel", "info ok", "info ok", "long ok"));
    EXPECT_TRUE(Manager().typeScreens.empty());
}

TEST_F(DialogTest, ADialogAskedForWhileOneOfItsKindShowsWaitsWithItsCallbacksAndShowsNext) {
    Service().ShowConfirm(
        "甲", "", [&] { calls.push_back("甲 ok"); }, [&] { calls.push_back("甲 cancel"); });
    Service().ShowConfirm(
        "乙", "标题乙", [&] { calls.push_back("乙 ok"); }, [&] { calls.push_back("乙 cancel"); });
    auto* first = Showing<game::UIConfirm>();
    EXPECT_EQ(first->Ctrl()->textContent->Text(), "甲");
    EXPECT_EQ(game::UIConfirm::QueuedCount(), 1u);

    ASSERT_TRUE(Press(first->Ctrl()->buttonOK));
    auto* second = Showing<game::UIConfirm>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ctrl()->textContent->Text(), "乙");
    EXPECT_EQ(second->Ctrl()->textTitle->Text(), "标题乙");
    ASSERT_TRUE(Press(second->Ctrl()->buttonCancel));
    EXPECT_THAT(calls, ElementsAre("甲 ok", "乙 cancel"));
    EXPECT_EQ(game::UIConfirm::QueuedCount(), 0u);
}

TEST_F(DialogTest, ClosingEveryWindowTakesTheQueuedDialogsOfThatKindWithoutCallingThem) {
    Service().ShowInfoMessage("甲", "", [&] { calls.push_back("甲"); });
    Service().ShowInfoMessage("乙", "", [&] { calls.push_back("乙"); });
    ASSERT_NE(Showing<game::UIInfo>(), nullptr);
    Manager().CloseAllUI();
    // Gives a dialog left in the queue the frames in which it could still open.
    host.RunFrames(5);
    EXPECT_EQ(Manager().GetUI<game::UIInfo>(), nullptr);
    EXPECT_EQ(game::UIInfo::QueuedCount(), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DialogTest, DialogTextsAreSizedToTheirWidthLimits) {
    // 40-unit font: a CJK character is 40 wide, a Latin letter 20, a line 40 high.
    std::string sixty;
    // On one line the text would be 60 × 40 = 2400 wide. 24 characters take 960 and a 25th would
    // make 1000, past the limit of 980, hence three lines of 40.
    for (int i = 0; i < 60; ++i) sixty += "字";
    Service().ShowConfirm(sixty, "", nullptr, nullptr);
    auto* label = Showing<game::UIConfirm>()->Ctrl()->textContent;
    EXPECT_FLOAT_EQ(engine::RectOf(*label)->Size().x, 980);
    EXPECT_FLOAT_EQ(engine::RectOf(*label)->Size().y, 120);  // 24 + 24 + 12 characters
    // Without this the next confirmation would wait in the queue, and Showing would return the old
    // one.
    Manager().CloseAllUI();

    Service().ShowConfirm("word", "", nullptr, nullptr);
    label = Showing<game::UIConfirm>()->Ctrl()->textContent;
    EXPECT_FLOAT_EQ(engine::RectOf(*label)->Size().x, 80);
    EXPECT_FLOAT_EQ(engine::RectOf(*label)->Size().y, 40);
    Manager().CloseAllUI();

    Service().ShowWndMessage("abcdefghijklmnopqrstuvwxy");  // 500 × 40
    auto* message = Showing<game::UIMessage>();
    EXPECT_FLOAT_EQ(engine::RectOf(*message->Ctrl()->textContent)->Size().x, 500);
    EXPECT_FLOAT_EQ(engine::RectOf(*message->Ctrl()->background)->Size().x, 931);
    EXPECT_FLOAT_EQ(engine::RectOf(*message->Ctrl()->background)->Size().y, 333);
    Manager().CloseAllUI();

    // A text that wraps at the limit keeps its background and close button on the screen.
    Service().ShowWndMessage(std::string(120, 'a'));
    message = Showing<game::UIMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_FLOAT_EQ(engine::RectOf(*message->Ctrl()->textContent)->Size().x, game::UIMessage::TEXT_WIDTH_LIMIT);
    // Only the horizontal extent is compared: the left and right edges of both parts against the
    // rect of the view itself.
    const engine::Rect screen = engine::RectOf(message->Ctrl()->GetGameObject())->WorldRect();
    for (const engine::GameObject* part : {&message->Ctrl()->background->GetGameObject(), &message->Ctrl()->buttonClose->GetGameObject()}) {
        const engine::Rect r = engine::RectOf(*part)->WorldRect();
        EXPECT_GE(r.x, screen.x) << part->Name();
        EXPECT_LE(r.x + r.width, screen.x + screen.width) << part->Name();
    }
}

TEST_F(DialogTest, ADialogOpenedWithoutParametersShowsEmptyTextsAndCallsNothing) {
    // Opened directly and not through MessageService, so no texts or callbacks are set: the title
    // falls back to its default, and OK has to close the window with nothing to call.
    auto* confirm = OpenLoaded<game::UIConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Ctrl()->textContent->Text(), "");
    EXPECT_EQ(confirm->Ctrl()->textTitle->Text(), "提示");
    ASSERT_TRUE(Press(confirm->Ctrl()->buttonOK));
    EXPECT_EQ(Manager().GetUI<game::UIConfirm>(), nullptr);
}

}  // namespace
