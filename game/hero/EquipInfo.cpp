/*
 * Turns one piece of equipment into the texts and states of an information panel. The
 * shared-pointer entry draws the piece's cell and then joins the by-reference one, which looks up
 * the config tables, builds the texts in member strings and writes them to the labels at the end.
 * The hero is not passed in: the bonus line depends on `equipingHero` in EquipLogic, which has to
 * be set before the update. With `resizeAttrText` on, the sub-stat text takes a side path and
 * appears a frame later.
 */
#include "game/hero/EquipInfo.h"

#include "engine/core/Scheduler.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstText.h"
#include "game/config/PropAttr.h"
#include "game/config/PropElement.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipSlot.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHero.h"
#include "game/config/PropQuality.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"

namespace game {

namespace {


template <class Row>
std::string NameOfRow(int32_t id) {
    // An id without a row gives an empty name, so callers can pass ids from the server without
    // checking them.
    const Row* row = Row::Get(id);
    return row ? row->name : std::string();
}

void Put(engine::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetState(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

}  // namespace

std::string EquipInfo::FormatStatValue(int32_t statId, int32_t value) {
    const PropEquipStat* row = PropEquipStat::Get(statId);
    const PropAttr* attr = row ? PropAttr::Get(row->attr) : nullptr;
    // A value is a percentage when the sub-stat is a multiplier (addition type other than 1) or
    // when its attribute is itself a percent one. An unknown sub-stat id counts as a flat value.
    const bool percent = row && (row->additionType != 1 || (attr && attr->percent));
    // Percent values come in hundredths: 1250 / 100 gives 12.5 for the text.
    if (percent) return TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD_PERCENT, engine::ToText(static_cast<float>(value) / 100.0f));
    return TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(value));
}

std::string EquipInfo::AttrLine(int32_t attr, const std::string& value) {
    return TextUtils::GetText(ConstText::TEXT_SYSTEM_COMMOM_INFO, {NameOfRow<PropAttr>(attr), value});
}

void EquipInfo::Bind(ViewBinder& b) {
    b(cell, "cell");
    b(textName, "textName");
    b(textInfo, "textInfo");
    b(textMainStat, "textMainStat");
    b(textAttrs, "textAttrs");
    b(extraState, "extraState");
    b(elementState, "elementState");
    b(textElementFormInfo, "textElementFormInfo");
    b(textHeroFormInfo, "textHeroFormInfo");
    b(textExtraAdd, "textExtraAdd");
    b(textDescription, "textDescription");
}

void EquipInfo::UpdateContent(std::shared_ptr<Equip> equip) {
    if (!equip) return;
    // Passed as a copy, not moved, because the piece is still read on the next line.
    if (cell) cell->ShowEquip(equip);
    UpdateContent(*equip);
}

// The text is taken by value because the coroutine outlives the call, and `attrs` may be rebuilt
// for another piece before it resumes.
engine::Task<void> EquipInfo::ResizeAttrs(std::string attrStr) {
    // The label may be destroyed during the wait, so it is held by a reference that can be tested
    // afterwards.
    engine::Ref<engine::Label> label(textAttrs);
    co_await engine::NextFrame();
    if (!label) co_return;
    // The text goes in before the width is read, since the preferred width depends on it.
    label->SetText(attrStr);
    if (engine::RectTransform* rect = engine::RectOf(*label))
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, label->PreferredWidth());
}

void EquipInfo::UpdateContent(const Equip& equip) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    // An unknown equipment id leaves the panel's texts and states as they were.
    if (!row) return;
    name = row->name;
    description = row->description;
    // Kept in a local because the form bonuses below are also computed from this main value.
    const int32_t main = EquipLogic::GetEquipMainAttr(equip);
    mainStat = AttrLine(row->attr, TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(main)));
    info = TextUtils::GetText(ConstText::TEXT_EQUIP_INFO_CLASS, NameOfRow<PropEquipSlot>(row->slot)) + "\n" +
           TextUtils::GetText(ConstText::TEXT_EQUIP_INFO_QUALITY, NameOfRow<PropQuality>(row->quality)) + "\n" + mainStat;
    attrs.clear();
    for (size_t i = 0; i < equip.stats->size(); ++i) {
        const EquipStat& stat = (*equip.stats)[i];
        if (i > 0) attrs += "\n";
        // An unidentified sub-stat still takes a line of its own, so the lines keep the order and
        // number of the list.
        if (!stat.active) {
            attrs += TextUtils::GetText(ConstText::TEXT_EQUIP_ATTR_NOT_IDENTIFY);
            continue;
        }
        const PropEquipStat* statRow = PropEquipStat::Get(stat.statId);
        attrs += AttrLine(statRow ? statRow->attr : 0, FormatStatValue(stat.statId, stat.value));
    }
    const int64_t heroUid = EquipLogic::Instance().equipingHero;
    // Without a hero `heroRow` stays null, and both form branches then leave the bonus text empty.
    const Hero* hero = heroUid != 0 ? HeroDataManager::Instance().FindHero(heroUid) : nullptr;
    const PropHero* heroRow = hero ? PropHero::Get(hero->heroId) : nullptr;
    if (equip.formType == ConstEquip::EQUIP_FORM_PERSONAL) {
        SetState(extraState, 2);
        heroFormInfo = TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_PERSONAL, NameOfRow<PropHero>(equip.formParam));
        // The form text names the bound hero in any case, but the bonus appears only for a match:
        // a piece bound to hero id 12 shows it for hero 12 and an empty text for hero 15.
        extraAdd = heroRow && heroRow->id == equip.formParam
                       ? TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_ATTR, {NameOfRow<PropAttr>(row->attr),
                                                         // clang-format off
                                                         TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(EquipLogic::GetEquipPersonalAdditon(*row, main)))})
                                                         // clang-format on
                       : std::string();
    } else if (equip.formType == ConstEquip::EQUIP_FORM_ELEMENT) {
        SetState(extraState, 1);
        SetState(elementState, equip.formParam - 1);
        elementFormInfo = std::string(textMainStat ? "      " : "") +
                          TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_INFO_ELEMENT, NameOfRow<PropElement>(equip.formParam));
        // Here the hero's element has to equal `formParam`, so one piece can give its bonus to
        // several heroes.
        extraAdd = heroRow && heroRow->element == equip.formParam
                       ? TextUtils::GetText(ConstText::TEXT_EQUIP_EXTRA_ATTR, {NameOfRow<PropAttr>(row->attr),
                                                         // clang-format off
                                                         TextUtils::GetText(ConstText::TEXT_SYSTEM_ATTR_ADD, std::to_string(EquipLogic::GetEquipElementAdditon(*row, main)))})
                                                         // clang-format on
                       : std::string();
    } else if (equip.formType == ConstEquip::EQUIP_FORM_NORMAL) {
        SetState(extraState, 0);
    }
    Put(textName, name);
    Put(textDescription, description);
    Put(textInfo, info);
    Put(textMainStat, mainStat);
    if (resizeAttrText) {
        // Emptied at once, so that the previous piece's lines do not stand beside the new texts
        // until the next frame.
        Put(textAttrs, "");
        ResizeAttrs(attrs).Forget();
    } else {
        Put(textAttrs, attrs);
    }
    Put(textExtraAdd, extraAdd);
    Put(textElementFormInfo, elementFormInfo);
    Put(textHeroFormInfo, heroFormInfo);
}

}  // namespace game
