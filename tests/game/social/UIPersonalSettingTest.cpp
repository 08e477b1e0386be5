// The avatar chooser: its order, previewing, locked heads and saving.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/HeroStorePort.h"
#include "game/player/Player.h"
#include "game/social/PlayerLogic.h"
#include "game/social/UIPersonalSetting.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Owns the heroes of the listed ids.
class OwnedHeroes : public HeroStorePort {
public:
    // Tests fill this list directly; an id in it is answered with constellation 0 and any other
    // with no value, which is how the port says that a hero is not owned.
    std::vector<int32_t> owned;
    int32_t HeroExp() override { return 0; }
    std::optional<int32_t> OwnedHeroConstellation(int32_t heroId) override {
        return std::find(owned.begin(), owned.end(), heroId) != owned.end() ? std::optional<int32_t>(0) : std::nullopt;
    }
    std::optional<int32_t> EquipFormType(int64_t) override { return std::nullopt; }
};

class UIPersonalSettingTest : public SocialWindowTest {
protected:
    // Registers the fake store before a test body builds a list, so 1003 and 1005 count as owned
    // in all the tests below and other heroes do not.
    UIPersonalSettingTest() {
        heroes = std::make_shared<OwnedHeroes>();
        heroes->owned = {1003, 1005};
        HeroStorePort::Register(heroes);
    }
    // Gives the avatars of the first n entries, or fewer if the list is shorter, so a short list
    // fails the comparison instead of being read past its end.
    static std::vector<int32_t> Ids(const std::vector<AvatarItemData>& list, size_t n) {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < n && i < list.size(); ++i) ids.push_back(list[i].avatar);
        return ids;
    }
    // Taps the drawn head of entry `index` of the window's list.
    [[nodiscard]] bool PressHead(UIPersonalSetting* window, std::vector<AvatarItemData>::const_iterator entry) {
        // Cells carry the position of their entry, so the iterator is turned into that position.
        // It must come from the window's present list: a tap on a usable head reorders the list,
        // so an entry has to be looked up anew after it. A head that is not drawn cannot be
        // pressed and is reported as a failure.
        const auto index = static_cast<int32_t>(entry - window->avatarList.cbegin());
        for (auto* cell : window->Ctrl()->avatarList->VisibleCells())
            if (cell->Index == index) return Press(cell);
        ADD_FAILURE() << "no head drawn for entry " << index;
        return false;
    }
    std::shared_ptr<OwnedHeroes> heroes;
};

TEST_F(UIPersonalSettingTest, PreviewedFirstThenUsableThenLockedById) {
    auto list = UIPersonalSetting::BuildAvatarList(1005);
    // With 1005 previewed it leads the list and is not repeated among the usable heads 1000 and
    // 1003, which follow by id. 1001 is the first locked one, although its id is lower than 1003.
    EXPECT_THAT(Ids(list, 4), ElementsAre(1005, 1000, 1003, 1001));  // 1000 is usable unowned
    EXPECT_TRUE(list[1].activated);
    EXPECT_FALSE(list[3].activated);
    for (const auto& item : list) {
        // The row is asserted first because the next check reads through the pointer.
        ASSERT_NE(PropHero::Get(item.avatar), nullptr);
        EXPECT_TRUE(PropHero::Get(item.avatar)->deployed);
        EXPECT_FALSE(item.trial);
    }
}

TEST_F(UIPersonalSettingTest, TappingPreviewsAndOkSavesAnOwnedHero) {
    ASSERT_NO_FATAL_FAILURE(LoadMe(7, "me", 1003));
    auto* window = OpenLoaded<UIPersonalSetting>();
    ASSERT_NE(window, nullptr);
    host.RunFrames(2);
    // The list opens with the player's present avatar as the preview.
    EXPECT_EQ(window->avatarList.front().avatar, 1003);
    // A locked head changes nothing.
    const auto locked = std::find_if(window->avatarList.begin(), window->avatarList.end(), [](auto& i) { return !i.activated; });
    ASSERT_TRUE(PressHead(window, locked));
    // The tap itself succeeds, yet the avatar being tried stays as it was, so a locked hero can
    // never reach the save through the preview.
    EXPECT_EQ(PlayerLogic::Instance().tryingAvatar, 1003);
    // An owned one moves to the front; the former preview falls back among the usable.
    const auto owned = std::find_if(window->avatarList.begin(), window->avatarList.end(), [](auto& i) { return i.avatar == 1005; });
    ASSERT_TRUE(PressHead(window, owned));
    // 1003 loses the front place and sorts in behind 1000 by id.
    EXPECT_THAT(Ids(window->avatarList, 3), ElementsAre(1005, 1000, 1003));

    // The reply is held back so that the save is still under way at the second tap. Answered at
    // once, it could close the window before that tap and the guard against a double save would go
    // untested.
    server.Expect(CmdCode::ChangeAvatar).Hold().Reply(0, Proto::CmdChangeAvatarRspMsg());
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::ChangeAvatar, 1));
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));  // a second tap while the save is out
    server.ReleaseHeld();
    // The window closes once the reply is in; by then the player's own avatar has changed, and the
    // request count shows that the second tap sent nothing.
    ASSERT_TRUE(host.RunUntilIo([] { return Manager().GetUI<UIPersonalSetting>() == nullptr; }));
    EXPECT_EQ(Player::Me()->avatar, 1005);
    EXPECT_EQ(server.Count(CmdCode::ChangeAvatar), 1);
    EXPECT_EQ(Sent<Proto::CmdChangeAvatarReqMsg>(CmdCode::ChangeAvatar).back().avatar(), 1005);
}

TEST_F(UIPersonalSettingTest, TheFreeAvatarPreviewsButIsNotSavedAndCloseKeepsTheAvatar) {
    ASSERT_NO_FATAL_FAILURE(LoadMe(7, "me", 1003));
    auto* window = OpenLoaded<UIPersonalSetting>();
    ASSERT_NE(window, nullptr);
    const auto free = std::find_if(window->avatarList.begin(), window->avatarList.end(), [](auto& i) { return i.avatar == 1000; });
    ASSERT_TRUE(PressHead(window, free));
    EXPECT_EQ(PlayerLogic::Instance().tryingAvatar, 1000);
    // 1000 is usable but not in the owned list, so OK sends no request, and the window stays open
    // for the close button pressed next.
    ASSERT_TRUE(Press(window->Ctrl()->buttonOK));
    EXPECT_EQ(server.Count(CmdCode::ChangeAvatar), 0);
    ASSERT_TRUE(Press(window->Ctrl()->buttonClose));
    EXPECT_EQ(Manager().GetUI<UIPersonalSetting>(), nullptr);
    // Previewing touches tryingAvatar alone; the avatar loaded with the player is still there
    // after closing.
    EXPECT_EQ(Player::Me()->avatar, 1003);
}

}  // namespace
