// The temple's icons: which tab of the enhancement window each opens, and when none does.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UITemple.h"
#include "game/ui/UIManager.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::Inventory;

namespace {

class TempleTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(InitUI());
        messages->texts[2225] = "暂无装备";
        messages->texts[2226] = "该功能暂未开放";
    }
    // The temple's icon of `func`, pressed where it is drawn.
    // False (and the test fails) when there is no such icon or it cannot be pressed.
    [[nodiscard]] bool PressIcon(const std::string& func) {
        auto* temple = UIManager::Instance().IsLoaded<UITemple>() ? UIManager::Instance().GetUI<UITemple>() : OpenLoaded<UITemple>();
        if (!temple) {
            ADD_FAILURE() << "the temple did not open";
            return false;
        }
        for (TempleIcon* icon : temple->Ctrl()->GetGameObject().GetComponentsInChildren<TempleIcon>())
            if (icon->func == func) return Press(icon->buttonTemple);
        ADD_FAILURE() << "no icon " << func;
        return false;
    }
    std::vector<std::string> Floats() const {
        std::vector<std::string> out;
        for (const auto& d : messages->dialogs)
            if (d.kind == "message") out.push_back(d.text);
        return out;
    }
};

TEST_F(TempleTest, WithoutANonMaterialPieceEveryIconSaysSo) {
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(1, 5901)})));
    ASSERT_TRUE(PressIcon("Level"));
    ASSERT_TRUE(PressIcon("Gamble"));
    EXPECT_EQ(Floats(), (std::vector<std::string>{"暂无装备", "暂无装备"}));
    EXPECT_FALSE(IsOpen<UIEquipEnhance>());
}

TEST_F(TempleTest, IconsOpenTheirTabWithNoPieceHandedOver) {
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(1, 5101)})));
    ASSERT_TRUE(PressIcon("Gamble"));
    // The function is compared exactly, case and all: the drawn "Level" icon with its function
    // written "level" opens nothing.
    for (TempleIcon* icon : UIManager::Instance().GetUI<UITemple>()->Ctrl()->GetGameObject().GetComponentsInChildren<TempleIcon>())
        if (icon->func == "Level") icon->func = "level";
    ASSERT_TRUE(PressIcon("level"));
    EXPECT_EQ(Floats(), (std::vector<std::string>{"该功能暂未开放"}));
    EXPECT_FALSE(IsOpen<UIEquipEnhance>());
    EquipLogic::Instance().enhanceEquipUid = 77;
    ASSERT_TRUE(PressIcon("Identify"));
    EXPECT_EQ(EquipLogic::Instance().enhanceInitTab, 3);
    auto* window = WaitLoaded<UIEquipEnhance>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, 1);  // 0 handed over: the first piece
}

}  // namespace
