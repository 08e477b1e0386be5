/*
 * Fills one chapter map of the campaign window and, once its stages are all passed, the sign that
 * leads on to the next map. UpdateMap takes a map id, reads the stage table and StageLogic's
 * progress, and from them sets the stage marker, the sign and the commission markers. A tap on the
 * sign goes back through UIManager to the UIMap window, which opens the map that Show stored.
 */
#include "game/campaign/PlotMap.h"

#include <string>

#include "game/campaign/StageLogic.h"
#include "game/campaign/UIMap.h"
#include "game/config/ConstText.h"
#include "game/config/PropChapter.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlotMap.h"
#include "game/config/PropStage.h"
#include "game/core/Paths.h"
#include "game/core/TextUtils.h"
#include "game/shop/ShopViews.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The last stage passed on chapter map `mapId` when every stage of it is passed; null while one
// is still to play (or the map has none).
const PropStage* ChapterPassedAt(int32_t mapId) {
    const StageLogic& stages = StageLogic::Instance();
    const PropStage* last = nullptr;
    for (const auto& [id, stage] : PropStage::GetData()) {
        if (!stage || stage->map != mapId) continue;
        // One unpassed stage settles the answer whatever the table order: with progress 12 and
        // stages 11, 12 and 13 on the map the result is null, with progress 13 it is stage 13.
        if (!stages.IsStagePassed(stage->id)) return nullptr;
        if (!last || stage->id > last->id) last = stage;
    }
    return last;
}

}  // namespace

void ChapterEnd::Bind(ViewBinder& b) {
    b(textNext, "textNext");
    b(buttonNext, "buttonNext");
    b(nextState, "nextState");
}

void ChapterEnd::Start() {
    UISubCtrlBase::Start();
    // The handler reads nextMapId at the tap, so this single registration serves whichever map
    // Show set last, and 0 makes the tap do nothing.
    if (buttonNext) buttonNext->onClick.Add([self = engine::Ref<ChapterEnd>(this)] {
        UIMap* window = UIManager::Instance().GetUI<UIMap>();
        if (self && self->nextMapId != 0 && window && window->Ctrl()) window->OpenSubMap(self->nextMapId).Forget();
    });
}

void ChapterEnd::Show(int32_t mapId, const PropStage& last) {
    GetGameObject().SetActive(true);
    GetTransform().SetLocalPosition({static_cast<float>(last.x), static_cast<float>(last.y) + OFFSET_Y, 0});
    // A chapter is at once a chapter map; the next one follows it by id.
    const int32_t next = mapId + 1;
    const PropPlotMap* map = PropPlotMap::Get(next);
    const PropChapter* chapter = PropChapter::Get(next);
    // A map row without an image counts as not open. For mapId 3, a row 4 with an image gives
    // STATE_OPEN and nextMapId 4; without one the sign is locked and nextMapId is 0.
    const bool open = map && !map->image.empty();
    nextMapId = open ? next : 0;
    if (map || chapter)
        shopview::SetText(textNext, TextUtils::GetText(ConstText::TEXT_MAP_NEXT_CHAPTER, chapter ? chapter->name : ""));
    else
        shopview::SetText(textNext, TextUtils::GetText(ConstText::TEXT_MAP_STORY_GOES_ON));
    shopview::SetState(nextState, open ? STATE_OPEN : map || chapter ? STATE_LOCKED
                                                                     : STATE_NONE);
    if (buttonNext) buttonNext->SetInteractable(open);
}

void PlotMap::Bind(ViewBinder& b) {
    b(imageBackground, "imageBackground");
    b(mapPlayerTransform, "mapPlayerTransform");
    b(mapPlayer, "mapPlayer");
    b(commissionPlayerTemplate, "commissionPlayerTemplate");
    b(chapterEnd, "chapterEnd");
}

// The template is a field registered in Bind, so this belongs after binding.
void PlotMap::InitializeMap() { commissionPlayers.Initialize(commissionPlayerTemplate); }

void PlotMap::ShowStagePlayer(bool shown) {
    if (mapPlayerTransform) mapPlayerTransform->GetGameObject().SetActive(shown);
}

void PlotMap::UpdateMap(int32_t id) {
    mapId = id;
    // Without a row or an image name the background already shown stays.
    if (const PropPlotMap* map = PropPlotMap::Get(id); map && !map->image.empty())
        shopview::LoadInto(imageBackground, std::string(Paths::PLOT_MAP_ROOT) + map->image);
    const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage());
    const PropStage* passed = ChapterPassedAt(id);
    // The current stage's marker, or on a chapter played to its end its last stage's.
    const PropStage* shown = current && current->map == id ? current : passed;
    ShowStagePlayer(shown != nullptr);
    if (shown) {
        if (mapPlayerTransform)
            mapPlayerTransform->SetLocalPosition({static_cast<float>(shown->x), static_cast<float>(shown->y), 0});
        if (mapPlayer) mapPlayer->SetStage(shown->id);
    }
    if (chapterEnd) {
        if (passed)
            chapterEnd->Show(id, *passed);
        else
            chapterEnd->GetGameObject().SetActive(false);
    }
    // Returning nullopt keeps a commission whose level lies on another map from getting a marker
    // here.
    commissionPlayers.Rebuild(GetGameObject(), false, [id](const PropCommissionLevel& level) -> std::optional<engine::Vec2> {
        if (level.map != id) return std::nullopt;
        return engine::Vec2{static_cast<float>(level.x), static_cast<float>(level.y)};
    });
}

}  // namespace game
