#include "game/battle/BattleAssets.h"

#include <memory>
#include <set>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Colliders.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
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
#include "game/core/ObjPoolManager.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

using engine::GameObject;
using Root = std::unique_ptr<GameObject>;

struct Clip {
    const char* name;
    float duration;
    float hitAt = -1;  // time of a "hit" event; none below 0
};

std::shared_ptr<const engine::SkeletonData> Clips(std::string name, std::initializer_list<Clip> clips) {
    std::vector<engine::SkeletonClip> list;
    for (const Clip& c : clips) {
        std::vector<engine::SkeletonTimeline> timelines{engine::SkeletonTimeline{"bone", {}}};
        if (c.hitAt >= 0) timelines.push_back(engine::SkeletonTimeline{"event", {engine::SkeletonEvent{"hit", c.hitAt, 0}}});
        list.emplace_back(c.name, c.duration, std::move(timelines));
    }
    return std::make_shared<const engine::SkeletonData>(std::move(name), std::move(list));
}

engine::SkeletonAnimation& AddFigure(GameObject& object, std::shared_ptr<const engine::SkeletonData> data, bool loop) {
    auto& figure = object.AddComponent<engine::SkeletonAnimation>();
    figure.SetSkeletonData(std::move(data));
    figure.loop = loop;
    return figure;
}

engine::SpriteRenderer& AddSprite(GameObject& object, engine::Vec2 size, engine::Color color = engine::Color::White()) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.size = size;
    renderer.color = color;
    return renderer;
}

engine::TextMesh& AddText(GameObject& object, float fontSize) {
    auto& text = object.AddComponent<engine::TextMesh>();
    text.fontSize = fontSize;
    return text;
}

GameObject& Child(GameObject& parent, const char* name, engine::Vec3 at = {}) {
    GameObject& child = parent.CreateChild(name);
    child.GetTransform().SetLocalPosition(at);
    return child;
}

SpriteProgressBar& AddBar(GameObject& object, float width, float height, engine::Color color) {
    auto& bar = object.AddComponent<SpriteProgressBar>();
    bar.maxWidth = width;
    bar.bar = engine::Ref<engine::SpriteRenderer>(AddSprite(Child(object, "bar"), {width, height}, color));
    return bar;
}

// A holder whose states tint `target` with `colors`, one state each.
void AddTints(GameObject& object, engine::SpriteRenderer& target, std::initializer_list<engine::Color> colors) {
    auto& holder = object.AddComponent<CompositeStateHolder>();
    for (const engine::Color& color : colors) {
        CompositeState state;
        PropertySetter setter;
        setter.targetType = PropertyTargetType::SpriteRendererColor;
        setter.spriteRendererColorSetter.target = engine::Ref<engine::SpriteRenderer>(target);
        setter.spriteRendererColorSetter.color = color;
        state.properties.push_back(setter);
        holder.states->push_back(state);
    }
}

void AddValueLabel(GameObject& parent, const char* name) {
    GameObject& label = Child(parent, name);
    AddText(Child(label, "text"), 0.45f);
    AddText(Child(label, "addText", {0.6f, 0, 0}), 0.3f);
    label.AddComponent<ElementText>();
}

