#pragma once
// The shop's window tests: the shop fixture with the window root built, the shop's windows
// registered, a driver for taps, and helpers that open a window and step until it loaded, find
// the cell a list draws for an item and tap what is drawn.

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/shop/ShopFeatures.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/shop/ShopTestSupport.h"
#include "tests/support/UiDriver.h"

namespace shoptest {

class ShopWindowTest : public ShopTest {
protected:
    ShopWindowTest() {
        // A fatal failure here keeps the test's body from running.
        [&] {
            auto init = Manager().InitUIRoot();
            ASSERT_TRUE(host.RunUntil([&] { return init.IsCompleted(); }, 60));
            init.Result();
        }();
        // The widgets the window templates name, as the start-up registers them.
        game::RegisterPlayerWidgetComponents();
    }

    static game::UIManager& Manager() { return game::UIManager::Instance(); }

    // The window opened and its view loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        game::UIWindowRegistry::Instance().Register<T>();
        T* window = Manager().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30)) return nullptr;
        return window;
    }
    template <class T>
    bool IsOpen() const {
        return Manager().GetUI<T>() != nullptr;
    }
    // The cell that shows item `index` of a list now, as drawn; null when the item is not in
    // view.
    template <class CellT, class List>
    static CellT* CellAt(List* list, int32_t index) {
        if (!list) return nullptr;
        for (auto* cell : list->VisibleCells())
            if (cell->Index == index && cell->IsVisible()) return static_cast<CellT*>(cell);
        return nullptr;
    }
    // A press where the element is drawn (UiDriver::Press), then two frames for what it
    // starts and the replies to what it sent (a held one waits for its release); false (and
    // the test fails) when it is missing, hidden, covered or does not react.
    [[nodiscard]] bool Press(const engine::Component* element) {
        const bool pressed = driver.Press(element);
        host.RunFrames(2);
        return testsupport::UntilReplied(host, server) && pressed;
    }
    // Types `text` into a text field as a player does: a tap to focus it, its text erased, the
    // text typed and confirmed.
    void TypeInto(engine::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(Press(field));
        for (size_t i = field->Text().size(); i > 0; --i) driver.Key(engine::KeyCode::Backspace);
        driver.Type(text);
        driver.Key(engine::KeyCode::Return);
    }
    // Taps tab `index` of a tab bar as drawn.
    void PressTab(game::StateButtonGroup* tabs, size_t index) {
        ASSERT_NE(tabs, nullptr);
        ASSERT_LT(index, tabs->stateButtons.size());
        ASSERT_TRUE(Press(tabs->stateButtons[index].Get()));
    }

    testsupport::UiDriver driver{host};
};

}  // namespace shoptest
