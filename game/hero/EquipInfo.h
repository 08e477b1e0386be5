#pragma once
// The information panel of one piece: its cell, name, slot and quality, main attribute,
// sub-stats, and the bound form with its bonus for the hero being equipped. The texts are
// kept on the panel as well as shown.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"
#include "game/hero/EquipCells.h"
#include "game/hero/HeroWidgets.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

struct EquipStat;

class EquipInfo : public BoundCell<engine::Component> {
public:
    EquipCell* cell = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textInfo = nullptr;
    engine::Label* textMainStat = nullptr;
    engine::Label* textAttrs = nullptr;
    // 0 normal, 1 element form, 2 personal form.
    CompositeStateHolder* extraState = nullptr;
    // element − 1 of an element form
    CompositeStateHolder* elementState = nullptr;
    engine::Label* textElementFormInfo = nullptr;
    engine::Label* textHeroFormInfo = nullptr;
    engine::Label* textExtraAdd = nullptr;
    engine::Label* textDescription = nullptr;
    // The sub-stat label takes the width of its text, a frame later.
    bool resizeAttrText = true;

    // What the last UpdateContent showed.
    std::string name, info, mainStat, attrs, extraAdd, description, elementFormInfo, heroFormInfo;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const Equip& equip);
    void UpdateContent(std::shared_ptr<Equip> equip);
    engine::Task<void> ResizeAttrs(std::string attrStr);

    // A sub-stat's value as shown: text 10 of value / 100 for a multiplier or a percent
    // attribute, else text 9 of the value.
    static std::string FormatStatValue(int32_t statId, int32_t value);
    // Text 8 with the attribute's name and the value text.
    static std::string AttrLine(int32_t attr, const std::string& value);
};

}  // namespace game