Root BuildGameplay() {
    Root root = GameObject::CreateDetached("Gameplay");
    root->AddComponent<Gameplay>();

    GameObject& top = Child(*root, "top", {0, 10.75f, 0});
    GameObject& field = Child(top, "battleField", {0, -7.2f, 0});
    field.AddComponent<BattleField>();
    // The field's touch area reaches from above the stands down past the screen's bottom edge:
    // the team setup's hero strip lies below the field line (y -5.6), and a hero is pulled
    // from there onto a stand. In a battle a press there hits no stand and aims at nothing.
    auto& fieldArea = field.AddComponent<engine::BoxCollider2D>();
    fieldArea.size = {12.42f, 18.7f};
    fieldArea.offset = {0, -5.55f};
    GameObject& head = Child(field, "skillHead");
    head.SetActive(false);
    auto& portrait = AddSprite(Child(head, "head"), {1.5f, 1.5f});
    AddFigure(Child(head, "effect"), Clips("SkillHeadGlow", {{"huo", 1}, {"shui", 1}, {"mu", 1}, {"guang", 1}, {"ying", 1}}), true);
    AddTints(head, portrait,
             {engine::Color(0.8f, 0.8f, 0.8f), engine::Color(0.4f, 0.8f, 0.4f), engine::Color(0.4f, 0.6f, 1),
              engine::Color(0.8f, 0.5f, 1), engine::Color(1, 0.8f, 0.3f)});
    head.AddComponent<SkillHead>();

    GameObject& bottom = Child(*root, "bottom", {0, -5.84f, 0});
    GameObject& board = Child(bottom, "board");
    board.AddComponent<GameControl>();
    auto& touchArea = board.AddComponent<engine::BoxCollider2D>();
    touchArea.size = {12.42f, 10.35f};
    GameObject& colli = Child(board, "colli", {0, 0, 2});
    // An octagon a little larger than a cell: the finger must leave it before a step is taken.
    auto& cell = colli.AddComponent<engine::PolygonCollider2D>();
    constexpr float r = 1.2f, c = 0.5f;
    cell.points = {{-c, -r}, {c, -r}, {r, -c}, {r, c}, {c, r}, {-c, r}, {-r, c}, {-r, -c}};

    GameObject& timeBar = Child(bottom, "timeBar", {0, 5.55f, -0.5f});
    AddBar(timeBar, 12.0f, 0.3f, engine::Color(1, 0.85f, 0.2f));
    GameObject& comboInfo = Child(bottom, "comboInfo", {4.2f, 6.6f, -3});
    AddText(Child(comboInfo, "comboText"), 1.0f);
    GameObject& common = Child(bottom, "effectComboCommon", {4.2f, 6.6f, -3.1f});
    AddFigure(common, Clips("ComboCommon", {{"animation", 0.6f}}), false);
    common.SetActive(false);
    GameObject& special = Child(bottom, "effectComboSp", {4.2f, 6.6f, -3.2f});
    AddFigure(special,
              Clips("ComboSpecial", {{"bai", 0.8f}, {"lv", 0.8f}, {"lan", 0.8f}, {"zi", 0.8f}, {"cheng", 0.8f}, {"hong", 0.8f}, {"RGB", 0.8f}}),
              false);
    special.SetActive(false);
    return root;
}

Root BuildBead() {
    Root root = GameObject::CreateDetached("Bead");
    AddSprite(*root, {1.9f, 1.9f});
    root->AddComponent<Bead>();
    return root;
}

Root BuildBlock() {
    Root root = GameObject::CreateDetached("Block");
    auto& look = AddSprite(*root, {2.07f, 2.07f});
    AddTints(*root, look, {engine::Color(0.35f, 0.3f, 0.25f), engine::Color(0.45f, 0.4f, 0.33f)});
    return root;
}

Root BuildSprite(const std::string& name, engine::Vec2 size) {
    Root root = GameObject::CreateDetached(name);
    AddSprite(*root, size);
    return root;
}

Root BuildEffect(const std::string& name, Clip clip, bool loop) {
    Root root = GameObject::CreateDetached(name);
    AddSprite(*root, {1.2f, 1.2f});
    AddFigure(*root, Clips(name, {clip}), loop);
    return root;
}

Root BuildFigure(const std::string& name) {
    Root root = GameObject::CreateDetached(name);
    GameObject& body = Child(*root, "body");
    AddSprite(body, {1.6f, 2.2f});
    AddFigure(body, engine::SkeletonData::Placeholder(name), true);
    root->AddComponent<CharacterAsset>();
    return root;
}

