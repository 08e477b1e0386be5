#pragma once
// The roster screen: every owned hero or those of one element, in the default hero order,
// with the owned and existing counts, a fold-out element filter strip and the team button.
// Choosing a hero selects it and opens the hero window.

#include <array>
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/HeroCard.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIHeroListCtrl : public UICtrlBase {
public:
    HeroGridView* heroList = nullptr;
    ElementFilterScrollView* elementFilterList = nullptr;
    engine::RectTransform* side = nullptr;
    engine::Button* buttonFold = nullptr;
    engine::Button* buttonExpand = nullptr;
    engine::Button* buttonTeam = nullptr;
    engine::Label* textHeroCount = nullptr;
    engine::Label* textElement = nullptr;
    // 0 unfolded, 1 folded.
    CompositeStateHolder* sideState = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIHeroList : public UIBase<UIHeroListCtrl> {
public:
    static constexpr std::array<int32_t, 6> elements = {0, 4, 5, 1, 2, 3};
    static constexpr float sideExpandX = 441;
    static constexpr float sideFoldX = 560;
    static constexpr float expandTime = 0.5f;

    explicit UIHeroList(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIHeroList", std::move(param)) {}

    bool moving = false;
    int32_t selectedElement = 0;

    void UpdateHeroList();
    void OnSelementSelectChanged(int32_t index);
    void OnHeroCellClicked(int32_t index);
    void OnExpandClick();
    void OnFoldClick();
    // The shown cell of a hero, or null.
    HeroCell* FindCell(int32_t heroId) const;
    // The tutorial's rectangles of the cell of a hero: the mask moves that hero to the front
    // of the list and keeps the list from scrolling from then on. Without a cell of that hero
    // they are the list's own rectangle.
    UIRect GetHeroMaskRect(int32_t heroId);
    UIRect GetHeroCircleRect(int32_t heroId);
    bool scrollLocked = false;

protected:
    void OnLoadSuccess() override;

private:
    void MoveSide(float x, EFCellState end, int32_t endSideState);
    void ShowElementName();
};

}  // namespace game
