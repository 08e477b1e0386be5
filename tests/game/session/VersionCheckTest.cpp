/*
 * Follows the version check from the JSON text to its effects. Parsing, version numbers and
 * address rules are tested alone; the fixture then serves a file over local HTTP, runs
 * CheckVersion and reads the outcome from shared state: the account's server list, the cached
 * VersionData, the recorded SDK and window calls and the shown texts. GameConfig's switches are
 * static, so they are put back by a fixture destructor or by the test itself. The last tests cover
 * CommonLogic's loading pictures, line breaks and cost confirmation.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/session/CommonLogic.h"
#include "game/session/Version.h"
#include "game/session/VersionData.h"
#include "game/session/VersionFile.h"
#include "tests/game/session/SessionTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PortStandIns.h"

using game::ServerItemData;
using game::VersionFile;
using testing::ElementsAre;
using testing::HasSubstr;

namespace sessiontest {
namespace {

// Every field differs from its empty value, so one that Parse skipped could not pass unnoticed.
const char* const kGoodFile = R"({
  "numVer": 200, "strVers": "1.0.2", "downloadLink": "https://example.org/get", "downloadTip": "请更新",
  "servers": [{"id": 5, "name": "一服", "ip": "10.0.0.5", "port": 7001},
              {"id": 9, "name": "二服", "ip": "10.0.0.9", "port": 7002}],
  "maintainanceInfo": "维护中", "maintainance": true, "qualificationInfo": "甲\\n乙"
})";

TEST(VersionFileTest, ReadsEveryFieldByName) {
    std::optional<VersionFile> file = VersionFile::Parse(kGoodFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->numVer, 200);
    EXPECT_EQ(file->strVers, "1.0.2");
    EXPECT_EQ(file->downloadLink, "https://example.org/get");
    EXPECT_EQ(file->downloadTip, "请更新");
    EXPECT_THAT(file->servers, ElementsAre(ServerItemData(5, "一服", "10.0.0.5", 7001),
                                           ServerItemData(9, "二服", "10.0.0.9", 7002)));
    EXPECT_EQ(file->maintainanceInfo, "维护中");
    EXPECT_TRUE(file->maintainance);
    // The raw literal holds two backslashes before the n, and JSON reads them as one. The field
    // therefore keeps a backslash and an n; Parse makes no line break of them.
    EXPECT_EQ(file->qualificationInfo, "甲\\n乙");

    // Absent and null fields take their empty values.
    std::optional<VersionFile> empty = VersionFile::Parse(R"({"numVer": 3, "downloadTip": null})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->numVer, 3);
    EXPECT_TRUE(empty->servers.empty());
    EXPECT_FALSE(empty->maintainance);
    EXPECT_EQ(empty->downloadTip, "");
}

TEST(VersionFileTest, RefusesWhatIsNotAVersionFileAndDropsServersThatCannotBeReached) {
    // One wrong type refuses the whole file, even deep inside a server entry. The number cases are
    // narrow: "213" is a string, 1e3 is written as a real number although it equals 1000, and
    // 4294967296 is 2^32, too large for 32 bits.
    for (const char* bad : {"", "not json", "[1, 2]", "\"text\"", R"({"numVer": "213"})", R"({"numVer": 1e3})",
                            R"({"numVer": 4294967296})", R"({"servers": {"id": 1}})", R"({"servers": [7]})",
                            R"({"maintainance": 1})", R"({"servers": [{"id": 1, "ip": "h", "port": "80"}]})"}) {
        // Declared inside the loop, so a message from an earlier case cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(VersionFile::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Well-typed entries with unusable values are dropped singly and the file stays valid: an
    // empty ip, port 0, port 65536 and an id of 2^32. Port 65535, the highest there is, stays. An
    // id out of range costs only its server, whereas numVer out of range costs the file.
    std::optional<VersionFile> file = VersionFile::Parse(R"({"servers": [
        {"id": 1, "name": "a", "ip": "", "port": 1}, {"id": 2, "name": "b", "ip": "h", "port": 0},
        {"id": 3, "name": "c", "ip": "h", "port": 65536}, {"id": 4294967296, "name": "d", "ip": "h", "port": 1},
        {"id": 5, "name": "e", "ip": "h", "port": 65535}]})");
    ASSERT_TRUE(file);
    EXPECT_THAT(file->servers, ElementsAre(ServerItemData(5, "e", "h", 65535)));
}

TEST(VersionTest, TheVersionNumberFollowsTheEdition) {
    using game::GameEdition;
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Development), 213);
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Ahead), 4);
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Review), 2);
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Caskren), 3);
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Pernoll), 2);
    EXPECT_EQ(game::VersionNumberOf(GameEdition::Tollevan), 213);
    // 1.5 is exact in a float, so the expected text has no rounding digits.
    EXPECT_EQ(game::VersionData::RequestAddress("http://h/v.txt", 1.5f), "http://h/v.txt?t=1.5");
}

class VersionCheckTest : public SessionTest {
protected:
    VersionCheckTest() {
        sdk = RecordingSdk::Install();
        // With the splash done and the login window open and loaded, nothing holds back the SDK
        // login view, so RunCheck can finish.
        game::CommonLogic::Instance().doneSplashScreen = true;
        // Replaces the text SessionTest gave for 12, so that the failure message is recognisable
        // here.
        messages->texts[12] = "版本检查失败";
        sessionUi->loginOpen = true;
    }
    // The base destructor restores only checkVersion; these two are left to this one. savedLink
    // was read when the fixture was built, before the test body could change the link.
    ~VersionCheckTest() override {
        game::GameConfig::verlink = savedLink;
        game::GameConfig::qualificationSource = game::QualificationSource::Local;
    }
    // Also switches checking on, which SessionTest turned off, so it has to precede RunCheck. A
    // test may call it again to serve another answer.
    void UseVersionServer(int status, const std::string& body) {
        http.Serve("/version2.txt", status, body);
        game::GameConfig::checkVersion = true;
        game::GameConfig::verlink = http.Url("/version2.txt");
    }
    // Asserts inside, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop when the check never
    // ends.
    void RunCheck() {
        auto check = game::CommonLogic::Instance().CheckVersion();
        ASSERT_TRUE(host.RunUntilIo([&] { return check.IsCompleted(); }));
    }
    // The extra text lands inside the object, after the servers array. It must be empty or start
    // with a comma, or the JSON breaks.
    std::string File(int numVer, const std::string& extra = "") {
        return R"({"numVer": )" + std::to_string(numVer) +
               R"(, "servers": [{"id": 5, "name": "一服", "ip": "127.0.0.1", "port": 7001}])" + extra + "}";
    }

    testsupport::LocalHttpServer http;
    std::shared_ptr<RecordingSdk> sdk;
    std::string savedLink = game::GameConfig::verlink;
};

TEST_F(VersionCheckTest, WithCheckingOffTheBuiltInServersAreListedWithoutANetworkRequest) {
    // The file is served and the link points to it, so zero hits can only come from checking being
    // off.
    http.Serve("/version2.txt", 200, File(1));
    game::GameConfig::verlink = http.Url("/version2.txt");
    ASSERT_NO_FATAL_FAILURE(RunCheck());
    EXPECT_EQ(http.Hits("/version2.txt"), 0);
    const auto& servers = account().serverList;
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].id, 1);
    EXPECT_EQ(servers[0].name, "测试服");
    EXPECT_EQ(servers[1].id, 3);
    EXPECT_EQ(servers[1].name, "开发服");
    EXPECT_EQ(servers[1].port, 7766);
    EXPECT_EQ(sessionUi->Count("UpdateServerList"), 1);
    EXPECT_THAT(sdk->calls, ElementsAre("ShowLogin(false)"));
}

TEST_F(VersionCheckTest, TheFileGivesTheServersAndOnlyAStrictlyNewerMinimumStopsTheLogin) {
    struct Case {
        int numVer;
        bool blocked;
    };
    // The two sides of the limit: a minimum equal to this build's number passes, one higher
    // blocks.
    for (const Case c : {Case{game::Version::NUM_VER, false}, Case{game::Version::NUM_VER + 1, true}}) {
        SCOPED_TRACE(c.numVer);
        // Both cases share one fixture, so the first one's calls must not be counted in the
        // second.
        sdk->calls.clear();
        sessionUi->calls.clear();
        UseVersionServer(200, File(c.numVer));
        ASSERT_NO_FATAL_FAILURE(RunCheck());
        // The server list is taken over even when the version is refused; only the login view is
        // withheld.
        EXPECT_THAT(account().serverList, ElementsAre(ServerItemData(5, "一服", "127.0.0.1", 7001)));
        EXPECT_THAT(http.LastQuery("/version2.txt"), HasSubstr("t="));
        EXPECT_EQ(sessionUi->Count("OpenVersionUpdateWindow"), c.blocked ? 1 : 0);
        EXPECT_EQ(sdk->calls, c.blocked ? std::vector<std::string>{} : std::vector<std::string>{"ShowLogin(false)"});
    }
}

TEST_F(VersionCheckTest, AFailedDownloadShowsText12WhoseOKChecksAgain) {
    // Two ways to fail: an error status with a good body, and a good status with a body that does
    // not parse.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{{500, File(1)}, {200, "{broken"}}) {
        SCOPED_TRACE(status);
        messages->dialogs.clear();
        game::VersionData::Instance().data = VersionFile{};
        // Neither answer carries 77, so any overwriting of the cached file would show.
        game::VersionData::Instance().data->numVer = 77;
        UseVersionServer(status, body);
        // The hit counter runs on across both passes, so it is compared with its value at the
        // start of this one.
        const int hits = http.Hits("/version2.txt");
        ASSERT_NO_FATAL_FAILURE(RunCheck());
        EXPECT_EQ(game::VersionData::Instance().data->numVer, 77);  // the last good file stays
        EXPECT_TRUE(sdk->calls.empty());
        if (status == 500) {
            ASSERT_EQ(Shown("info"), std::vector<std::string>{"版本检查失败"});
            http.Serve("/version2.txt", 200, File(1));
            // The dialog's OK starts a check whose task the test does not hold, so the wait is for
            // its effect, the ShowLogin call. That makes two hits: the failed check and this one.
            messages->dialogs.back().ok();
            ASSERT_TRUE(host.RunUntilIo([&] { return !sdk->calls.empty(); }));
            EXPECT_EQ(http.Hits("/version2.txt"), hits + 2);
            EXPECT_EQ(game::VersionData::Instance().data->numVer, 1);
            // The next pass expects no SDK calls and would otherwise find this one.
            sdk->calls.clear();
        }
    }
}

// A build without plain http fetches no version file from an http address: the check fails
// as a failed download does, and nothing was asked of the server.
TEST_F(VersionCheckTest, ABuildWithoutPlainHttpRefusesAnHttpVersionServer) {
    UseVersionServer(200, File(1));
    game::GameConfig::allowPlainHttp = false;
    ASSERT_NO_FATAL_FAILURE(RunCheck());
    game::GameConfig::allowPlainHttp = true;
    // The server is up and would have answered 200, so no hits means the address was refused
    // before a request went out.
    EXPECT_EQ(http.Hits("/version2.txt"), 0);
    EXPECT_EQ(Shown("info"), std::vector<std::string>{"版本检查失败"});
    EXPECT_TRUE(sdk->calls.empty());
}

TEST(GameConfigTest, OnlyHttpsIsAWebAddressUnlessPlainHttpIsAllowed) {
    struct Case {
        const char* url;
        bool withHttp, withoutHttp;
    };
    // The scheme is compared without regard to case, and a scheme with no host after it is refused
    // under both settings. Only the plain http address changes with the switch.
    for (const Case c : {Case{"https://ver.example.org/version2.txt", true, true}, Case{"HTTPS://a/b", true, true},
                         Case{"http://127.0.0.1:7780/version2.txt", true, false}, Case{"ftp://a/b", false, false},
                         Case{"https://", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.url);
        game::GameConfig::allowPlainHttp = true;
        EXPECT_EQ(game::GameConfig::IsAllowedWebAddress(c.url), c.withHttp);
        game::GameConfig::allowPlainHttp = false;
        EXPECT_EQ(game::GameConfig::IsAllowedWebAddress(c.url), c.withoutHttp);
    }
    // The flag is static, and later tests use the local server over plain http.
    game::GameConfig::allowPlainHttp = true;
}

TEST_F(VersionCheckTest, ASlowServerStillDeliversWithinTheTimeOut) {
    UseVersionServer(200, File(1));
    // The server keeps its answer back until Release, so after 20 frames the check must be still
    // waiting, neither finished nor failed.
    http.Hold("/version2.txt");
    auto check = game::CommonLogic::Instance().CheckVersion();
    host.RunFrames(20);
    EXPECT_FALSE(check.IsCompleted());
    http.Release();
    ASSERT_TRUE(host.RunUntilIo([&] { return check.IsCompleted(); }));
    EXPECT_THAT(sdk->calls, ElementsAre("ShowLogin(false)"));
}

TEST_F(VersionCheckTest, TheRemoteHealthNoticeBreaksLinesAndAnEmptyOneKeepsThePrevious) {
    game::GameConfig::qualificationSource = game::QualificationSource::Remote;
    // Two steps lead to the line break: JSON turns the doubled backslash into one, then the
    // remaining backslash and n become a newline before the notice is saved and shown.
    UseVersionServer(200, File(1, R"(, "qualificationInfo": "健康游戏\\n快乐生活")"));
    ASSERT_NO_FATAL_FAILURE(RunCheck());
    EXPECT_EQ(prefs().GetString("Qualification"), "健康游戏\n快乐生活");
    EXPECT_EQ(sessionUi->qualification, "健康游戏\n快乐生活");

    UseVersionServer(200, File(1));
    // Cleared so that the empty value at the end proves the kept notice was not shown a second
    // time.
    sessionUi->qualification.clear();
    ASSERT_NO_FATAL_FAILURE(RunCheck());
    EXPECT_EQ(prefs().GetString("Qualification"), "健康游戏\n快乐生活");
    EXPECT_EQ(sessionUi->qualification, "");
}

TEST_F(VersionCheckTest, TheSdkLoginViewWaitsForTheLoginWindowAndTheSplashWhicheverIsLast) {
    for (bool splashFirst : {true, false}) {
        SCOPED_TRACE(splashFirst);
        sdk->calls.clear();
        game::CommonLogic::Instance().doneSplashScreen = false;
        sessionUi->loginLoaded = false;
        auto check = game::CommonLogic::Instance().CheckVersion();
        // Checking is off here, so no download is involved; these frames bring the check to its
        // waits with both conditions unmet.
        host.RunFrames(5);
        (splashFirst ? game::CommonLogic::Instance().doneSplashScreen : sessionUi->loginLoaded) = true;
        // One condition now holds, chosen by splashFirst, and five more frames must still bring no
        // login view.
        host.RunFrames(5);
        EXPECT_TRUE(sdk->calls.empty());
        game::CommonLogic::Instance().doneSplashScreen = true;
        sessionUi->loginLoaded = true;
        ASSERT_TRUE(host.RunUntil([&] { return check.IsCompleted(); }, 5));
        EXPECT_THAT(sdk->calls, ElementsAre("ShowLogin(false)"));
    }
}

TEST(CommonLogicTest, LoadingBackgroundsAndLineBreaks) {
    testsupport::HeadlessHost host;
    auto& common = game::CommonLogic::Instance();
    std::set<std::string> chosen;
    // The picture is drawn at random. If both are equally likely, the chance that 40 draws miss
    // one of them is 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        common.PreloadLoadingImage();
        chosen.insert(common.LoadingImagePath());
    }
    EXPECT_THAT(chosen, ElementsAre("Assets/Art/UI/Loading/Bg/001.jpg", "Assets/Art/UI/Loading/Bg/002.jpg"));
    // The first backslash and n become a newline. Of the doubled backslash, the first stays and
    // the second joins the n as another newline, so a backslash cannot escape a backslash. The one
    // at the end has nothing to join and stays.
    EXPECT_EQ(game::CommonLogic::UnescapeLineBreaks("a\\nb\\\\n\\"), "a\nb\\\n\\");
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

TEST(CommonLogicTest, CostConfirmFormatsItsTextAndPassesTheRestThrough) {
    testsupport::HeadlessHost host;
    auto messages = coretest::FakeMessageService::Install({{31, "花费{0}金币升级{1}？"}});
    std::vector<game::CostConfirm> shown;
    auto& common = game::CommonLogic::Instance();
    common.ShowCostConfirm(31, {game::CostInfo::ValueOf(1, 4, 500)}, nullptr, {"500"});  // no dialog: logged
    testsupport::StandIn<game::CostConfirmPort>().showCostConfirm = [&](game::CostConfirm c) {
        shown.push_back(std::move(c));
    };
    int oks = 0, cancels = 0;
    // This overload takes the text itself, a title and a cancel function; the next call takes a
    // text id and has neither title nor cancel.
    common.ShowCostConfirm(
        "用{0}换{1}", "兑换", {game::CostInfo::ValueOf(2, 10, 3)}, [&] { ++oks; }, [&] { ++cancels; },
        {"卷轴"});
    common.ShowCostConfirm(31, {game::CostInfo::ValueOf(1, 4, 500)}, [&] { ++oks; }, {"500", "英雄"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "用卷轴换{1}");  // a missing argument leaves its placeholder
    EXPECT_EQ(shown[0].title, "兑换");
    EXPECT_EQ(shown[0].costList.at(0).costParam, 10);
    shown[0].okFunc();
    shown[0].cancelFunc();
    EXPECT_EQ(shown[1].text, "花费500金币升级英雄？");
    EXPECT_EQ(shown[1].title, "");
    // An empty std::function tests as false, so the dialog can tell that no cancel action was
    // given.
    EXPECT_FALSE(shown[1].cancelFunc);
    // Only the first dialog's functions were called; the second one's OK would have made this 2.
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace sessiontest
