/*
 * Fixed address prefixes and a few complete addresses, kept as compile-time C strings to which a
 * name is joined before an asset is asked for.
 */
#pragma once
// The asset-address roots. A root ends with "/" and is followed by a file name from a table
// field: pictures carry their own extension, object templates get ".prefab" appended.

namespace game {

// The constants are plain const char*, so one side of a + must be a std::string: BEAD_ROOT +
// std::string("a.png") gives "Assets/Art/Gameplay/Board/Beads/a.png", while adding an integer id
// would compile and merely move the pointer.
struct Paths {
    static constexpr const char* BATTLE_ELEMENT_ROOT = "Assets/Art/Gameplay/Battle/Element/";
    static constexpr const char* CONSTELLATION_ROOT = "Assets/Prefabs/Constellation/";
    static constexpr const char* BEAD_ROOT = "Assets/Art/Gameplay/Board/Beads/";
    // Same folder as CHARACTER_HEAD_ROOT below; the two literals are independent, so moving the
    // folder means changing both.
    static constexpr const char* HEAD_ROOT = "Assets/Art/Avatar/Head/";
    static constexpr const char* BEAD_BUFF_ROOT = "Assets/Prefabs/Gameplay/Buff/";
    static constexpr const char* AUDIO_ROOT = "Assets/Audio/";
    static constexpr const char* PLOT_MAP_ROOT = "Assets/Art/Map/Background/";
    static constexpr const char* BOOM_ROOT = "Assets/Prefabs/Gameplay/Board/Boom/";
    static constexpr const char* EQUIP_BIG_IMAGE_ROOT = "Assets/Art/Avatar/Equip/";
    static constexpr const char* SKILL_ICON_ROOT = "Assets/Art/Icon/Skill/";
    static constexpr const char* PACK_ICON_ROOT = "Assets/Art/Icon/Pack/";
    static constexpr const char* CHARACTER_FIGURE_ROOT = "Assets/Prefabs/Avatar/Character/";
    // The closing slash also keeps neighbours apart: "Avatar/Sd/" is no prefix of "Avatar/SdUI/",
    // though "Avatar/Sd" would be.
    static constexpr const char* CHARACTER_SD_ROOT = "Assets/Prefabs/Avatar/Sd/";
    static constexpr const char* CHARACTER_FLY_ROOT = "Assets/Prefabs/Avatar/Fly/";
    static constexpr const char* CHARACTER_HIT_ROOT = "Assets/Prefabs/Avatar/Hit/";
    static constexpr const char* CHARACTER_SD_UI_ROOT = "Assets/Prefabs/Avatar/SdUI/";
    static constexpr const char* CHARACTER_CARD_ROOT = "Assets/Art/Avatar/Card/";
    // Lies inside CHARACTER_CARD_ROOT, so a test for that prefix matches these addresses too.
    static constexpr const char* EQUIP_CARD_ROOT = "Assets/Art/Avatar/Card/Equip/";
    static constexpr const char* PLOT_ICON_ROOT = "Assets/Art/Icon/Plot/";
    static constexpr const char* CHARACTER_HEAD_ROOT = "Assets/Art/Avatar/Head/";
    static constexpr const char* CHARACTER_PLOT_ROOT = "Assets/Art/Avatar/Plot/";
    static constexpr const char* CHARACTER_TAG_ROOT = "Assets/Art/Avatar/Tag/";
    static constexpr const char* CHARACTER_BANNER_ROOT = "Assets/Art/Avatar/Banner/";
    static constexpr const char* CHARACTER_POOL_ROOT = "Assets/Art/Avatar/Pool/";
    static constexpr const char* CHARACTER_SUMMON_ROOT = "Assets/Art/Avatar/Summon/";
    static constexpr const char* CHARACTER_ACTIVITY_ROOT = "Assets/Art/Avatar/Activities/";
    static constexpr const char* ITEM_ICON_ROOT = "Assets/Art/Icon/Item/";
    static constexpr const char* EQUIP_ICON_ROOT = "Assets/Art/Icon/Equip/";
    static constexpr const char* EQUIP_ITEM_ICON_ROOT = "Assets/Art/Icon/Equipitemicon/";
    static constexpr const char* HERO_ICON_ROOT = "Assets/Art/Icon/Hero/";
    // A complete address, used as it stands with nothing appended. The picture sits in the
    // ITEM_ICON_ROOT folder, not under EQUIP_ICON_ROOT.
    static constexpr const char* EQUIP_ICON_PATH = "Assets/Art/Icon/Item/equip.png";
    static constexpr const char* CURRENCY_ICON_ROOT = "Assets/Art/Icon/Resource/";
    // Complete like the next one; both pictures live in the CURRENCY_ICON_ROOT folder, so moving
    // that root means changing these literals too.
    static constexpr const char* HERO_EXP_ICON_PATH = "Assets/Art/Icon/Resource/heroexp.png";
    static constexpr const char* PLAYER_EXP_ICON_PATH = "Assets/Art/Icon/Resource/playerexp.png";
    static constexpr const char* LOAD_BACKGROUND_ROOT = "Assets/Art/UI/Loading/Bg/";
    static constexpr const char* TRAIN_IMAGE_ROOT = "Assets/Art/UI/Train/";
    static constexpr const char* DUNGEON_IMAGE_ROOT = "Assets/Art/UI/Dungeon/";
    static constexpr const char* BUILDING_ICON_ROOT = "Assets/Art/Wonderland/Buildings/";
    // Nested two deep: this folder is inside BUILDING_PREFAB_ROOT, which is inside
    // WOBJ_PREFAB_ROOT, so code that tells addresses apart by root must test the longest first.
    static constexpr const char* BUILDING_APPEARANCE_PREFAB_ROOT = "Assets/Prefabs/Wonderland/Buildings/Appearance/";
    static constexpr const char* WONDERLAND_ICON_ROOT = "Assets/Art/Wonderland/";
    static constexpr const char* BUILDING_PREFAB_ROOT = "Assets/Prefabs/Wonderland/Buildings/";
    static constexpr const char* WOBJ_PREFAB_ROOT = "Assets/Prefabs/Wonderland/";
    // The placeholder an interface image shows while its sprite loads.
    static constexpr const char* EMPTY_PATH = "Assets/Art/UI/Common/empty.png";
};

}  // namespace game
