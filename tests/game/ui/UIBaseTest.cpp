#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/config/ConstGuide.h"
#include "game/ui/GOContainer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"

using testing::ElementsAre;

namespace {

std::vector<std::string> lifecycle;

struct LifeCtrl : uitest::PlainCtrl {
    engine::Label* textTitle = nullptr;
    engine::GameObject* panel = nullptr;
    void Bind(game::ViewBinder& b) override {
        PlainCtrl::Bind(b);
        b(textTitle, "textTitle");
        b(panel, "panel");
    }
};

class LifeParam : public game::UIOpenUIParamBase {
public:
    explicit LifeParam(std::string title) : title(std::move(title)) {}
    std::string title;
};

// Records its hooks; its after-load code fills the title, binds the close button, and throws
// when asked to, after it has done so.
class UILife : public game::UIBase<LifeCtrl> {
public:
    explicit UILife(std::shared_ptr<game::UIOpenUIParamBase> p) : UIBase("UILife", std::move(p)) {}
    static inline bool throwAfterLoad = false;
    static inline int adapted = 0;

protected:
    void OnLoadSuccess() override {
        UIBase::OnLoadSuccess();
        lifecycle.push_back("load success");
        ctrl->buttonClose->onClick.Add([this] { Close(); });
        auto* param = Param<LifeParam>();
        ctrl->textTitle->SetText(param ? param->title : "none");
        if (throwAfterLoad) throw std::runtime_error("after-load failure");
    }
    void OnClose() override { lifecycle.push_back("close"); }
    void UIAdapt(game::ScreenSize) override { ++adapted; }
};

class UIBaseTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        lifecycle.clear();
        UILife::throwAfterLoad = false;
        UILife::adapted = 0;
    }
};

TEST_F(UIBaseTest, AWindowLoadsItsDeclaredViewRunsItsAfterLoadCodeReportsAndClosesForGood) {
    auto* window = Manager().OpenUI<UILife>(std::make_shared<LifeParam>("first"));
    EXPECT_FALSE(window->Closed());  // the load has started
    EXPECT_EQ(window->PanelRoot(), nullptr);
    EXPECT_EQ(window->CtrlBase(), nullptr);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UILife>(); }, 10));
    EXPECT_THAT(lifecycle, ElementsAre("load success"));

    // The view built from the declaration: the view component on the root, every element
    // under the content object, the root under the manager without "(Clone)".
    auto* ctrl = window->Ctrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(window->PanelRoot()->Name(), "UILife");
    EXPECT_EQ(window->PanelRoot()->Parent(), &Manager().GetGameObject());
    EXPECT_EQ(ctrl->content->GetGameObject().Name(), "content");
    EXPECT_EQ(ctrl->textTitle->GetGameObject().Parent(), &ctrl->content->GetGameObject());
    EXPECT_EQ(ctrl->panel->Name(), "panel");
    EXPECT_EQ(ctrl->textTitle->Text(), "first");
    EXPECT_EQ(ctrl->ctrlCanvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(ctrl->ctrlCanvas->worldCamera.Get(), Manager().GetUICamera());

    // The tutorial hears of the open one frame after the load.
    EXPECT_TRUE(guideReports.empty());
    host.Step();
    EXPECT_THAT(guideReports, ElementsAre(std::pair{game::ConstGuide::NEXT_STEP_UI_OPEN, std::string("UILife")}));

    // Its handlers live with its view: a screen change reaches it while it is open.
    host.Screen().SetSize(1080, 2400);
    host.Step();
    EXPECT_EQ(UILife::adapted, 1);

    auto held = window->shared_from_this();  // the manager lets go of a closed window
    ASSERT_TRUE(testsupport::UiDriver(host).Press(ctrl->buttonClose->GetGameObject()));
    EXPECT_THAT(lifecycle, ElementsAre("load success", "close"));
    EXPECT_EQ(guideReports.back(), (std::pair{game::ConstGuide::NEXT_STEP_UI_CLOSE, std::string("UILife")}));
    EXPECT_EQ(Manager().GetUI<UILife>(), nullptr);
    EXPECT_FALSE(Manager().IsLoaded<UILife>());
    host.Step();
    EXPECT_EQ(Manager().GetGameObject().FindChild("UILife"), nullptr);
    host.Screen().SetSize(1242, 2208);
    host.Step();
    EXPECT_EQ(UILife::adapted, 1);  // its subscription went with its view

    // Closing again does nothing; the next open is a new window with a new view.
    held->Close();
    EXPECT_EQ(lifecycle.size(), 2u);
    auto* again = OpenLoaded<UILife>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Ctrl(), nullptr);
    EXPECT_EQ(again->Ctrl()->textTitle->Text(), "none");  // opened without a parameter
    EXPECT_THAT(lifecycle, ElementsAre("load success", "close", "load success"));
}

