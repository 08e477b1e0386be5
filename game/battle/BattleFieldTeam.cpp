// The battle field in the team setup: the team on the friend stands, its heroes added,
// replaced and taken off, the hero dragged from the list, and the stands a point falls on.

#include <cmath>

#include "engine/core/Log.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattleObjects.h"
#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"

namespace game {

// Heroes whose uid ownedHero cannot resolve are logged and skipped, so one missing hero does not
// stop the rest of the team from being shown.
void BattleField::ShowTeam(const TeamDisplay& team, int32_t battleType,
                           const std::function<std::optional<TeamHero>(int64_t heroUid)>& ownedHero) {
    // The sides are reset before EnsureSides sets them up again, so no character of an earlier
    // team stays registered on a stand.
    sides = {};
    EnsureSides();
    for (const auto& [pos, uid] : team.heroes) {
        if (uid != 0) {
            // An empty ownedHero function counts as owning nothing, which keeps it from being
            // called and throwing.
            if (auto hero = ownedHero ? ownedHero(uid) : std::nullopt)
                CreateCharacterFromHero(BattleSide::SIDE_FRIEND, pos, *hero);
            else
                engine::LogWarning("team display: hero {} is not owned", uid);
        } else if (BattleModes::IsAssist(battleType) && team.assistHero) {
            // A uid of 0 leaves the stand to the assist hero, placed only in challenge and dungeon
            // battles; otherwise the stand stays empty.
            CreateCharacterFromAssistHero(BattleSide::SIDE_FRIEND, pos, *team.assistHero);
        }
    }
    if (engine::GameObject* markers = standPoints.Get()) markers->SetActive(true);
}

Character* BattleField::AddTeamCharacter(int32_t pos, const TeamHero& hero) {
    return CreateCharacterFromHero(BattleSide::SIDE_FRIEND, pos, hero);
}

Character* BattleField::AddTeamAssistCharacter(int32_t pos, const AssistHeroData& assistHero) {
    // The stand is cleared first. A position maps to column pos % 5 and row pos / 5, so 7 is
    // column 2, row 1.
    if (pos >= 0 && pos < 10 && GetCharacter(BattleSide::SIDE_FRIEND, pos % 5, pos / 5)) RemoveTeamCharacter(pos);
    return CreateCharacterFromAssistHero(BattleSide::SIDE_FRIEND, pos, assistHero);
}

void BattleField::RemoveTeamCharacter(int32_t pos) {
    if (pos < 0 || pos >= 10) return;
    Character* c = GetCharacter(BattleSide::SIDE_FRIEND, pos % 5, pos / 5);
    if (!c) return;
    // The side lets go of the character before its object is recycled, so it never keeps a pointer
    // to a recycled one.
    Side(BattleSide::SIDE_FRIEND)->Remove(*c);
    RecycleOrDestroy(c->GetGameObject());
}

void BattleField::ClearTeam() {
    if (BattleSide* side = Side(BattleSide::SIDE_FRIEND)) side->ClearAll();
}

// The caller gets a character that this method puts on no stand, showing its team info with the
// level in place of its top info.
Character* BattleField::CreateDragCharacterFromHero(int32_t side, const TeamHero& hero) {
    Character* c = SpawnCharacter(side, 0);
    if (!c) return nullptr;
    c->assist = false;
    c->LoadFromHero(hero);
    c->UpdateHp();
    c->InitializeCharacter();
    if (engine::GameObject* info = c->topInfo.Get()) info->SetActive(false);
    if (engine::GameObject* info = c->teamInfo.Get()) info->SetActive(true);
    if (engine::TextMesh* text = c->levelText.Get()) text->text = TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, c->level);
    return c;
}

bool BattleField::InRange(engine::Vec3 standPos, engine::Vec3 pos) {
    // Both limits are exclusive and z is ignored: from a stand at (0, 0), (0.9, 0.6) is in range
    // and (1, 0) is not.
    return std::abs(standPos.x - pos.x) < 1 && std::abs(standPos.y - pos.y) < 0.7f;
}

bool BattleField::InStartRange(engine::Vec3 standPos, engine::Vec3 pos) {
    // Reaches further up than down: for a stand at y 2, pos.y must lie between 1.5 and 3.
    return std::abs(pos.x - standPos.x) < 0.8f && pos.y - 1 < standPos.y && standPos.y < pos.y + 0.5f;
}

bool BattleField::InAimRange(engine::Vec3 standPos, engine::Vec3 pos) {
    return std::abs(pos.x - standPos.x) < 0.8f && standPos.y < pos.y && pos.y < standPos.y + 2.5f;
}

bool BattleField::InRange(int32_t sx, int32_t sy, engine::Vec3 pos) const {
    return InRange(GetCharacterPosition(BattleSide::SIDE_FRIEND, sx, sy), pos);
}

// Where ranges overlap, the lower column wins, then row 0.
Character* BattleField::SelectCharacterByPos(engine::Vec3 loc) const {
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 2; ++y)
            if (Character* c = GetCharacter(BattleSide::SIDE_FRIEND, x, y);
                c && InStartRange(GetCharacterPosition(BattleSide::SIDE_FRIEND, x, y), loc))
                return c;
    return nullptr;
}

void BattleField::SetCharacter(int32_t side, int32_t x, int32_t y, Character* character) {
    EnsureSides();
    BattleSide* s = Side(side);
    if (!s) return;
    // The occupant only leaves the side; its object is not recycled here. A null character
    // therefore just empties the stand.
    if (Character* occupant = s->At(x, y)) s->Remove(*occupant);
    if (!character) return;
    // The stand is written before Add, which is given nothing but the character.
    character->standX = x;
    character->standY = y;
    s->Add(*character);
}

void BattleField::RemoveCharacter(Character& character) {
    if (BattleSide* s = Side(character.side)) s->Remove(character);
}

}  // namespace game
