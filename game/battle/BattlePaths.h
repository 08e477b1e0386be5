#pragma once
// The asset addresses of the battle's own objects and pictures. Templates get ".prefab" after
// their name; the per-element and per-figure ones take their names from the element and
// battle-character tables under the roots of Paths.

#include <string>
#include <string_view>

namespace game {

struct BattlePaths {
    static constexpr const char* GAMEPLAY_PREFAB = "Assets/Prefabs/Gameplay/Board/Gameplay.prefab";
    static constexpr const char* BEAD_PREFAB = "Assets/Prefabs/Gameplay/Board/Bead.prefab";
    static constexpr const char* BLOCK_PREFAB = "Assets/Prefabs/Gameplay/Board/Block.prefab";
    // The battle folder (characters, damage and cure numbers).
    static constexpr const char* BATTLE_ROOT = "Assets/Prefabs/Gameplay/Battle/";
    // The effect folder (heal cast, healed effect) and its hit-effect folder.
    static constexpr const char* EFFECT_ROOT = "Assets/Prefabs/Gameplay/Effects/";
    static constexpr const char* HIT_EFFECT_ROOT = "Assets/Prefabs/Gameplay/Effects/Hit/";
    static constexpr const char* HINT_ROOT = "Assets/Art/Gameplay/Hint/";
    static constexpr const char* STAND_SPRITE = "Assets/Art/Gameplay/stand.png";
    // The key of the pool of empty swap pivots.
    static constexpr const char* TURN_POOL_ID = "GameplayTurnPivot";

    static std::string Prefab(std::string_view root, std::string_view name) {
        return std::string(root) + std::string(name) + ".prefab";
    }
    static std::string Asset(std::string_view root, std::string_view name) {
        return std::string(root) + std::string(name);
    }
};

}  // namespace game
