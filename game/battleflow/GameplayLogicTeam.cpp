// Team editing and the battle lines of the battle controller.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "CmdHero.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Format.h"
#include "game/battle/BattleField.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstAudio.h"
#include "game/config/ConstGameplay.h"
#include "game/config/PropBattleCondition.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/core/AudioManager.h"
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/core/StringUtils.h"
#include "game/hero/HeroDataManager.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The optional is filled for any hero, which is why ChangeHeroTeamState can dereference the result
// without a test.
std::optional<TeamHero> OwnedTeamHero(const Hero& hero) { return TeamHero{hero.heroId, hero.level, hero.rankLv}; }

AssistHeroData ToFieldAssist(const AssistHero& a) {
    return AssistHeroData{a.heroUid, a.heroId, a.level, a.maxHp, a.attack, a.defense, a.recovery, a.speed};
}

// Stands run from 0 to POSITION_COUNT - 1. The heroes map would accept any key, so methods that
// write to a position given by a caller check it here first.
bool ValidPosition(int32_t pos) { return pos >= 0 && pos < HeroTeam::POSITION_COUNT; }
}  // namespace

// Does nothing when the setup window is not open, so the editing methods can call it without
// knowing whether the window is up.
void GameplayLogic::RefreshHeroList() {
    if (UIBattleSetting* window = UIManager::Instance().GetUI<UIBattleSetting>()) window->UpdateHeroList();
}

void GameplayLogic::ShowAssistSkill() {
    if (UIBattleSetting* window = UIManager::Instance().GetUI<UIBattleSetting>())
        if (editingTeam) window->ShowAssistSkill(editingTeam->assistHero);
}

// Prepares stored team 1 for editing outside a battle. The working copy and the window come first,
// then the scene is awaited; the team is drawn last, because it needs the scene's field.
engine::Task<void> GameplayLogic::OpenTeamSetting() {
    battleType = 0;
    CopyStoredTeam(1);
    teamSettingType = 0;
    // The copy was just taken from the stored team, so there is nothing to save and SaveTeam can
    // answer true at once.
    TeamChanged(false);
    auto& windows = UIManager::Instance();
    windows.OpenUI<UIBattleSetting>();
    co_await Game::Instance().Open<Gameplay>();
    windows.CloseUI<UIMain>();
    // Looked up after the wait, since Open is what brings the scene in. If it is still missing,
    // the window stays open but no team is drawn.
    Gameplay* scene = Scene();
    if (!scene) co_return;
    if (scene->board) scene->board->SetActive(false);
    if (BattleField* field = Field()) field->InitializeBase();
    ShowEditingTeam();
}

void GameplayLogic::CloseTeamSetting() {
    Game::Instance().Close();
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    UIManager::Instance().CloseUI<UIBattleSetting>();
    UIManager::Instance().OpenUI<UIMain>();
}

// Returns to team preparation with the team chosen for battle. No scene is opened here, unlike in
// OpenTeamSetting: the present one is cleaned and its board hidden before the team is drawn again.
void GameplayLogic::ReprepareGameplay() {
    gameStart = false;
    CopyStoredTeam(HeroDataManager::Instance().BattleTeamId());
    teamSettingType = 1;
    TeamChanged(false);
    UIManager::Instance().OpenUI<UIBattleSetting>();
    CleanUpScene();
    if (Gameplay* scene = Scene())
        if (scene->board) scene->board->SetActive(false);
    ShowEditingTeam();
}

// ReprepareGameplay cleans the scene as well, so CleanUpScene has to stand being run twice within
// one call.
void GameplayLogic::ShowTeamNext() {
    CleanUpScene();
    ReprepareGameplay();
}

// Edits of the team shown before are given up: the unsaved mark is cleared and the working copy
// replaced. A caller that wants to keep them must let SaveTeam finish first. The old figures leave
// the field before the new team is drawn.
void GameplayLogic::ChangeTeam(int32_t id) {
    TeamChanged(false);
    if (BattleField* field = Field()) field->ClearTeam();
    CopyStoredTeam(id);
    ShowEditingTeam();
}

// Changes the team data but not the field, because EndDrag has already put the dragged figure on
// its stand. The caller must make sure that the stand is free and the team not full: writing over
// a member here would leave that member's uid in heroOrder.
void GameplayLogic::AddTeamHero(int32_t pos, const Hero& hero) {
    if (!editingTeam || !ValidPosition(pos)) return;
    TeamChanged(true);
    editingTeam->heroOrder.push_back(hero.heroUid);
    editingTeam->heroes[pos] = hero.heroUid;
    TeamChanged(true);
}

