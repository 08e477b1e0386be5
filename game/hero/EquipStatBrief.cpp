/*
 * Shows one sub-stat line, animates its change after an upgrade, and lays out the carousel cells.
 * UpdateEquipStat records whether the line had a stat and its value; PlayUpEffect later compares
 * the upgraded piece with that record to choose between a growth text and a fade-in. So the record
 * must come from before the upgrade, or no growth is seen. PreviewNewStat leaves the record alone,
 * which lets a previewed line still count as new.
 */
#include "game/hero/EquipStatBrief.h"

#include <cmath>

#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf.h"
#include "game/core/EffectUtils.h"
#include "game/config/PropAttr.h"
#include "game/config/PropEquipStat.h"
#include "game/hero/EquipInfo.h"

namespace game {

namespace {

// Two lookups: the stat's row gives an attribute id, and that attribute's row gives the name. If
// either row is missing the name is empty.
std::string StatName(const EquipStat& stat) {
    const PropEquipStat* row = PropEquipStat::Get(stat.statId);
    const PropAttr* attr = row ? PropAttr::Get(row->attr) : nullptr;
    return attr ? attr->name : std::string();
}

// Counts decoded characters, because size() on the string counts bytes: two Chinese characters
// take six bytes in UTF-8.
size_t CharacterCount(const std::string& text) { return engine::DecodeUtf8(text).size(); }

}  // namespace

void EquipStatBrief::Bind(ViewBinder& b) {
    b(nameState, "nameState");
    b(textName, "textName");
    b(textName4, "textName4");
    b(textValue, "textValue");
}

void EquipStatBrief::Shown(bool shown) { GetGameObject().SetActive(shown); }

void EquipStatBrief::SetOpacity(float value) {
    alpha = value;
    EffectUtils::SetAlpha(GetGameObject(), value);
}

// Only the label of the chosen state is written; the other keeps its old text. Two characters
// still go to textName, three go to textName4.
void EquipStatBrief::SetName(const std::string& name) {
    const bool longName = CharacterCount(name) > 2;
    if (nameState) nameState->SetCurrentState(longName ? 1 : 0);
    if (longName) {
        if (textName4) textName4->SetText(name);
    } else if (textName) {
        textName->SetText(name);
    }
}

void EquipStatBrief::UpdateEquipStat(std::shared_ptr<Equip> equip, int32_t index, int32_t tab) {
    const EquipStat* stat = equip ? equip->Stat(index) : nullptr;
    if (!stat) {
        hasStat = false;
        Shown(false);
    } else {
        hasStat = true;
        Shown(true);
        SetOpacity(1);
        // This is the baseline that PlayUpEffect subtracts from. It is kept for inactive stats
        // too, so their hidden growth can be noticed.
        oldValue = stat->value;
        if (stat->active) {
            SetName(StatName(*stat));
            if (textValue) textValue->SetText(EquipInfo::FormatStatValue(stat->statId, stat->value));
        } else {
            if (nameState) nameState->SetCurrentState(0);
            if (textName) textName->SetText("?");
            // A refresh of the same piece on the same tab would otherwise wipe the status text
            // that PlayUpEffect has just put up. Another piece or tab gets the plain text again.
            const bool keepStatus = unchangTag && equip == lastEquip && tab == lastTab;
            if (!keepStatus && textValue) textValue->SetText("未激发");
        }
    }
    // Updated after the comparison above, which needs the previous piece and tab.
    lastEquip = std::move(equip);
    lastTab = tab;
}

void EquipStatBrief::PreviewNewStat() {
    if (nameState) nameState->SetCurrentState(0);
    if (textName) textName->SetText("?");
    if (textValue) textValue->SetText("获得新潜能属性");
    Shown(true);
    SetOpacity(0.5f);
}

engine::Task<void> EquipStatBrief::PlayUpEffect(std::shared_ptr<Equip> equip, int32_t index) {
    const EquipStat* stat = equip ? equip->Stat(index) : nullptr;
    if (!stat) co_return;
    // The component may be destroyed during the wait below, so this reference is tested before any
    // member is touched again.
    engine::Ref<EquipStatBrief> self(this);
    if (hasStat) {
        if (stat->value == oldValue) co_return;
        if (stat->active) {
            // Copied before the wait, so the code after it does not depend on what the stat holds
            // by then. Going from 30 to 45 shows 30 with a green 15 for one second, then 45 alone.
            const int32_t statId = stat->statId;
            const int32_t value = stat->value;
            if (textValue)
                textValue->SetText(EquipInfo::FormatStatValue(statId, oldValue) + "<size=32><color=#1a942c>" +
                                   EquipInfo::FormatStatValue(statId, value - oldValue) + "</color></size>");
            co_await engine::Delay(GROWTH_SHOW_MS, GetGameObject().LifetimeToken());
            if (!self) co_return;
            oldValue = value;
            if (textValue) textValue->SetText(EquipInfo::FormatStatValue(statId, value));
        } else {
            // The new baseline is stored at once, so a second call with the same value ends at the
            // equality check.
            oldValue = stat->value;
            if (nameState) nameState->SetCurrentState(0);
            if (textName) textName->SetText("?");
            if (textValue) textValue->SetText("未激发<size=32><color=#1a942c>(未知的潜力变强了)</color></size>");
            unchangTag = true;
        }
        co_return;
    }
    // The preview left the line half shown; else it comes from nothing.
    float from = 0.5f;
    // A line hidden by UpdateEquipStat is made transparent as it is activated, and fades from 0. A
    // previewed line is already active at 0.5 and continues from there. hasStat stays false until
    // the next UpdateEquipStat.
    if (!GetGameObject().ActiveSelf()) {
        from = 0;
        Shown(true);
        SetOpacity(0);
    }
    if (nameState) nameState->SetCurrentState(0);
    if (textName) textName->SetText("?");
    if (textValue) textValue->SetText("未激发<size=32><color=#1a942c>(新)</color></size>");
    unchangTag = true;
    // Holds the end value of the fade, not the opacity at this moment.
    alpha = 1;
    EffectUtils::DoFade(GetGameObject(), from, 1, NEW_STAT_FADE_SECONDS);
}

void EquipStatCell::Bind(ViewBinder& b) {
    b(selectState, "selectState");
    b(identState, "identState");
    b(textStatName, "textStatName");
    b(textStatValue, "textStatValue");
}

void EquipStatCell::UpdateContent(const EquipStat& stat) {
    if (!stat.active) {
        // The labels keep the text of the stat shown before, so state 0 alone marks the cell as
        // unidentified.
        if (identState) identState->SetCurrentState(0);
        return;
    }
    if (identState) identState->SetCurrentState(1);
    if (textStatName) textStatName->SetText(StatName(stat));
    if (textStatValue) textStatValue->SetText(EquipInfo::FormatStatValue(stat.statId, stat.value));
}

void EquipStatCell::UpdatePosition(float position) {
    const Placement place = PlacementAt(position, Context ? Context->CellSize : 100);
    if (selectState) selectState->SetCurrentState(place.selected ? 1 : 0);
    GetTransform().SetLocalPosition({place.x, 0, 0});
    GetTransform().SetLocalScale({place.scale, place.scale, 1});
}

// Within 0.2 of the centre the cell moves linearly and shrinks from 1 to 0.8. With cellSize 100,
// position 0.55 gives p = 0.05, x = 25 and scale 0.95, and is selected.
EquipStatCell::Placement EquipStatCell::PlacementAt(float position, float cellSize) {
    Placement out;
    const float p = position - 0.5f;
    out.selected = std::fabs(p) < 0.1f;
    const float a = cellSize / 0.2f;
    if (std::fabs(p) < 0.2f) {
        out.x = p * a;
        out.scale = (1.0f - std::fabs(p / -0.2f)) * 0.2f + 0.8f;
    } else {
        out.scale = 0.8f;
        // Side cells advance at 0.8 of the central speed, matching their scale. Both formulas meet
        // at one cellSize where p is 0.2, so there is no jump; with size 100, position 0.9 gives x
        // = 180 and 0.1 gives -180.
        out.x = p < 0 ? (p + 0.2f) * a * 0.8f - cellSize : (p - 0.2f) * a * 0.8f + cellSize;
    }
    return out;
}

}  // namespace game
