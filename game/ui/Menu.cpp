/*
 * Keeps its own copy of the entries so that a clicked index can be turned into a menuId. A click
 * travels from the list to OnCellClick, which moves the selection, fires onMenuClick and hides the
 * menu last; cells pick their highlight by comparing their index with the context's SelectedIndex.
 */
#include "game/ui/Menu.h"

#include "engine/core/Log.h"

namespace game {

void MenuCell::UpdateContent(const MenuItemData& item) {
    if (engine::Label* l = textName.Get()) l->SetText(item.text);
    if (CompositeStateHolder* s = selectState.Get()) s->SetCurrentState(Context && Context->SelectedIndex == Index ? 1 : 0);
}

void Menu::OpenMenu(int32_t defaultMenuId, const std::vector<MenuItemData>& menuItemDatas) {
    menuItemDataList = menuItemDatas;
    MenuScrollView* list = menuList.Get();
    if (list) list->UpdateData(menuItemDataList);
    int32_t selected = -1;
    // There is no early exit, so ids 5, 7, 5 with a default of 5 select index 2.
    for (size_t i = 0; i < menuItemDataList.size(); ++i)
        if (menuItemDataList[i].menuId == defaultMenuId) selected = static_cast<int32_t>(i);
    if (list) list->UpdateSelection(selected);
    GetGameObject().SetActive(true);
    // The flag stops a second opening from adding the callback again, and stays false while there
    // is no list.
    if (!listenerAdded && list) {
        listenerAdded = true;
        list->OnCellClicked([ref = engine::Ref<Menu>(this)](int32_t index) {
            if (ref) ref->OnCellClick(index);
        });
    }
}

void Menu::OpenMenu(const std::vector<MenuItemData>& menuItemDatas) {
    menuItemDataList = menuItemDatas;
    if (MenuScrollView* list = menuList.Get()) list->UpdateData(menuItemDataList);
    GetGameObject().SetActive(true);
}

void Menu::OnCellClick(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(menuItemDataList.size())) {
        engine::LogWarning("menu: no entry {}", index);
        return;
    }
    if (MenuScrollView* list = menuList.Get()) list->UpdateSelection(index);
    onMenuClick.Fire(menuItemDataList[static_cast<size_t>(index)].menuId);
    HideMenu();
}

}  // namespace game