// Takes the hero out of both heroOrder and heroes, which must name the same members, and removes
// the figure from the field. A hero that is not in the team changes neither.
void GameplayLogic::RemoveTeamHero(const Hero& hero) {
    if (!editingTeam) return;
    TeamChanged(true);
    auto& order = editingTeam->heroOrder;
    if (auto it = std::find(order.begin(), order.end(), hero.heroUid); it != order.end()) order.erase(it);
    for (auto it = editingTeam->heroes.begin(); it != editingTeam->heroes.end(); ++it) {
        if (it->second != hero.heroUid) continue;
        // The position is copied before the erase, which invalidates the iterator. The loop has to
        // stop after it for the same reason.
        const int32_t pos = it->first;
        editingTeam->heroes.erase(it);
        if (BattleField* field = Field()) field->RemoveTeamCharacter(pos);
        break;
    }
    TeamChanged(true);
}

void GameplayLogic::SwapTeamHero(int32_t pos, const Hero& hero) {
    if (!editingTeam) return;
    auto standing = editingTeam->heroes.find(pos);
    // Only one of the team's own members can be swapped: the assist's stand has no place in
    // the order to take over.
    if (standing == editingTeam->heroes.end() || standing->second == 0) return;
    TeamChanged(true);
    auto& order = editingTeam->heroOrder;
    // The newcomer takes over the old member's place in the order: with order 11, 12, 13, swapping
    // 12 for 20 gives 11, 20, 13. This must run before the stand is overwritten, as the old uid is
    // what the search looks for.
    if (auto it = std::find(order.begin(), order.end(), standing->second); it != order.end()) *it = hero.heroUid;
    standing->second = hero.heroUid;
    TeamChanged(true);
}

// Needs a team being edited; the callers check that. The assist's stand counts as taken although
// its uid is 0, because the test looks at keys: with stands 0, 1 and 3 in the map the answer is 2.
// Returns -1 when no stand is free.
int32_t GameplayLogic::LowestFreePosition() const {
    for (int32_t pos = 0; pos < HeroTeam::POSITION_COUNT; ++pos)
        if (!editingTeam->heroes.contains(pos)) return pos;
    return -1;
}

// Adds a hero to the lowest free stand; one who is already a member is left alone, not removed.
void GameplayLogic::ChangeHeroTeamState(const Hero& hero) {
    if (!editingTeam || editingTeam->Contains(hero.heroUid)) return;
    // heroOrder holds the team's own heroes without the assist, so this limit is separate from the
    // search for a free stand below, where the assist's stand counts too.
    if (static_cast<int32_t>(editingTeam->heroOrder.size()) >= MAX_TEAM_HEROES) {
        MessageUtils::ShowError(ERROR_TEAM_FULL);
        return;
    }
    const int32_t pos = LowestFreePosition();
    if (pos < 0) {
        MessageUtils::ShowError(ERROR_TEAM_FULL);
        return;
    }
    TeamChanged(true);
    editingTeam->heroes[pos] = hero.heroUid;
    editingTeam->heroOrder.push_back(hero.heroUid);
    if (BattleField* field = Field()) field->AddTeamCharacter(pos, *OwnedTeamHero(hero));
    RefreshHeroList();
}

// Hands out the best hero for one sort type and takes it off the list, so that the next pick
// cannot choose it again. A negative comparison means the first item ranks ahead; on a tie the
// earlier item stays. An empty list gives null.
std::shared_ptr<Hero> GameplayLogic::SelectHero(std::vector<std::shared_ptr<HeroItemData>>& heros,
                                                HeroSortType sortType) {
    if (heros.empty()) return nullptr;
    const auto comparison = HeroItemSorter::GetComparisonByType(sortType);
    size_t best = 0;
    for (size_t i = 1; i < heros.size(); ++i)
        if (comparison && comparison(heros[i], heros[best]) < 0) best = i;
    // Copied out before the erase, which destroys or overwrites the list item that held the
    // pointer.
    std::shared_ptr<Hero> hero = heros[best]->hero;
    heros.erase(heros.begin() + static_cast<std::ptrdiff_t>(best));
    return hero;
}

// A null hero or a bad position is skipped without a word, and the callers rely on that. The order
// of the calls becomes the heroOrder. Marking the team changed and drawing it are left to the
// caller.
void GameplayLogic::PlaceHero(const Hero* hero, int32_t pos) {
    if (!hero || !editingTeam || !ValidPosition(pos)) return;
    editingTeam->heroes[pos] = hero->heroUid;
    editingTeam->heroOrder.push_back(hero->heroUid);
}

