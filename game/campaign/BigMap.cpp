#include "game/campaign/BigMap.h"

#include <map>
#include <string>

#include "game/campaign/StageLogic.h"
#include "game/campaign/UIMap.h"
#include "game/config/PropChapter.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlotMap.h"
#include "game/config/PropStage.h"
#include "game/shop/ShopViews.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

void ChapterIcon::Bind(ViewBinder& b) {
    b(buttonChapter, "buttonChapter");
    b(unlockedState, "unlockedState");
    b(currentState, "currentState");
    b(textChapterName, "textChapterName");
    b(redDot, "redDot");
}

void ChapterIcon::InitializeChapter() {
    if (buttonChapter) {
        buttonChapter->onClick.Clear();
        buttonChapter->onClick.Add([self = engine::Ref<ChapterIcon>(this)] {
            if (self) self->OnClick();
        });
    }
    const PropPlotMap* map = PropPlotMap::Get(chapter);
    const bool open = map && !map->image.empty();
    shopview::SetState(unlockedState, open ? 1 : 0);
    if (buttonChapter) buttonChapter->SetInteractable(open);
    shopview::SetState(currentState, 0);
    const PropChapter* row = PropChapter::Get(chapter);
    shopview::SetText(textChapterName, row ? row->name : std::string());
    // The chapter's own branch of the stage badges: lit while its current stage can be played.
    if (redDot) redDot->Bind(RedDotRoot::Instance().Path("Home/Plot/Plot/" + std::to_string(chapter)));
}

void ChapterIcon::OnClick() {
    UIMap* window = UIManager::Instance().GetUI<UIMap>();
    if (window && window->Ctrl()) window->OpenSubMap(chapter).Forget();
}

// ---- the main map -------------------------------------------------------------------------

void BigMap::Bind(ViewBinder& b) {
    b(bigMapPlayerTransform, "bigMapPlayerTransform");
    b(bigMapPlayer, "bigMapPlayer");
    b(commissionPlayerTemplate, "commissionPlayerTemplate");
}

engine::Vec3 BigMap::PointOf(int32_t mapId) {
    const PropPlotMap* map = PropPlotMap::Get(mapId);
    return map ? engine::Vec3{static_cast<float>(map->x), static_cast<float>(map->y), 0} : engine::Vec3{};
}

void BigMap::InitializeMap() {
    commissionPlayers.Initialize(commissionPlayerTemplate);
    // The main map may be hidden at opening: its icons are set up all the same.
    for (ChapterIcon* icon : GetGameObject().GetComponentsInChildren<ChapterIcon>(true)) icon->InitializeChapter();
}

void BigMap::ShowStagePlayer(bool shown) {
    if (bigMapPlayerTransform) bigMapPlayerTransform->GetGameObject().SetActive(shown);
}

void BigMap::UpdateMap() {
    const PropStage* current = PropStage::Get(StageLogic::Instance().GetCurrentStage());
    ShowStagePlayer(current != nullptr);
    if (current && bigMapPlayerTransform) {
        bigMapPlayerTransform->SetLocalPosition(PointOf(current->map));
        const PropPlotMap* map = PropPlotMap::Get(current->map);
        if (bigMapPlayer) bigMapPlayer->SetIcon(map ? map->effect : 0, current->hero);
    }
    // Several commissions on one chapter map stand side by side at its point, a marker's width
    // and a gap apart, so that none hides another.
    std::map<int32_t, int32_t> onMap;
    commissionPlayers.Rebuild(GetGameObject(), true, [&onMap](const PropCommissionLevel& level) {
        const engine::Vec3 point = PointOf(level.map);
        const int32_t before = onMap[level.map]++;
        return std::optional<engine::Vec2>({point.x + static_cast<float>(before) * COMMISSION_SPACING, point.y});
    });
}

}  // namespace game
