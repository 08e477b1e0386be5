/*
 * Maps each icon's key to a dungeon kind and a feature gate through one table, and turns a click
 * into the selection of that kind. On load the window wires its back button and hands the icons to
 * SetUpIcons, with InitializeDungeon as the step that binds an icon's badge and shows its gate. A
 * click passes the gate check, stores the kind in DungeonLogic and opens the stage window, which
 * reads it from there.
 */
#include "game/explore/UIDungeonMap.h"

#include "game/config/ConstFunctionality.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/FeatureGateView.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

struct Kind {
    std::string_view key;
    int32_t dungeonId;
    int32_t funcId;
};

// The dungeonId is also the last part of the badge path, so "Equip" gives 4, the path
// "Explore/Dungeon/4" and, in the stage window, tab index 3.
constexpr Kind kKinds[] = {
    {"Gold", 1, 0},
    {"Exp", 2, 0},
    {"Stone", 3, ConstFunctionality::FUNC_DUNGEON_STONE},
    {"Equip", 4, ConstFunctionality::FUNC_DUNGEON_EQUIP},
    {"Book", 5, ConstFunctionality::FUNC_DUNGEON_BOOK},
    {"Good", 6, ConstFunctionality::FUNC_DUNGEON_GOOD},
};

const Kind* KindOf(const std::string& key) {
    for (const Kind& k : kKinds)
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace

int32_t DungeonIcon::GetDungeonId() const {
    const Kind* kind = KindOf(func);
    return kind ? kind->dungeonId : 0;
}

int32_t DungeonIcon::GetFuncId() const {
    const Kind* kind = KindOf(func);
    return kind ? kind->funcId : 0;
}

void DungeonIcon::InitializeDungeon() {
    // The KindOf test keeps an icon with an unknown key from binding to "Explore/Dungeon/0".
    if (redDot && KindOf(func)) redDot->Bind(RedDotRoot::Instance().Path("Explore/Dungeon/" + std::to_string(GetDungeonId())));
    const int32_t funcId = GetFuncId();
    if (funcId == 0) return;
    ShowGate(funcId);
}

void DungeonIcon::OnClick() {
    if (!PassFeatureGate(GetFuncId())) return;
    if (const int32_t kind = GetDungeonId(); kind != 0) {
        // Selected before the window opens, since its load reads dungeonType for the first tab and
        // list.
        DungeonLogic::Instance().SelectDungeon(kind);
        UIManager::Instance().OpenUI("UIDungeonStage");
    }
    ReenableScroll(mapScroll.Get());
}

void UIDungeonMapCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(scrollRect, "scrollRect");
    // A template built from this declaration carries the keys itself; a layout file sets them.
    // clang-format off
    const std::pair<DungeonIcon**, const char*> icons[] = {{&iconGold, "Gold"},   {&iconExp, "Exp"},
                                                           {&iconStone, "Stone"}, {&iconEquip, "Equip"},
                                                           {&iconBook, "Book"},   {&iconGood, "Good"}};
    // clang-format on
    for (auto [field, key] : icons) {
        b(*field, std::string("icon") + key);
        if (b.GetMode() == ViewBinder::Mode::Build && *field) (*field)->func = key;
    }
}

UIDungeonMap::UIDungeonMap(std::shared_ptr<UIOpenUIParamBase> param) : UIIconMap("UIDungeonMap", std::move(param)) {}

void UIDungeonMap::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    SetUpIcons<DungeonIcon>(ctrl.Get(), ctrl->scrollRect, &DungeonIcon::button, &DungeonIcon::mapScroll, &DungeonIcon::InitializeDungeon);
}

}  // namespace game
