#pragma once
// What the social windows ask of subsystems built beside them: the owned heroes and their
// rank texts (heroes), the small interface figure of a hero (heroes), the last battle's assist
// player (battle flow) and the battle board's bead redraw (battle). Each of those subsystems fills its slots when it registers; an empty
// slot answers as if nothing were owned or shown, so the social windows work in a build that
// lacks them. Whether a hero id is owned is read from the hero store port of player state.
//
// Main thread only. The slots are cleared with the process (a test host resets them).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

class SocialFeatureHooks : public Singleton<SocialFeatureHooks> {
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

    // Whether a hero of this id is owned (the hero store port; false without one).
    static bool HasHero(int32_t heroId);
    static std::optional<OwnedHeroInfo> FindHero(int64_t heroUid);
    static std::string RankString(int32_t rankLv);
};

}  // namespace game
