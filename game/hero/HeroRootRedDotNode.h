#pragma once
// The hero badges: under "Hero", one node per owned hero (by uid) with LevelUp, RankUp,
// Equip/<slot>, Skill/<index>/{Activate,LevelUp} and Gift. Level-up, rank-up and equipment
// badges light only for heroes of the battle team; skill activation and the gift for every
// hero. The whole subtree is rebuilt when the teams change or a hero is gained.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/RedDotNode.h"

namespace game {

class Hero;

// A leaf about one hero: false when the roster no longer has it.
class HeroRedDotLeaf : public RedDotLeafNode {
public:
    explicit HeroRedDotLeaf(int64_t heroUid) : heroUid(heroUid) {}
    int64_t heroUid = 0;

protected:
    const Hero* FindHero() const;
    bool InBattle(const Hero& hero) const;
    // Recomputes on each of the events given.
    template <class... E>
    void Listen(E&... events) {
        (Subscribe(events, [this] { UpdateState(); }), ...);
    }
};

class HeroLevelUpRedDotNode : public HeroRedDotLeaf {
public:
    using HeroRedDotLeaf::HeroRedDotLeaf;
    void OnInit() override;
    bool IsRedDot() override;
};

class HeroRankUpRedDotNode : public HeroRedDotLeaf {
public:
    using HeroRedDotLeaf::HeroRedDotLeaf;
    void OnInit() override;
    bool IsRedDot() override;
};

class HeroEquipSlotRedDotNode : public HeroRedDotLeaf {
public:
    HeroEquipSlotRedDotNode(int64_t heroUid, int32_t slot) : HeroRedDotLeaf(heroUid), slot(slot) {}
    int32_t slot = 0;
    void OnInit() override;
    bool IsRedDot() override;
};

class HeroSkillActivateRedDotNode : public HeroRedDotLeaf {
public:
    HeroSkillActivateRedDotNode(int64_t heroUid, int32_t index) : HeroRedDotLeaf(heroUid), index(index) {}
    int32_t index = 0;
    void OnInit() override;
    bool IsRedDot() override;
};

// Never lit; it listens so that a later rule has its events in place.
class HeroSkillLevelUpRedDotNode : public HeroRedDotLeaf {
public:
    HeroSkillLevelUpRedDotNode(int64_t heroUid, int32_t index) : HeroRedDotLeaf(heroUid), index(index) {}
    int32_t index = 0;
    void OnInit() override;
    bool IsRedDot() override { return false; }
};

class HeroGiftRedDotNode : public HeroRedDotLeaf {
public:
    using HeroRedDotLeaf::HeroRedDotLeaf;
    void OnInit() override;
    bool IsRedDot() override;
};

class HeroEquipRootRedDotNode : public RedDotBranchNode {
public:
    explicit HeroEquipRootRedDotNode(int64_t heroUid) : heroUid(heroUid) {}
    int64_t heroUid = 0;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t slot) override;
    std::vector<int64_t> GetChildValues() override;
};

class HeroSkillRootRedDotNode : public RedDotBranchNode {
public:
    explicit HeroSkillRootRedDotNode(int64_t heroUid) : heroUid(heroUid) {}
    int64_t heroUid = 0;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t index) override;
    std::vector<int64_t> GetChildValues() override;
};

class HeroRootRedDotNode : public RedDotBranchNode {
public:
    void OnInit() override;
    std::unique_ptr<RedDotNode> ContructChildNode(int64_t heroUid) override;
    std::vector<int64_t> GetChildValues() override;
    // Registers the subtree with the badge tree.
    static void Register();

private:
    void Rebuild();
};

}  // namespace game
