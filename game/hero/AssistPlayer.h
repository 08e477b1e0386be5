#pragma once
// Another player's offer of an assist hero for one battle, with the hero's server-computed
// values. The battle takes the attribute values as they come.

#include <cstdint>
#include <memory>
#include <string>

#include "CmdHero.pb.h"
#include "game/protocol/Proto.h"

namespace game {

struct AssistHero {
    int64_t heroUid = 0;
    int32_t heroId = 0;
    int32_t level = 0;
    int32_t rankLv = 0;
    int32_t maxHp = 0;
    int32_t attack = 0;
    int32_t defense = 0;
    int32_t recovery = 0;
    int32_t speed = 0;
    int32_t comboBonus = 0;
    int32_t comboStrengthen = 0;
    int32_t accuStrengthen = 0;
    int32_t mulStrengthen = 0;
    int32_t leaderSkillId = 0;
    int32_t leaderSkillLevel = 0;

    void Load(const Proto::AssistHeroData& data);
};

struct AssistPlayer {
    int64_t playerId = 0;
    int32_t playerLevel = 0;
    std::string playerName;
    std::shared_ptr<AssistHero> assistHero;

    // Copies the scalars and loads a new assist hero from the record.
    void Load(const Proto::AssistPlayerData& data);
};

}  // namespace game