Root BuildCharacter() {
    Root root = GameObject::CreateDetached("Character");
    Child(*root, "bodyRoot");
    AddSprite(Child(*root, "characterSprite", {0, 0, -0.001f}), {1.6f, 2.2f}, engine::Color(1, 1, 1, 0.01f));
    GameObject& info = Child(*root, "info", {0, 0, -0.02f});
    GameObject& topInfo = Child(info, "topInfo", {-0.4f, 2.6f, 0});
    AddBar(Child(topInfo, "hpBar"), 1.2f, 0.15f, engine::Color(0.9f, 0.2f, 0.2f));
    AddBar(Child(topInfo, "energyBar", {0, -0.2f, 0}), 1.2f, 0.1f, engine::Color(0.3f, 0.6f, 1));
    AddSprite(Child(topInfo, "elementImg", {-0.85f, 0, 0}), {0.4f, 0.4f});
    GameObject& teamInfo = Child(info, "teamInfo", {0, 2.6f, 0});
    AddSprite(Child(teamInfo, "elementImgTeam", {-0.6f, 0, 0}), {0.4f, 0.4f});
    AddText(Child(teamInfo, "levelText", {0.2f, 0, 0}), 0.35f);
    GameObject& attack = Child(info, "attack", {0, 3.2f, 0});
    for (const char* name : {"attack1", "attack2", "attack3", "attack4", "attack5"}) AddValueLabel(attack, name);
    GameObject& recovery = Child(info, "recovery", {0, 3.7f, 0});
    AddValueLabel(recovery, "recoveryText");
    GameObject& aim = Child(*root, "aim", {0, 0, -0.005f});
    auto aimClips = [] { return Clips("Aim", {{"animation", 0.5f}, {"animation2", 1.0f}}); };
    AddFigure(Child(aim, "aimSelf"), aimClips(), true);
    AddFigure(Child(aim, "aimEnemy"), aimClips(), true);
    aim.SetActive(false);
    root->AddComponent<Character>();
    return root;
}

Root BuildDamage() {
    Root root = GameObject::CreateDetached("Damage");
    AddText(Child(*root, "textNum"), 0.6f);
    root->AddComponent<DamageText>();
    return root;
}

Root BuildCure() {
    Root root = GameObject::CreateDetached("Cure");
    AddText(*root, 0.5f);
    return root;
}

const char* const kHitEffects[5] = {"HitFire", "HitWater", "HitWood", "HitLight", "HitDark"};
constexpr Clip kHitClip{"animation", 0.4f, 0.1f};

template <class Build>
void Put(engine::AssetCatalogue& catalogue, const std::string& address, Build build) {
    catalogue.RegisterTemplate(address, [build, address] { return build(address); });
}

std::string NameOf(const std::string& address) {
    const size_t slash = address.find_last_of('/');
    std::string name = address.substr(slash + 1);
    const size_t dot = name.rfind(".prefab");
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void BattleAssets::RegisterTemplates(engine::AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(BattlePaths::GAMEPLAY_PREFAB, BuildGameplay);
    catalogue.RegisterTemplate(BattlePaths::BEAD_PREFAB, BuildBead);
    catalogue.RegisterTemplate(BattlePaths::BLOCK_PREFAB, BuildBlock);
    catalogue.RegisterTemplate(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Character"), BuildCharacter);
    catalogue.RegisterTemplate(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Damage"), BuildDamage);
    catalogue.RegisterTemplate(BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, "Cure"), BuildCure);
    for (const char* hit : kHitEffects)
        Put(catalogue, BattlePaths::Prefab(BattlePaths::HIT_EFFECT_ROOT, hit),
            [](const std::string& a) { return BuildEffect(NameOf(a), kHitClip, false); });
    Put(catalogue, BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, "Cast"),
        [](const std::string& a) { return BuildSprite(NameOf(a), {1.5f, 1.5f}); });
    Put(catalogue, BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, "Recover"),
        [](const std::string& a) { return BuildEffect(NameOf(a), {"animation", 0.6f}, false); });

    for (const auto& [id, row] : PropElement::GetData()) {
        Put(catalogue, BattlePaths::Prefab(Paths::BEAD_BUFF_ROOT, row->buff),
            [](const std::string& a) { return BuildSprite(NameOf(a), {1.0f, 0.5f}); });
        for (const std::string& boom : {row->boom1, row->boom2})
            Put(catalogue, BattlePaths::Prefab(Paths::BOOM_ROOT, boom),
                [](const std::string& a) { return BuildSprite(NameOf(a), {2.4f, 2.4f}); });
    }
    for (const auto& [id, row] : PropCharacter::GetData()) {
        if (!row->sd.empty())
            Put(catalogue, std::string(Paths::CHARACTER_SD_ROOT) + row->sd + ".prefab",
                [](const std::string& a) { return BuildFigure(NameOf(a)); });
        if (!row->hit.empty())
            Put(catalogue, std::string(Paths::CHARACTER_HIT_ROOT) + row->hit + ".prefab",
                [](const std::string& a) { return BuildEffect(NameOf(a), kHitClip, false); });
        if (!row->fly.empty())
            Put(catalogue, std::string(Paths::CHARACTER_FLY_ROOT) + row->fly + ".prefab",
                [](const std::string& a) { return BuildEffect(NameOf(a), {"animation", 0.5f}, true); });
    }
}

