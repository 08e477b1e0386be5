// The temple's icons: which tab of the enhancement window each opens, and when none does.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/UIEquipEnhance.h"
#include "game/hero/UITemple.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::Inventory;

namespace {

class TempleTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        InitUI();
        messages->texts[2225] = "暂无装备";
        messages->texts[2226] = "该功能暂未开放";
    }
    TempleIcon& Icon(const std::string& func) {
        auto& object = engine::Scene::Current().CreateObject("icon" + func);
        auto& icon = object.AddComponent<TempleIcon>();
        icon.func = func;
        return icon;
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
    Icon("Level").OnClick();
    Icon("Gamble").OnClick();
    EXPECT_EQ(Floats(), (std::vector<std::string>{"暂无装备", "暂无装备"}));
    EXPECT_FALSE(IsOpen<UIEquipEnhance>());
}

TEST_F(TempleTest, IconsOpenTheirTabWithNoPieceHandedOver) {
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(1, 5101)})));
    Icon("Gamble").OnClick();
    Icon("level").OnClick();  // exact, case-sensitive
    EXPECT_EQ(Floats(), (std::vector<std::string>{"该功能暂未开放"}));
    EXPECT_FALSE(IsOpen<UIEquipEnhance>());
    EquipLogic::Instance().enhanceEquipUid = 77;
    Icon("Identify").OnClick();
    EXPECT_EQ(EquipLogic::Instance().enhanceInitTab, 3);
    auto* window = WaitLoaded<UIEquipEnhance>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(EquipLogic::Instance().enhanceEquipUid, 1);  // 0 handed over: the first piece
}

}  // namespace
