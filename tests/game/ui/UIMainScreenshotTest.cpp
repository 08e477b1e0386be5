#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/config/PropPlayerLevel.h"
#include "game/ui/UIMain.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/SdlScreen.h"

using testsupport::Near;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

// The main screen through the SDL backend with no display, its labels probed where the view
// puts them.
class UIMainScreenshotTest : public uitest::UiTest {
protected:
    void SetUp() override {
        std::string error;
        screen = testsupport::SdlScreen::Attach(host, 414, 736, &error);
        ASSERT_TRUE(screen) << error;
        auto& camera = host.Scene().CreateObject("MainCamera").AddComponent<engine::Camera>();
        camera.backgroundColor = engine::Color::Black();
        camera.MakeMain();
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(game::PropPlayerLevel::Load()));
    }
    void TearDown() override { screen.reset(); }
    std::string Shot() {
        const std::string path = screen->Shot("main");
        EXPECT_FALSE(path.empty());
        return path;
    }
    // Pixels inside the element's screen rectangle that pass `test`.
    template <class Test>
    static int Count(const Picture& p, const engine::Component& element, Test test) {
        const engine::Rect r = engine::RectOf(element)->WorldRect();
        int n = 0;
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x)
                n += test(p.AtScreen(static_cast<float>(x), static_cast<float>(y)));
        return n;
    }
    static bool Bright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

    std::unique_ptr<testsupport::SdlScreen> screen;
};

TEST_F(UIMainScreenshotTest, TheMainScreenDrawsItsLabelsWhereItsViewPutsThem) {
    ASSERT_TRUE(LoadPlayer("勇者小明", 5, 150));
    game::MainLogic::Instance().mainState = game::MainLogic::STATE_HOME;
    auto* main = OpenLoaded<game::UIMain>();
    ASSERT_NE(main, nullptr);
    host.Step();
    Picture p(Shot());
    ASSERT_TRUE(p.Ok());
    const auto& view = *main->Ctrl();
    ASSERT_EQ(view.textExp->Text(), "150/500");

    // Each label has white text in its rectangle, and only a part of it is text.
    for (const engine::Label* label : {view.textName, view.textLevel}) {
        const int bright = Count(p, *label, Bright);
        const int all = Count(p, *label, [](Rgb) { return true; });
        EXPECT_GT(bright, 8) << label->Text();
        EXPECT_LT(bright, all / 2) << label->Text();
    }
    // A label with nothing to show draws nothing: the challenge stage is not known here.
    EXPECT_EQ(Count(p, *view.textChallengeStageName, Bright), 0);

    // The tab bar at the bottom: the selected home tab in the button colour, the others plain.
    const engine::Rect home = engine::RectOf(*view.buttonHome)->WorldRect();
    const engine::Rect hero = engine::RectOf(*view.buttonHero)->WorldRect();
    EXPECT_TRUE(Near(p.AtScreen(home.x + 3, home.y + 3), {54, 108, 180}));
    EXPECT_TRUE(Near(p.AtScreen(hero.x + 3, hero.y + 3), {74, 89, 114}));
    // The experience bar filled to 150 of 500: green at its start, dark at its end.
    const engine::Rect bar = engine::RectOf(*view.imageExpBar)->WorldRect();
    EXPECT_TRUE(Near(p.AtScreen(bar.x + bar.width * 0.1f, bar.y + 2), {46, 154, 82}));
    EXPECT_FALSE(Near(p.AtScreen(bar.x + bar.width * 0.9f, bar.y + 2), {46, 154, 82}));
    // The home layer's backdrop covers the screen beside the panels.
    EXPECT_TRUE(Near(p.AtScreen(4, static_cast<float>(p.Height()) / 2), {30, 38, 52}));
}

}  // namespace
