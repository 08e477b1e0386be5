#pragma once
// The drop-down menu: a pop-up single-column list that reports the id of the entry picked and
// hides itself.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEvent.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/ScrollView.h"

namespace game {

struct MenuItemData {
    MenuItemData() = default;
    MenuItemData(std::string text, int32_t menuId) : text(std::move(text)), menuId(menuId) {}
    std::string text;
    int32_t menuId = 0;
};

class MenuCell : public ScrollViewCell<MenuItemData> {
public:
    engine::Ref<engine::Label> textName;
    engine::Ref<CompositeStateHolder> selectState;

    void UpdateContent(const MenuItemData& item) override;
    void RemapReferences(const engine::CloneContext& context) override {
        ScrollViewCell<MenuItemData>::RemapReferences(context);
        textName = context.Remap(textName);
        selectState = context.Remap(selectState);
    }
};

class MenuScrollView : public ScrollView<MenuItemData> {};

using MenuSelectedEvent = engine::UIEvent<int32_t>;

class Menu : public engine::Component {
public:
    engine::Ref<MenuScrollView> menuList;
    MenuSelectedEvent onMenuClick;
    bool listenerAdded = false;
    std::vector<MenuItemData> menuItemDataList;

    Menu() = default;
    Menu(const Menu& other) : engine::Component(other), menuList(other.menuList) {}

    // Shows the entries with the last one of `defaultMenuId` selected (none when no entry has it).
    void OpenMenu(int32_t defaultMenuId, const std::vector<MenuItemData>& menuItemDatas);
    // Shows the entries; selects nothing and sets no click callback.
    void OpenMenu(const std::vector<MenuItemData>& menuItemDatas);
    void HideMenu() { GetGameObject().SetActive(false); }
    bool IsOpen() const { return GetGameObject().ActiveSelf(); }
    void OnCellClick(int32_t index);

    void RemapReferences(const engine::CloneContext& context) override { menuList = context.Remap(menuList); }
};

}  // namespace game
