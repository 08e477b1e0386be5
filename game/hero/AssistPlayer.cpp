/*
 * Unpacks protocol records into plain structs; the player's load hands its nested hero record to
 * the hero's load, and values are neither checked nor recomputed.
 */
#include "game/hero/AssistPlayer.h"

namespace game {

void AssistHero::Load(const Proto::AssistHeroData& data) {
    heroUid = data.herouid();
    heroId = data.heroid();
    level = data.level();
    rankLv = data.ranklv();
    maxHp = data.maxhp();
    attack = data.attack();
    defense = data.defense();
    recovery = data.recovery();
    speed = data.speed();
    comboBonus = data.combobonus();
    comboStrengthen = data.combostrengthen();
    accuStrengthen = data.accustrengthen();
    mulStrengthen = data.mulstrengthen();
    leaderSkillId = data.leaderskillid();
    leaderSkillLevel = data.leaderskilllevel();
}

void AssistPlayer::Load(const Proto::AssistPlayerData& data) {
    playerId = data.playerid();
    playerLevel = data.playerlevel();
    playerName = data.playername();
    // Whoever still holds the pointer from an earlier load keeps that hero's values untouched.
    assistHero = std::make_shared<AssistHero>();
    assistHero->Load(data.assisthero());
}

}  // namespace game