// Builds a team in two steps: the list sorted by score is cut to the team size, then the heroes
// left are shared out by role. Each pick removes its hero, so the order of the picks matters: with
// two heroes, the recovery stand and the first defense stand are filled and the other three picks
// get null.
void GameplayLogic::QuickSetTeam() {
    if (!editingTeam) return;
    std::vector<std::shared_ptr<HeroItemData>> list;
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes()) {
        for (const auto& [uid, hero] : *heroes) {
            if (!hero) continue;
            auto item = std::make_shared<HeroItemData>(hero);
            item->UpdateSort();
            list.push_back(std::move(item));
        }
    }
    // With no hero owned the team is kept as it was: emptying it would leave nothing to fight.
    if (list.empty()) return;
    editingTeam->heroes.clear();
    editingTeam->heroOrder.clear();
    HeroItemSorter::SortByType(list, HeroSortType::SORT_BY_SCORE);
    // The test matters: resize on a shorter list would fill it up with null items, which
    // SelectHero would then dereference.
    if (list.size() > static_cast<size_t>(MAX_TEAM_HEROES)) list.resize(MAX_TEAM_HEROES);
    // With fewer than five heroes the stands later in the order stay empty.
    const std::pair<HeroSortType, int32_t> picks[] = {
        // clang-format off
        {HeroSortType::SORT_BY_RECOVERY, QUICK_POS_RECOVERY}, {HeroSortType::SORT_BY_DEFENSE, QUICK_POS_DEFENSE_1},
        {HeroSortType::SORT_BY_DEFENSE, QUICK_POS_DEFENSE_2}, {HeroSortType::SORT_BY_ATTACK, QUICK_POS_ATTACK_1},
        {HeroSortType::SORT_BY_ATTACK, QUICK_POS_ATTACK_2}};
        // clang-format on
    for (const auto& [sortType, pos] : picks) {
        std::shared_ptr<Hero> hero = SelectHero(list, sortType);
        PlaceHero(hero.get(), pos);
    }
    // A uid of 0 reserves the stand for the assist, whether or not one is chosen. SetAssist finds
    // the stand by that 0.
    editingTeam->heroes[QUICK_POS_ASSIST] = 0;
    if (BattleField* field = Field()) field->ClearTeam();
    ShowEditingTeam();
    TeamChanged(true);
}

// Reads the text as pairs of position and hero number: "0,101,3,102" puts hero 101 on stand 0 and
// hero 102 on stand 3, in that order. The whole text is parsed before the team is touched. A pair
// with a bad position or an unknown hero is skipped by PlaceHero.
void GameplayLogic::SetCustomTeam(const std::string& teamStr) {
    if (!editingTeam) return;
    std::vector<int32_t> numbers;
    bool sound = true;
    size_t start = 0;
    // With <= an empty text or one ending in a comma still gets a round with an empty piece, which
    // fails to parse and rejects the text. After a last number, start is size + 1 and the loop
    // ends.
    while (start <= teamStr.size()) {
        size_t end = teamStr.find(',', start);
        if (end == std::string::npos) end = teamStr.size();
        int32_t value = 0;
        const char* first = teamStr.data() + start;
        const char* last = teamStr.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // The second test refuses leftovers such as "12a". from_chars skips no spaces, so "1, 2"
        // fails as well, and so does a number too large for int32_t.
        if (ec != std::errc{} || ptr != last) {
            sound = false;
            break;
        }
        numbers.push_back(value);
        start = end + 1;
    }
    // A text that is not pairs of numbers changes nothing: the tutorial's team stays as it was.
    if (!sound || numbers.empty() || numbers.size() % 2 != 0) {
        engine::LogWarning("custom team \"{}\": not pairs of numbers", teamStr);
        return;
    }
    editingTeam->heroes.clear();
    editingTeam->heroOrder.clear();
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        PlaceHero(HeroDataManager::Instance().GetHero(numbers[i + 1]), numbers[i]);
    if (BattleField* field = Field()) field->ClearTeam();
    ShowEditingTeam();
    TeamChanged(true);
    RefreshHeroList();
}

