/*
 * Registers the battle's components with the template reader, serves the templates that the
 * battle-character table names, and lists the pools and sprites to load before a battle. Both
 * loader lists begin with a BattleTemplateLoader, which registers the components and attaches a
 * CharacterTemplateSource to the current catalogue. That provider matches an address against the
 * table and answers with JSON that includes a base template and lays the row's own parts over it.
 * The lists read the config tables while they are being built, so the tables must be loaded before
 * the Add functions are called, not merely before the steps run.
 */
#include "game/battle/BattleAssets.h"

#include <memory>
#include <set>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetProvider.h"
#include "engine/core/Service.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/text/Json.h"
#include "game/battle/BaseCharacter.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattlePaths.h"
#include "game/battle/Bead.h"
#include "game/battle/Character.h"
#include "game/battle/DamageText.h"
#include "game/battle/ElementText.h"
#include "game/battle/GameControl.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SkillHead.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropElement.h"
#include "game/config/PropHero.h"
#include "game/config/PropMonster.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/StandInArtMaker.h"
#include "game/ui/UIWidgets.h"

namespace game {

namespace {

using engine::Json;
using TR = engine::TemplateReader;

// BattleField.cpp keeps its own array of these names and fetches the pools by them, so a name
// changed here must change there too.
const char* const kHitEffects[5] = {"HitFire", "HitWater", "HitWood", "HitLight", "HitDark"};
// This hero's token counts as a bead picture even when its row is not marked deployed.
constexpr int32_t LIFE_HERO = 1000;

// substr clamps the length, so an `s` shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The element of a battle-character row: its hero's, else its monster's; 0 when none uses it.
int32_t ElementOfCharacter(int32_t characterId) {
    // When several heroes share a character row, the first one in the table's iteration order
    // gives the element.
    for (const auto& [id, hero] : PropHero::GetData())
        if (hero->character == characterId) return hero->element;
    for (const auto& [id, monster] : PropMonster::GetData())
        if (monster->character == characterId) return monster->element;
    // Callers still build an address from 0: a hit effect would then ask for the picture
    // "Hit0.png".
    return 0;
}

// Joins kind and element number into a file name: "Fly" with element 3 gives "Fly3.png" under the
// effect art root.
std::string EffectArt(const char* kind, int32_t element) {
    return std::string(StandInArtMaker::BATTLE_EFFECT_ART_ROOT) + kind + std::to_string(element) + ".png";
}

// The templates the battle-character table names, one per row and column: each is the one
// template file of its kind with the row's own parts laid over it (the figure's clip file, the
// element's pictures), so that the template layer reads it like any file. A file stored at the
// address wins: this provider is asked after the others.
class CharacterTemplateSource : public engine::IAssetProvider {
public:
    std::optional<std::string> Read(std::string_view address) override {
        constexpr std::string_view suffix = ".prefab";
        // The `<=` turns away an address that is nothing but the suffix, and it runs first so that
        // the unsigned subtraction after it cannot wrap.
        if (address.size() <= suffix.size() || address.substr(address.size() - suffix.size()) != suffix) return std::nullopt;
        // Cuts out the name between a root folder and the suffix, or gives nothing when the
        // address lies elsewhere.
        const auto stemAfter = [&](std::string_view root) -> std::optional<std::string> {
            if (!StartsWith(address, root)) return std::nullopt;
            const std::string_view rest = address.substr(root.size(), address.size() - root.size() - suffix.size());
            // A slash means a subfolder. Such names are declined here, so only files directly
            // under the root are compared with the table.
            if (rest.empty() || rest.find('/') != std::string_view::npos) return std::nullopt;
            return std::string(rest);
        };
        // Once a root matches, the other roots are not tried: a figure name without a row falls
        // through to the final nullopt.
        if (auto sd = stemAfter(Paths::CHARACTER_SD_ROOT)) {
            for (const auto& [id, row] : PropCharacter::GetData())
                if (row->sd == *sd) return Figure(*sd);
        } else if (auto hit = stemAfter(Paths::CHARACTER_HIT_ROOT)) {
            // The first row with this hit name decides the element, so rows that share a hit
            // template also share its picture.
            for (const auto& [id, row] : PropCharacter::GetData())
                if (row->hit == *hit) return Effect(BattleAssets::HIT_PREFAB, *hit, EffectArt("Hit", ElementOfCharacter(id)), "flash");
        } else if (auto fly = stemAfter(Paths::CHARACTER_FLY_ROOT)) {
            // The empty part name puts the picture on the template's root, whereas the hit effect
            // carries it on its "flash" part.
            for (const auto& [id, row] : PropCharacter::GetData())
                if (row->fly == *fly) return Effect(BattleAssets::FLY_PREFAB, *fly, EffectArt("Fly", ElementOfCharacter(id)), "");
        }
        return std::nullopt;
    }

private:
    // The figure's clip file is named after the figure, so that its stand-in shows whose it is.
    static std::string Figure(const std::string& sd) {
        Json figure = Json::object();
        figure["type"] = "SkeletonAnimation";
        figure["skeleton"] = BattleAssets::FigureSkeleton(sd);
        Json node = Json::object();
        node["include"] = BattleAssets::FIGURE_PREFAB;
        node["name"] = sd;
        // Only the part "body" is overlaid; whatever else the figure has comes from the included
        // template.
        node["set"]["body"]["components"] = Json::array({figure});
        return node.dump();
    }
    // The picture goes on the part at path `part` of the template ("" for its root).
    static std::string Effect(const char* base, const std::string& name, const std::string& sprite, const std::string& part) {
        Json look = Json::object();
        look["type"] = "SpriteRenderer";
        look["sprite"] = sprite;
        Json node = Json::object();
        node["include"] = base;
        node["name"] = name;
        // The root's components sit directly on the node, while a named part is reached through
        // the include's "set" entry.
        if (part.empty())
            node["components"] = Json::array({look});
        else
            node["set"][part]["components"] = Json::array({look});
        return node.dump();
    }
};

// Attaches the table-named templates to a catalogue once.
class BattleTemplateSources {
public:
    // The provider is added as a side effect of construction, so it is attached as often as this
    // object is built. RegisterTemplates builds it through the engine's service lookup to keep
    // that to once.
    explicit BattleTemplateSources(engine::Engine& engine) {
        engine::AssetCatalogue::Of(engine).AddProvider(std::make_shared<CharacterTemplateSource>());
    }
};

}  // namespace

// For the figure "a1" this gives "Assets/Art/Avatar/Sd/a1.json". CharacterTemplateSource writes
// the same address into the figure's template.
std::string BattleAssets::FigureSkeleton(std::string_view sd) {
    return std::string(FIGURE_SKELETON_ROOT) + std::string(sd) + ".json";
}

void BattleAssets::RegisterComponents() {
    // The initialiser of a local static runs on the first call only, which is what makes repeated
    // calls harmless; the value itself carries no meaning.
    static const bool registered = [] {
        RegisterUIWidgetComponents();
        auto& r = engine::ComponentRegistry::Global();
        r.Register<Gameplay>("Gameplay");
        // The lambda fills the fields from the component's JSON. A missing multiAtk reads as
        // false, and a skillHeadTemplate left unset is looked up by name in BattleField::Awake.
        r.Register<BattleField>("BattleField", [](BattleField& f, const Json& j, TR& reader) {
            f.multiAtk = TR::Bool(j, "multiAtk", false);
            f.skillHeadTemplate = RefTo<engine::GameObject>(j, "skillHeadTemplate", reader);
        });
        r.Register<GameControl>("GameControl");
        r.Register<Bead>("Bead", [](Bead& b, const Json& j, TR& reader) { b.image = RefTo<engine::SpriteRenderer>(j, "image", reader); });
        r.Register<Character>("Character");
        r.Register<CharacterAsset>("CharacterAsset",
                                   [](CharacterAsset& a, const Json& j, TR& reader) { a.body = RefTo<engine::SkeletonAnimation>(j, "body", reader); });
        r.Register<DamageText>("DamageText",
                               [](DamageText& d, const Json& j, TR& reader) { d.textNum = RefTo<engine::TextMesh>(j, "textNum", reader); });
        r.Register<ElementText>("ElementText", [](ElementText& e, const Json& j, TR& reader) {
            e.text = RefTo<engine::TextMesh>(j, "text", reader);
            e.addText = RefTo<engine::TextMesh>(j, "addText", reader);
        });
        r.Register<SkillHead>("SkillHead", [](SkillHead& h, const Json& j, TR& reader) {
            h.head = RefTo<engine::SpriteRenderer>(j, "head", reader);
            h.effect = RefTo<engine::SkeletonAnimation>(j, "effect", reader);
            h.qualityState = RefTo<CompositeStateHolder>(j, "qualityState", reader);
        });
        return true;
    }();
    (void)registered;
}

void BattleAssets::RegisterTemplates(engine::AssetCatalogue& catalogue) {
    RegisterComponents();
    // Fetched only for the effect of its constructor; the returned service is not used.
    engine::Service<BattleTemplateSources>(catalogue.GetEngine());
}

// Takes whichever catalogue is current at the moment of the call.
void BattleAssets::RegisterTemplates() { RegisterTemplates(engine::AssetCatalogue::Current()); }

std::vector<std::string> BattleAssets::BeadPictures(const std::vector<int32_t>& heroIds) {
    // A set, so heroes sharing a token yield one address, and the result comes out sorted by
    // picture name.
    std::set<std::string> pictures{std::string(Gameplay::SEAL_IMAGE)};
    // An id without a hero row and a hero without a token are both skipped, so callers may pass
    // ids unchecked.
    const auto add = [&](const PropHero* hero) {
        if (hero && !hero->token.empty()) pictures.insert(hero->token);
    };
    // Every hero that can stand on a side, the life element's default, the element defaults
    // (the combo challenge's beads) and the battle's own.
    for (const auto& [id, hero] : PropHero::GetData())
        if (id == LIFE_HERO || hero->deployed) add(hero);
    // Slot 0 is skipped in both element arrays. Here the slots hold hero ids, whose tokens are the
    // pictures; the invalid-element array further down holds picture names directly.
    for (size_t e = 1; e < Gameplay::elementDefaultImages.size(); ++e) add(PropHero::Get(Gameplay::elementDefaultImages[e]));
    for (int32_t heroId : heroIds) add(PropHero::Get(heroId));
    for (size_t i = 1; i < Gameplay::elementInvalidImages.size(); ++i) pictures.insert(std::string(Gameplay::elementInvalidImages[i]));
    std::vector<std::string> addresses;
    for (const std::string& picture : pictures) addresses.push_back(std::string(Paths::BEAD_ROOT) + picture);
    return addresses;
}

void BattleAssets::AddBoardLoaders(LoaderList& loaders, const std::vector<int32_t>& heroIds) {
    // Put ahead of the pools because the bead and effect templates can only be read with their
    // components registered.
    loaders.push_back(std::make_shared<BattleTemplateLoader>());
    ObjPoolManager::AddLoader(loaders, BattlePaths::BEAD_PREFAB);
    ObjPoolManager::AddLoader(loaders, BattlePaths::BLOCK_PREFAB);
    // Contributes an overlay and two clear effects per element row, so a new row is loaded without
    // a change here.
    for (const auto& [id, row] : PropElement::GetData()) {
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BEAD_BUFF_ROOT, row->buff));
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom1));
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom2));
    }
    for (const std::string& picture : BeadPictures(heroIds)) ResourceCache::AddSpriteLoader(loaders, picture);
    for (const char* hint : {"start.png", "end.png", "turn.png", "straight.png", "finger.png"})
        ResourceCache::AddSpriteLoader(loaders, BattlePaths::Asset(BattlePaths::HINT_ROOT, hint));
}

// BattleField's Initialize and InitializeBase fetch these pools by the same paths. A template
// added to one side must be added to the other, or the field asks for a pool that was not loaded.
void BattleAssets::AddBattleFieldLoaders(LoaderList& loaders) {
    // The board's list holds this step as well; running it twice registers nothing twice.
    loaders.push_back(std::make_shared<BattleTemplateLoader>());
    for (const char* name : {"Character", "Damage", "Cure"})
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, name));
    for (const char* hit : kHitEffects) ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::HIT_EFFECT_ROOT, hit));
    for (const char* effect : {"Cast", "Recover"})
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, effect));
    for (const auto& [id, row] : PropElement::GetData())
        ResourceCache::AddSpriteLoader(loaders, std::string(Paths::BATTLE_ELEMENT_ROOT) + row->icon);
    // MakeStandPoints draws its ten markers with this sprite and expects it to be loaded already.
    ResourceCache::AddSpriteLoader(loaders, BattlePaths::STAND_SPRITE);
}

engine::Task<bool> BattleTemplateLoader::Load() {
    // Uses the overload without arguments, so the catalogue is picked when the step runs, not when
    // it is queued.
    BattleAssets::RegisterTemplates();
    co_return true;
}

}  // namespace game