TEST_F(UIBaseTest, AFailureInAfterLoadCodeIsLoggedAndTheWindowStillLoadsReportsAndCloses) {
    engine::LogCapture log;
    UILife::throwAfterLoad = true;
    auto* window = OpenLoaded<UILife>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "after-load failure"), 1);
    host.Step();
    EXPECT_THAT(guideReports, ElementsAre(std::pair{game::ConstGuide::NEXT_STEP_UI_OPEN, std::string("UILife")}));

    // What ran before the failure works: the close button closes it.
    ASSERT_TRUE(testsupport::UiDriver(host).Press(window->Ctrl()->buttonClose->GetGameObject()));
    EXPECT_EQ(Manager().GetUI<UILife>(), nullptr);
    EXPECT_EQ(guideReports.back().first, game::ConstGuide::NEXT_STEP_UI_CLOSE);
}

// A window closed in the frame its view loaded reports its close and never an open, so the
// tutorial is not moved on for a window that is gone.
TEST_F(UIBaseTest, AWindowClosedInItsFirstFrameReportsNoOpen) {
    ASSERT_NE(OpenLoaded<UILife>(), nullptr);
    EXPECT_TRUE(guideReports.empty());  // the open report waits for the next frame
    EXPECT_TRUE(Manager().CloseUI<UILife>());
    host.RunFrames(3);
    EXPECT_THAT(guideReports, ElementsAre(std::pair{game::ConstGuide::NEXT_STEP_UI_CLOSE, std::string("UILife")}));

    // Opened again, the new window reports its own open.
    ASSERT_NE(OpenLoaded<UILife>(), nullptr);
    host.Step();
    EXPECT_EQ(guideReports.back(), (std::pair{game::ConstGuide::NEXT_STEP_UI_OPEN, std::string("UILife")}));
}

TEST_F(UIBaseTest, TheTutorialRectanglesOfAPlainWindowAreEmpty) {
    auto* window = OpenLoaded<UILife>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMaskRect("Anything"), game::UIRect{});
    EXPECT_EQ(window->GetCircleRect("Anything"), game::UIRect{});
}

class GOContainerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        auto& object = testsupport::UiDriver(host).Canvas();
        container = &object.AddComponent<game::GOContainer>();
        host.MemoryAssets().Add("Assets/Prefabs/Test/A.prefab", R"({"name": "A"})");
        host.MemoryAssets().Add("Assets/Prefabs/Test/B.prefab", R"({"name": "B"})");
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (auto* child : container->GetGameObject().Children()) names.push_back(child->Name());
        return names;
    }
    game::GOContainer* container = nullptr;
};

TEST_F(GOContainerTest, OfOverlappingLoadsTheLatestWinsAndTheSameAddressLoadsOnce) {
    container->LoadInstance("Assets/Prefabs/Test/A.prefab").Forget();
    container->LoadInstance("Assets/Prefabs/Test/B.prefab").Forget();
    host.RunFrames(5);
    EXPECT_THAT(Shown(), ElementsAre("B(Clone)"));
    EXPECT_EQ(container->loadedPath, "Assets/Prefabs/Test/B.prefab");
    EXPECT_FALSE(container->IsLoading());

    host.MemoryAssets().Add("Assets/Prefabs/Test/C.prefab", R"({"name": "C"})");
    auto first = container->LoadInstance("Assets/Prefabs/Test/C.prefab");
    auto second = container->LoadInstance("Assets/Prefabs/Test/C.prefab");
    EXPECT_TRUE(second.IsCompleted());  // no second load
    EXPECT_TRUE(container->IsLoading());
    host.RunFrames(5);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_THAT(Shown(), ElementsAre("C(Clone)"));

    // The address already shown is not loaded or shown again.
    engine::GameObject* shown = container->containedObject.Get();
    auto same = container->LoadInstance("Assets/Prefabs/Test/C.prefab");
    EXPECT_TRUE(same.IsCompleted());
    host.Step();
    EXPECT_EQ(container->containedObject.Get(), shown);
    EXPECT_THAT(Shown(), ElementsAre("C(Clone)"));
}

TEST_F(GOContainerTest, AFailedLoadCanBeAskedForAgain) {
    host.Assets().SetPlaceholdersEnabled(false);
    engine::LogCapture log;
    auto failed = container->LoadInstance("Assets/Prefabs/Test/Later.prefab");
    host.RunFrames(3);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(container->IsLoading());

    host.MemoryAssets().Add("Assets/Prefabs/Test/Later.prefab", R"({"name": "Later"})");
    container->LoadInstance("Assets/Prefabs/Test/Later.prefab").Forget();
    host.RunFrames(3);
    EXPECT_THAT(Shown(), ElementsAre("Later(Clone)"));
}

}  // namespace