// Sets the assist, or takes it out when assistPlayer is null. The assist's stand is the entry of
// heroes with uid 0, and heroOrder has no entry for it.
void GameplayLogic::SetAssist(std::shared_ptr<AssistPlayer> assistPlayer, std::optional<int32_t> pos) {
    if (!editingTeam) return;
    auto& heroes = editingTeam->heroes;
    auto reserved = std::find_if(heroes.begin(), heroes.end(), [](const auto& entry) { return entry.second == 0; });
    if (!assistPlayer) {
        lastAssistPlayer.reset();
        editingTeam->assistHero.reset();
        editingTeam->assistPlayerId = 0;
        // Only the figure goes. The entry with uid 0 stays in the map, so the next assist set
        // without a position gets the same stand.
        if (reserved != heroes.end())
            if (BattleField* field = Field()) field->RemoveTeamCharacter(reserved->first);
        TeamChanged(true);
        RefreshHeroList();
        return;
    }
    // A given position comes first, then the stand already reserved, then the lowest free one. A
    // bad position or a full field ends the call before anything is changed.
    int32_t at = -1;
    if (pos) {
        if (!ValidPosition(*pos)) return;
        at = *pos;
    } else if (reserved != heroes.end()) {
        at = reserved->first;
    } else {
        at = LowestFreePosition();
    }
    if (at < 0) return;
    // A member standing where the assist goes leaves the team, so the order keeps no one
    // without a stand.
    if (auto standing = heroes.find(at); standing != heroes.end() && standing->second != 0) {
        auto& order = editingTeam->heroOrder;
        order.erase(std::remove(order.begin(), order.end(), standing->second), order.end());
    }
    // Overwrites the uid of a member standing here, so its entry in the order had to be erased
    // before.
    heroes[at] = 0;
    lastAssistPlayer = assistPlayer;
    editingTeam->assistPlayerId = assistPlayer->playerId;
    editingTeam->assistHero = assistPlayer->assistHero;
    if (BattleField* field = Field())
        if (assistPlayer->assistHero) field->AddTeamAssistCharacter(at, ToFieldAssist(*assistPlayer->assistHero));
    TeamChanged(true);
    RefreshHeroList();
    ShowAssistSkill();
}

void GameplayLogic::ChangeAssistHero(std::shared_ptr<AssistPlayer> assistPlayer) {
    SetAssist(std::move(assistPlayer), std::nullopt);
}

// Null is ignored here, while in ChangeAssistHero it takes the assist out.
void GameplayLogic::ChangeAssistHeroPos(std::shared_ptr<AssistPlayer> assistPlayer, int32_t pos) {
    if (!assistPlayer) return;
    SetAssist(std::move(assistPlayer), pos);
}

// True means that there was nothing to save or that the server accepted the team. False covers a
// missing team, a save still pending and a failed request.
engine::Task<bool> GameplayLogic::SaveTeam() {
    if (!teamChanged) co_return true;
    if (!editingTeam) co_return false;
    // A second save while one is pending would send the same team twice.
    if (saveInFlight) co_return false;
    saveInFlight = true;
    // Clears the flag on each way out from here, the early returns included; a flag left set would
    // block later saves.
    engine::ScopeExit done{[this] { saveInFlight = false; }};
    const int32_t id = editingTeam->teamId;
    if (!HeroDataManager::Instance().FindTeam(id)) {
        engine::LogWarning("save team {}: no stored team of that id", id);
        co_return false;
    }
    // The stored team changes only once the server holds the new one: a refused or lost save
    // leaves it as the server has it and the edit marked unsaved, to be sent again.
    std::shared_ptr<HeroTeam> sent = editingTeam->Copy();
    Proto::CmdSaveHeroTeamReqMsg req;
    *req.mutable_heroteam() = sent->ToData();
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdSaveHeroTeamRspMsg>(CmdCode::SaveHeroTeam, req, true);
    if (result.resultCode != 0) co_return false;
    // Searched for again, because the stored teams may have changed during the wait.
    HeroTeam* stored = HeroDataManager::Instance().FindTeam(id);
    if (!stored) co_return false;
    // Stores the copy that was sent, so that the stored team matches what the server accepted.
    stored->CopyFrom(*sent);
    TeamChanged(false);
    Events::OnHeroTeamChanged.Fire();
    co_return true;
}

