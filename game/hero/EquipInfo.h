#pragma once
// The information panel of one piece: name, slot and quality, main attribute, sub-stats, and
// the bound form with its bonus for the hero being equipped. The texts are kept on the panel
// and written to whichever of its labels the view has.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"

namespace game {

struct EquipStat;

class EquipInfo : public engine::Component {
public:
    engine::Ref<engine::Label> textName, textInfo, textMainStat, textAttrs, textExtraAdd, textDescription,
        textElementFormInfo, textHeroFormInfo;

    // What the last UpdateContent showed.
    std::string name, info, mainStat, attrs, extraAdd, description, elementFormInfo, heroFormInfo;
    // 0 normal, 1 element form, 2 personal form.
    int32_t extraState = 0;
    int32_t elementState = 0;

    void UpdateContent(const Equip& equip);

    // A sub-stat's value as shown: text 10 of value / 100 for a multiplier or a percent
    // attribute, else text 9 of the value.
    static std::string FormatStatValue(int32_t statId, int32_t value);
    // Text 8 with the attribute's name and the value text.
    static std::string AttrLine(int32_t attr, const std::string& value);
};

}  // namespace game
