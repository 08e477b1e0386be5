#pragma once
// What the social windows ask of subsystems built beside them: the owned heroes and their
// rank texts (heroes), the small interface figure of a hero (heroes), the last battle's assist
// player (battle flow) and the battle board's bead redraw (battle). The composition root fills
// every slot with its owner; one left empty after start-up is an error that the start-up audit
// names. An empty slot answers as if nothing were owned or shown. Whether a hero id is owned is read from the hero store port of player state.
//
// Main thread only. The slots are cleared with the process (a test host resets them).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/SeamSlots.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace game {

// One owned hero as the profile's assist block shows it.
struct OwnedHeroInfo {
    int64_t heroUid = 0;
    int32_t heroId = 0;
    int32_t level = 0;
    int32_t rankLv = 0;
};

// The assist player of the last battle, as the add-friend prompt shows it.
struct AssistPlayerInfo {
    int64_t playerId = 0;
    std::string playerName;
    int32_t playerLevel = 0;
    int32_t heroId = 0;
    int32_t heroLevel = 0;
};

class SocialFeaturePort : public Singleton<SocialFeaturePort> {
public:
    struct Hero {
        // The owned hero of a unique id; none when it is not owned.
        std::function<std::optional<OwnedHeroInfo>(int64_t heroUid)> findHero;
        // The rank text of a rank level.
        std::function<std::string(int32_t rankLv)> rankString;
        // Shows the figure template at `path` in the figure widget `figure`, looping its idle
        // animation; the same path again does nothing.
        std::function<void(engine::GameObject& figure, const std::string& path)> loadCharacterUI;
    } hero;

    struct BattleFlow {
        // The assist player of the last battle; none without an assist.
        std::function<std::optional<AssistPlayerInfo>()> lastAssistPlayer;
        // Friend points gained through the last assist (0: none).
        std::function<int32_t()> lastFriendPoint;
        // The battle flow waits for the add-friend prompt until this is set true.
        std::function<void(bool)> setAddFriendAskEnd;
    } battleFlow;

    struct Battle {
        // Redraws every bead of the board with its usable or unusable look, when the battle
        // board is the current scene component.
        std::function<void()> updateBeadValid;
    } battle;

    // Every slot by name, for the start-up audit.
    SeamSlots Slots() const {
        using Slot = std::function<void()>;
        static_assert(sizeof(Hero) == 3 * sizeof(Slot) && sizeof(BattleFlow) == 3 * sizeof(Slot) &&
                          sizeof(Battle) == 1 * sizeof(Slot),
                      "every member is a slot: list a new one below");
        SeamSlots all("SocialFeaturePort");
        all.Append(all.Group("hero")
                       .Add("findHero", hero.findHero)
                       .Add("rankString", hero.rankString)
                       .Add("loadCharacterUI", hero.loadCharacterUI));
        all.Append(all.Group("battleFlow")
                       .Add("lastAssistPlayer", battleFlow.lastAssistPlayer)
                       .Add("lastFriendPoint", battleFlow.lastFriendPoint)
                       .Add("setAddFriendAskEnd", battleFlow.setAddFriendAskEnd));
        all.Append(all.Group("battle").Add("updateBeadValid", battle.updateBeadValid));
        return all;
    }

    // Whether a hero of this id is owned (the hero store port; false without one).
    static bool HasHero(int32_t heroId);
    static std::optional<OwnedHeroInfo> FindHero(int64_t heroUid);
    static std::string RankString(int32_t rankLv);
};

}  // namespace game