// Renames the team by a request of its own, apart from SaveTeam, and leaves the unsaved mark
// alone. The name is taken by value because the coroutine still needs it after the wait, when a
// caller's string might be gone.
engine::Task<bool> GameplayLogic::EditName(std::string newName) {
    if (!editingTeam || nameInFlight) co_return false;
    nameInFlight = true;
    engine::ScopeExit done{[this] { nameInFlight = false; }};
    // The team named is the one edited when the request left, even if the player switches.
    std::shared_ptr<HeroTeam> team = editingTeam;
    Proto::CmdSetHeroTeamNameReqMsg req;
    req.set_teamid(team->teamId);
    req.set_name(newName);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdSetHeroTeamNameRspMsg>(
        CmdCode::SetHeroTeamName, req, false);
    if (result.resultCode != 0) co_return false;
    team->name = newName;
    // The working copy and the stored team are separate objects, so both get the name.
    if (HeroTeam* stored = HeroDataManager::Instance().FindTeam(team->teamId)) stored->name = newName;
    co_return true;
}

int32_t GameplayLogic::GetMonsterAttrValue(double baseAttr, double attrLvGrow, int32_t level) {
    // Growth counts from level 1, which gives the base value, and the sum is rounded up: base 100,
    // growth 12.5 and level 4 give 3 * 12.5 + 100 = 137.5, so 138.
    return static_cast<int32_t>(std::ceil((level - 1) * attrLvGrow + baseAttr));
}

// ---- battle lines ------------------------------------------------------------------------------

int32_t GameplayLogic::GetBattleDialog(int32_t pos, int32_t heroId, int32_t type) {
    // A line set by SetBattleDialog goes before any drawn one and is used up by this request.
    // Inner maps left empty are removed as well. A forced mark for the same position and type
    // stays for a later request.
    if (auto byPos = customBubble.find(pos); byPos != customBubble.end()) {
        if (auto chosen = byPos->second.find(type); chosen != byPos->second.end()) {
            const int32_t id = chosen->second;
            byPos->second.erase(chosen);
            if (byPos->second.empty()) customBubble.erase(byPos);
            return id;
        }
    }
    bool forced = false;
    auto marks = toShowBubble.find(pos);
    if (marks != toShowBubble.end()) forced = marks->second.contains(type);
    engine::Random& source = random ? *random : engine::Random::Global();
    bool hasLine = false;
    // Looks for a usable line before the mark is spent; rows without a positive weight do not
    // count.
    for (const PropBattleDialog* row : PropBattleDialog::GetByHeroId(heroId))
        if (row && row->type == type && row->weight > 0) hasLine = true;
    // Without a line the forced mark waits for a request that can use it.
    if (!hasLine) return 0;
    if (forced) {
        marks->second.erase(type);
        if (marks->second.empty()) toShowBubble.erase(marks);
    }
    return PropBattleDialog::PickLine(heroId, type, forced, source).value_or(0);
}

// The position is ignored: custom lines and forced marks are looked up in GetBattleDialog alone.
// As there, 0 means no line.
int32_t GameplayLogic::GetMonsterBattleDialog(int32_t, int32_t monsterId, int32_t type) {
    engine::Random& source = random ? *random : engine::Random::Global();
    return PropMonsterBattleDialog::PickLine(monsterId, type, source).value_or(0);
}

// A guide line is shown at once, and is dropped if the battle window is not open. Other lines wait
// under their position and type until GetBattleDialog asks; a second one for the same pair
// replaces the first.
void GameplayLogic::SetBattleDialog(int32_t pos, int32_t dialogId) {
    const PropBattleDialog* row = PropBattleDialog::Get(dialogId);
    if (!row) {
        engine::LogWarning("battle line {}: no such line", dialogId);
        return;
    }
    if (row->type == ConstGameplay::BATTLE_DIALOG_GUIDE) {
        if (UIBattle* window = UIManager::Instance().GetUI<UIBattle>()) window->BubbleDialog(0, pos, dialogId).Forget();
        return;
    }
    customBubble[pos][row->type] = dialogId;
}

// The key is the mark. GetBattleDialog tests with contains, so storing false would not clear it.
void GameplayLogic::SetBattleDialogType(int32_t pos, int32_t type) { toShowBubble[pos][type] = true; }

std::string GameplayLogic::GetBattleCondText(int32_t cond, int32_t param) {
    const PropBattleCondition* row = PropBattleCondition::Get(cond);
    if (!row) return {};
    if (cond != ConstGameplay::BATTLE_COND_TURN) return row->text;
    std::string text = row->text;
    const std::string numeral = StringUtils::ToChineseNum(param);
    // The search goes on behind the inserted numeral, so inserted text is not scanned again. In
    // "{0}-{0}" with a numeral one byte long, the second search starts at 1 and finds the mark at
    // 2.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + numeral.size()))
        text.replace(at, 3, numeral);
    return text;
}

}  // namespace game
