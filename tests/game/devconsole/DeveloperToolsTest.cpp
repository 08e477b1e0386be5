/*
 * Replays hand-built server frames through the packet replay, and drives the font preview window
 * on a headless host. The replay tests turn frames into hexadecimal text, hand them over with
 * SetPackets and take typed replies back one at a time, checking result code, body, cursor and
 * log. The replay is a singleton whose list and cursor carry over from step to step, until
 * SetPackets begins a new run. The window test needs the UI root finished and the window
 * registered before it can open anything.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CmdDebug.pb.h"
#include "engine/ui/Image.h"
#include "game/devconsole/NetworkReproduction.h"
#include "game/devconsole/UIFontPreview.h"
#include "game/net/TrafficLog.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/devconsole/DevConsoleTestSupport.h"
#include "tests/support/Hex.h"
#include "tests/support/UiDriver.h"

using game::NetworkReproduction;
using game::Proto::CmdExecuteDebugCmdRspMsg;

namespace {

// A reply frame as recorded: length (body + 8), command, order, result, has-body flag, body;
// big-endian, as hexadecimal text.
std::string Frame(int32_t cmd, uint8_t order, int16_t result, bool hasBody, const std::string& body,
                  int lengthAdjust = 0) {
    std::string bytes;
    // The length covers what follows its own two bytes: 4 for the command, 1 for the order, 2 for
    // the result, 1 for the flag, then the body. An empty body gives 8, written as 0008, though
    // the whole frame is 10 bytes or 20 digits. lengthAdjust makes this field disagree with the
    // body and changes no other byte.
    const auto length = static_cast<uint16_t>(body.size() + 8 + lengthAdjust);
    bytes.push_back(static_cast<char>(length >> 8));
    bytes.push_back(static_cast<char>(length));
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(static_cast<uint32_t>(cmd) >> shift));
    bytes.push_back(static_cast<char>(order));
    bytes.push_back(static_cast<char>(static_cast<uint16_t>(result) >> 8));
    bytes.push_back(static_cast<char>(result));
    bytes.push_back(hasBody ? 1 : 0);
    bytes += body;
    std::string hex = testsupport::ToHex(bytes);
    std::erase(hex, ' ');
    return hex;
}

std::string AnswerBody(const std::string& message) {
    CmdExecuteDebugCmdRspMsg msg;
    msg.set_message(message);
    return msg.SerializeAsString();
}

class NetworkReproductionTest : public testing::Test {
protected:
    // enableLogInfo is static and a test here turns it on, so it goes back to the configured
    // value. This runs before the members are destroyed, while the host still exists.
    ~NetworkReproductionTest() override { game::TrafficLog::enableLogInfo = game::GameConfig::enableLogInfo; }
    NetworkReproduction& replay() { return NetworkReproduction::Instance(); }

    testsupport::HeadlessHost host;
    engine::LogCapture log;
};

TEST_F(NetworkReproductionTest, FramesReplayInOrderAsRepliesAndANewListStartsAgain) {
    game::TrafficLog::enableLogInfo = true;
    std::string lower = Frame(502, 7, 0, true, AnswerBody("second"));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    replay().SetPackets({Frame(502, 3, 0, true, AnswerBody("first")), lower, Frame(0, 0, 10, false, "")});

    auto first = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    ASSERT_EQ(first.resultCode, 0);
    ASSERT_TRUE(first.data);
    EXPECT_EQ(first.data->message(), "first");
    auto second = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    ASSERT_TRUE(second.data);
    EXPECT_EQ(second.data->message(), "second");
    auto third = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    EXPECT_EQ(third.resultCode, 10);
    EXPECT_FALSE(third.data);
    EXPECT_EQ(replay().index, 3);

    // The logged l is the body's size, not the frame's length field: the third frame carries 8 in
    // that field and is logged as l(0).
    const std::string body = AnswerBody("first");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "收到协议：c(502) o(3) r(0) l(" + std::to_string(body.size()) + ")"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "收到协议：c(0) o(0) r(10) l(0)"), 1);

    // The cursor stands at 3 here; unless SetPackets put it back to 0, a list of one frame would
    // have nothing left to give.
    replay().SetPackets({Frame(502, 1, 0, true, AnswerBody("again"))});
    auto again = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    ASSERT_TRUE(again.data);
    EXPECT_EQ(again.data->message(), "again");
}

TEST_F(NetworkReproductionTest, AMalformedOrTruncatedFrameIsAnUnreadableReplyAndTheNextOneStillReads) {
    const std::string good = Frame(502, 1, 0, true, AnswerBody("ok"));
    // A whole header is 20 digits. The 12-digit cut stops after 6 of its 10 bytes, and the text
    // ending in G has all 20 digits with only the last one wrong. In the first case the header is
    // right and the body fails: each 0xff byte says that more of the number follows, and none
    // does.
    const std::string cases[] = {
        Frame(502, 1, 0, true, "\xff\xff\xff"),           // a body that is not the message
        Frame(502, 1, 0, true, AnswerBody("ok"), 4),      // the length claims more than is there
        Frame(502, 1, 0, true, AnswerBody("ok"), -1),     // and less
        good.substr(0, good.size() - 2),                  // cut short
        good.substr(0, 12),                               // shorter than the header
        good.substr(0, 3),                                // an odd number of digits
        "0008000001F60100000"
        "G",                        // not a digit
        "",
        "00 08 00 00 01 F6 01 00 00 00",                  // spaces are not digits
        Frame(502, 1, 0, true, "", -1),                   // a length below the header's 8
    };
    for (const std::string& frame : cases) {
        log.Clear();
        // The good frame behind the bad one shows that a failed read still moves the cursor on by
        // one.
        replay().SetPackets({frame, good});
        auto bad = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
        EXPECT_EQ(bad.resultCode, game::RESULT_BODY_UNREADABLE) << frame;
        EXPECT_FALSE(bad.data) << frame;
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1) << frame;
        auto next = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
        EXPECT_EQ(next.resultCode, 0) << frame;
        ASSERT_TRUE(next.data) << frame;
        EXPECT_EQ(next.data->message(), "ok");
    }
}

TEST_F(NetworkReproductionTest, AskingPastTheLastFrameGivesNoReplyAndKeepsTheCursor) {
    // Nothing has been set in this test yet, so even the first request is past the end and the
    // cursor stays at 0.
    auto none = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    EXPECT_EQ(none.resultCode, game::RESULT_TIMEOUT);
    EXPECT_EQ(replay().index, 0);
    replay().SetPackets({Frame(502, 1, 0, false, "")});
    (void)replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    auto past = replay().GetReproducedPacket<CmdExecuteDebugCmdRspMsg>();
    EXPECT_EQ(past.resultCode, game::RESULT_TIMEOUT);
    EXPECT_EQ(replay().index, 1);
    // One error for the request on the empty list and one for the second request on the list of
    // one; the successful read between them adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no recorded frame"), 2);
}

// ---- the font preview ---------------------------------------------------------------------

class UIFontPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        auto root = game::UIManager::Instance().InitUIRoot();
        ASSERT_TRUE(host.RunUntil([&] { return root.IsCompleted(); }, 30));
        game::UIWindowRegistry::Instance().Register<game::UIFontPreview>();
    }
    testsupport::HeadlessHost host;
    testsupport::UiDriver ui{host};
};

TEST_F(UIFontPreviewTest, ATabShowsOnlyItsPanelAndTintsOnlyItselfAndBothButtonsClose) {
    auto& windows = game::UIManager::Instance();
    windows.OpenUI<game::UIFontPreview>();
    ASSERT_TRUE(host.RunUntil([&] { return windows.IsLoaded<game::UIFontPreview>(); }, 30));
    auto& view = *windows.GetUI<game::UIFontPreview>()->Ctrl();
    ASSERT_EQ(view.fontButtons.size(), 3u);
    ASSERT_EQ(view.infos.size(), 3u);
    EXPECT_TRUE(view.infos[0]->ActiveSelf());  // the template's look until the first choice

    // The second tab is chosen because the first panel is already on show: the press has to hide
    // one panel and show another.
    ASSERT_TRUE(ui.Press(view.fontButtons[1]->GetGameObject()));
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(view.infos[j]->ActiveSelf(), j == 1) << j;
        auto* image = view.fontButtons[j]->GetGameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color, j == 1 ? game::UIFontPreview::SELECTED_TINT : engine::Color::White()) << j;
    }

    ASSERT_TRUE(ui.Press(view.buttonBack->GetGameObject()));
    EXPECT_EQ(windows.GetUI<game::UIFontPreview>(), nullptr);
    windows.OpenUI<game::UIFontPreview>();
    ASSERT_TRUE(host.RunUntil([&] { return windows.IsLoaded<game::UIFontPreview>(); }, 30));
    // The control is fetched anew, as view belongs to the window that the back button closed.
    ASSERT_TRUE(ui.Press(windows.GetUI<game::UIFontPreview>()->Ctrl()->buttonClose->GetGameObject()));
    EXPECT_EQ(windows.GetUI<game::UIFontPreview>(), nullptr);
}

}  // namespace
