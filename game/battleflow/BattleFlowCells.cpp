/*
 * Fills the team setup and assist cells from their items, and builds the same cells in code for
 * grids made from a declaration. The Build functions lay out a cell and store its parts in its Ref
 * fields, RemapReferences carries these over when a cell is cloned, and UpdateContent shows an
 * item on whichever parts are set. Config values count from 1 and state holders from 0, hence the
 * repeated subtraction of 1. Presses and clicks act on the item or player id that UpdateContent
 * stored in the cell.
 */
#include "game/battleflow/BattleFlowCells.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/TeamDragManager.h"
#include "game/battleflow/UIAssist.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"

namespace game {

namespace {

constexpr engine::Vec2 kCellSize{200, 250};
constexpr engine::Vec2 kGridSize{1000, 600};

// Starts the load and returns at once: the rest of the cell is shown without waiting for the
// picture.
void LoadHead(engine::Image* image, const std::string& root, const std::string& file) {
    if (!image) return;
    ResourceUtils::LoadImage(root + file, std::vector<engine::Image*>{image}).Forget();
}

// A holder that is not set is skipped, so a template may leave out a state it does not show.
void SetState(const engine::Ref<CompositeStateHolder>& holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

// Both anchors sit at the parent's centre, so the size delta is the plain size and the position is
// an offset from that centre: x = -350 with width 140 covers -420 to -280.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
    auto& object = parent.CreateChild(name);
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::Label* AddLabel(engine::GameObject& parent, const char* name, engine::Vec2 position) {
    auto& label = Child(parent, name, position, {kCellSize.x, 40}).AddComponent<engine::Label>();
    label.fontSize = 26;
    label.color = engine::Color::White();
    label.alignment = engine::TextAnchor::MiddleCenter;
    // Labels and images of a built cell take no pointer hits, which leaves presses to the cell's
    // own click target.
    label.raycastTarget = false;
    return &label;
}

engine::Image* AddImage(engine::GameObject& parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
    auto& image = Child(parent, name, position, size).AddComponent<engine::Image>();
    image.raycastTarget = false;
    return &image;
}

CompositeStateHolder* AddStates(engine::GameObject& parent, const char* name) {
    return &Child(parent, name, {0, 0}, {1, 1}).AddComponent<CompositeStateHolder>();
}

// A hero card of a built cell: its card art, level and stars, and its two state holders.
HeroCard* AddHeroCard(engine::GameObject& parent) {
    auto& object = Child(parent, "heroCard", {0, 0}, kCellSize);
    auto& card = object.AddComponent<HeroCard>();
    card.imageCard = AddImage(object, "imageCard", {0, 20}, {180, 200});
    card.textLevel = AddLabel(object, "textLevel", {0, -100});
    card.textStar = AddLabel(object, "textStar", {0, 100});
    card.elementState = AddStates(object, "elementState");
    card.qualityState = AddStates(object, "qualityState");
    return &card;
}

void BuildTeamHeroCell(engine::GameObject& o) {
    auto& cell = AddCellFrame<TeamHeroCell>(o, kCellSize);
    cell.imageCover = AddImage(o, "imageCover", {0, 20}, {180, 200});
    cell.heroCard = AddHeroCard(o);
    cell.empty = &Child(o, "empty", {0, 0}, {180, 200});
    cell.teamState = AddStates(o, "teamState");
    cell.posState = AddStates(o, "posState");
    cell.usageState = AddStates(o, "usageState");
}

void BuildAssistPlayerCell(engine::GameObject& o) {
    auto& cell = AddCellFrame<AssistPlayerCell>(o, kCellSize);
    // An assist player is a wide row, not a card: the common 200 × 250 gives way to 900 × 160. The
    // outermost part, the button at x = 350 with width 140, ends at 420, inside the half width of
    // 450.
    if (auto* rect = engine::RectOf(o)) rect->SetSizeDelta({900, 160});
    cell.imageHead = AddImage(o, "imageHead", {-350, 0}, {140, 140});
    cell.textName = AddLabel(o, "textName", {-50, 40});
    cell.textLevel = AddLabel(o, "textLevel", {-50, -20});
    cell.textFriendPoint = AddLabel(o, "textFriendPoint", {200, -20});
    auto& add = Child(o, "buttonAddFriend", {350, 0}, {140, 80});
    // Not made by AddImage, which would turn its raycast target off: the button needs a graphic
    // that can be hit.
    add.AddComponent<engine::Image>();
    cell.buttonAddFriend = &add.AddComponent<engine::Button>();
    cell.selectState = AddStates(o, "selectState");
    cell.elementState = AddStates(o, "elementState");
    cell.qualityState = AddStates(o, "qualityState");
    cell.posState = AddStates(o, "posState");
    cell.usageState = AddStates(o, "usageState");
}

void BuildAssistHeroCell(engine::GameObject& o) {
    auto& cell = AddCellFrame<AssistHeroCell>(o, kCellSize);
    cell.imageAvatar = AddImage(o, "imageAvatar", {0, 0}, {160, 160});
    cell.avatarState = AddStates(o, "avatarState");
}

}  // namespace

const HeroSortData& TeamHeroItemData::GetSortData() const {
    // The method returns a reference, so items without sort data share one default object that
    // outlives the call.
    static const HeroSortData none;
    return sortData ? *sortData : none;
}

void TeamHeroItemData::UpdateSort() {
    if (!sortData) sortData.emplace();
    // An item without a hero, such as the assist slot, keeps the default values just created.
    if (hero) sortData->UpdateFromHero(*hero);
}

void TeamHeroCell::UpdateContent(const std::shared_ptr<TeamHeroItemData>& item) {
    // Stored before the null test, so after a null item GetHeroId answers 0 and a press does
    // nothing.
    itemData = item;
    if (!item) return;
    // Holds for a hero and for the empty assist slot; a filled assist slot replaces it with
    // TEAM_STATE_ASSIST below.
    SetState(teamState, item->teamOrder);
    const bool emptyAssist = item->assist && !item->assistHero;
    // Both objects are switched on every update, so a cell that last showed the empty slot gets
    // its card back for the next hero.
    if (empty) empty->SetActive(emptyAssist);
    if (heroCard) heroCard->GetGameObject().SetActive(!emptyAssist);
    if (emptyAssist) return;
    if (item->assist) {
        SetState(teamState, TEAM_STATE_ASSIST);
        if (heroCard) heroCard->UpdateHero(*item->assistHero, HeroCardType::Team);
    } else if (heroCard && item->hero) {
        heroCard->UpdateHero(*item->hero, HeroCardType::Team);
    }
    // GetHeroId reads the itemData stored above and so covers the assist and the player's own
    // heroes alike. Without a config row the usage, position and cover stay as they were.
    const PropHero* row = PropHero::Get(GetHeroId());
    if (!row) return;
    SetState(usageState, row->usage - 1);
    SetState(posState, row->position - 1);
    LoadHead(imageCover.Get(), Paths::CHARACTER_CARD_ROOT, row->iconTeam);
}

void TeamHeroCell::OnPointerDown(engine::PointerEventData& data) {
    if (data.button != engine::PointerButton::Left || !itemData || itemData->assist || !itemData->hero) return;
    if (itemData->teamOrder == 0) TeamDragManager::Instance().Arm(itemData->hero);
}

int32_t TeamHeroCell::GetHeroId() const {
    if (!itemData) return 0;
    // The assist flag decides which hero counts, not which pointer is set; an empty assist slot
    // gives 0.
    if (itemData->assist) return itemData->assistHero ? itemData->assistHero->heroId : 0;
    return itemData->hero ? itemData->hero->heroId : 0;
}

// A cloned cell must refer to its own parts, not to those of the cell it was copied from. A Ref
// added to the class needs a line here too; the base class handles its own.
void TeamHeroCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell::RemapReferences(context);
    teamState = context.Remap(teamState);
    posState = context.Remap(posState);
    usageState = context.Remap(usageState);
    heroCard = context.Remap(heroCard);
    imageCover = context.Remap(imageCover);
    empty = context.Remap(empty);
}

int32_t AssistPlayerCell::FriendPointOf(int64_t playerId, bool isFriend, int32_t takeGiftTimes) {
    const int32_t remaining = playerId == 1 ? 0 : DAILY_FRIEND_POINTS - takeGiftTimes;
    if (remaining <= 0) return 0;
    // With 10 points taken, 20 remain and a friend brings 2; with 29 taken, 1 remains and the same
    // friend brings just 1.
    return std::min(remaining, isFriend ? FRIEND_POINTS : STRANGER_POINTS);
}

void AssistPlayerCell::Initialize() {
    GridViewCell::Initialize();
    if (!buttonAddFriend) return;
    // Added once per cell, not on each update, which would stack up handlers. It captures a Ref,
    // so a click after the cell is gone finds null, and it reads assistPlayerId at the click, so
    // it follows the player shown at that moment.
    buttonAddFriend->onClick.Add([ref = engine::Ref<AssistPlayerCell>(this)] {
        AssistPlayerCell* cell = ref.Get();
        if (!cell || cell->assistPlayerId == 1) return;
        BattleFlowNeighboursPort::Get().RequestFriend(cell->assistPlayerId);
        // Hidden without waiting for a reply; a later UpdateContent shows it again while IsFriend
        // still answers false.
        if (cell->buttonAddFriend) cell->buttonAddFriend->GetGameObject().SetActive(false);
    });
}

void AssistPlayerCell::UpdateContent(const std::shared_ptr<AssistPlayer>& player) {
    if (!player) return;
    assistPlayerId = player->playerId;
    // A cell without a Context counts as not selected.
    SetState(selectState, Context && Index == Context->SelectedIndex ? 1 : 0);
    const AssistHero* hero = player->assistHero.get();
    // Without a hero or its config row, the four states and the head keep their last look; the
    // level text below is still set, to 0 when there is no hero.
    if (const PropHero* row = hero ? PropHero::Get(hero->heroId) : nullptr) {
        SetState(elementState, row->element - 1);
        SetState(qualityState, row->quality - 1);
        SetState(posState, row->position - 1);
        SetState(usageState, row->usage - 1);
        LoadHead(imageHead.Get(), Paths::CHARACTER_HEAD_ROOT, row->head);
    }
    if (textLevel) textLevel->SetText(TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, std::to_string(hero ? hero->level : 0)));
    auto& neighbours = BattleFlowNeighboursPort::Get();
    const bool isFriend = neighbours.IsFriend(player->playerId);
    if (textName)
        textName->SetText(TextUtils::GetText(isFriend ? 1905 : 1906, player->playerName, std::to_string(player->playerLevel)));
    if (buttonAddFriend) buttonAddFriend->GetGameObject().SetActive(!isFriend && player->playerId != 1);
    // Depends on the gifts taken so far, so it is worked out anew on each update; at 0 the label
    // is hidden rather than showing a zero.
    friendPoint = FriendPointOf(player->playerId, isFriend, neighbours.TakeGiftTimes());
    if (textFriendPoint) {
        textFriendPoint->GetGameObject().SetActive(friendPoint > 0);
        if (friendPoint > 0) textFriendPoint->SetText(TextUtils::GetText(ConstText::TEXT_FRIEND_ADD_FRIEND_POINT, std::to_string(friendPoint)));
    }
}

void AssistPlayerCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell::RemapReferences(context);
    selectState = context.Remap(selectState);
    elementState = context.Remap(elementState);
    qualityState = context.Remap(qualityState);
    posState = context.Remap(posState);
    usageState = context.Remap(usageState);
    imageHead = context.Remap(imageHead);
    textLevel = context.Remap(textLevel);
    textName = context.Remap(textName);
    buttonAddFriend = context.Remap(buttonAddFriend);
    textFriendPoint = context.Remap(textFriendPoint);
}

void AssistHeroCell::UpdateContent(const std::shared_ptr<HeroItemData>& item) {
    if (!item || !item->hero) return;
    // The uid being tried is shared by all cells and compared only here, so a change of it shows
    // once the cells are updated again.
    SetState(avatarState, item->hero->heroUid == UIAssistSetting::tryingAssistUid ? AVATAR_TRYING : 0);
    if (const PropHero* row = PropHero::Get(item->hero->heroId))
        LoadHead(imageAvatar.Get(), Paths::CHARACTER_HEAD_ROOT, row->head);
}

void AssistHeroCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell::RemapReferences(context);
    avatarState = context.Remap(avatarState);
    imageAvatar = context.Remap(imageAvatar);
}

// The grid's type picks the overload, and with it the matching cell type and builder; all three
// grids get the same 1000 × 600 frame.
void DecorateViewElement(TeamHeroGridView& grid) { BuildCellGrid<TeamHeroGridView, TeamHeroCell>(grid.GetGameObject(), grid, &BuildTeamHeroCell, kGridSize); }
void DecorateViewElement(AssistPlayerGridView& grid) {
    BuildCellGrid<AssistPlayerGridView, AssistPlayerCell>(grid.GetGameObject(), grid, &BuildAssistPlayerCell, kGridSize);
}
void DecorateViewElement(AssistHeroGridView& grid) {
    BuildCellGrid<AssistHeroGridView, AssistHeroCell>(grid.GetGameObject(), grid, &BuildAssistHeroCell, kGridSize);
}

}  // namespace game