void BattleAssets::RegisterTemplates() { RegisterTemplates(engine::AssetCatalogue::Current()); }

void BattleAssets::AddBoardLoaders(LoaderList& loaders, const std::vector<int32_t>& heroIds) {
    loaders.push_back(std::make_shared<BattleTemplateLoader>());
    ObjPoolManager::AddLoader(loaders, BattlePaths::BEAD_PREFAB);
    ObjPoolManager::AddLoader(loaders, BattlePaths::BLOCK_PREFAB);
    for (const auto& [id, row] : PropElement::GetData()) {
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BEAD_BUFF_ROOT, row->buff));
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom1));
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(Paths::BOOM_ROOT, row->boom2));
    }
    std::set<std::string> pictures{std::string(Gameplay::SEAL_IMAGE)};
    std::vector<int32_t> heroes(Gameplay::elementDefaultImages.begin() + 1, Gameplay::elementDefaultImages.end());
    heroes.insert(heroes.end(), heroIds.begin(), heroIds.end());
    for (int32_t heroId : heroes)
        if (const PropHero* hero = PropHero::Get(heroId); hero && !hero->token.empty()) pictures.insert(hero->token);
    for (size_t i = 1; i < Gameplay::elementInvalidImages.size(); ++i) pictures.insert(std::string(Gameplay::elementInvalidImages[i]));
    for (const std::string& picture : pictures) ResourceCache::AddSpriteLoader(loaders, std::string(Paths::BEAD_ROOT) + picture);
    for (const char* hint : {"start.png", "end.png", "turn.png", "straight.png", "finger.png"})
        ResourceCache::AddSpriteLoader(loaders, BattlePaths::Asset(BattlePaths::HINT_ROOT, hint));
}

void BattleAssets::AddBattleFieldLoaders(LoaderList& loaders) {
    loaders.push_back(std::make_shared<BattleTemplateLoader>());
    for (const char* name : {"Character", "Damage", "Cure"})
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::BATTLE_ROOT, name));
    for (const char* hit : kHitEffects) ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::HIT_EFFECT_ROOT, hit));
    for (const char* effect : {"Cast", "Recover"})
        ObjPoolManager::AddLoader(loaders, BattlePaths::Prefab(BattlePaths::EFFECT_ROOT, effect));
    for (const auto& [id, row] : PropElement::GetData())
        ResourceCache::AddSpriteLoader(loaders, std::string(Paths::BATTLE_ELEMENT_ROOT) + row->icon);
    ResourceCache::AddSpriteLoader(loaders, BattlePaths::STAND_SPRITE);
}

engine::Task<bool> BattleTemplateLoader::Load() {
    BattleAssets::RegisterTemplates();
    co_return true;
}

}  // namespace game
