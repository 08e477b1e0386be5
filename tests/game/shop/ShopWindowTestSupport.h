#pragma once
// The shop's window tests: the shop fixture with the window root built, the shop's windows
// registered, a driver for taps, and helpers that open a window and step until it loaded.

#include <memory>
#include <string>

#include "game/shop/ShopFeatures.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/shop/ShopTestSupport.h"
#include "tests/support/UiDriver.h"

namespace shoptest {

class ShopWindowTest : public ShopTest {
protected:
    ShopWindowTest() {
        auto init = Manager().InitUIRoot();
        EXPECT_TRUE(host.RunUntil([&] { return init.IsCompleted(); }, 60));
        init.Result();
    }

    static game::UIManager& Manager() { return game::UIManager::Instance(); }

    template <class T>
    T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        game::UIWindowRegistry::Instance().Register<T>();
        T* window = Manager().OpenUI<T>(std::move(param));
        EXPECT_TRUE(host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30)) << game::UIManager::NameOf<T>();
        return window;
    }
    template <class T>
    bool IsOpen() const {
        return Manager().GetUI<T>() != nullptr;
    }
    // A built view's state holders have no states: give one `count` of them, so that the
    // index a window sets is kept.
    static void GiveStates(game::CompositeStateHolder* holder, int count) {
        ASSERT_NE(holder, nullptr);
        holder->states = std::make_shared<std::vector<game::CompositeState>>(static_cast<size_t>(count));
    }

    testsupport::UiDriver driver{host};
};

}  // namespace shoptest
