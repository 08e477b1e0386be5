#pragma once
// A hero strolling about the home base: from node to node of the walk graph, to a random
// point of each node's circle, at a slightly random speed, now and then pausing five to eight
// seconds part-way. A character of the battle's character base: the figure under the
// template's body root takes the hero's skeleton, plays "walk" and "idle" and faces the way
// it goes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/battle/BaseCharacter.h"
#include "game/homebase/PathNode.h"

namespace game {

class WonderlandCharacter : public BaseCharacter {
public:
    static constexpr float BASE_SPEED = 1;  // units per second
    // How far apart two standing walkers' feet are at least, in map units: a figure's width
    // (its template's picture, 1.6 wide at 0.75 scale).
    static constexpr float FIGURE_WIDTH = 1.2f;
    static constexpr const char* WALK = CharacterAnimation::WALK;
    static constexpr const char* IDLE = CharacterAnimation::IDLE;

    // Node indices into `graph`; none before AttachPathNode.
    std::optional<size_t> pathNode;
    std::optional<size_t> nextPathNode;
    std::optional<size_t> prevPathNode;
    engine::Vec3 targetPoint;
    engine::Vec3 stopPoint;
    engine::Vec3 startPoint;
    engine::Vec3 endPoint;
    bool stop = false;
    float speed = BASE_SPEED;
    int32_t state = -1;  // -1 created, 0 pausing, 1 walking
    int64_t startTime = 0;
    int64_t endTime = 0;

    // `node` becomes the node and the walker stands at a random point of it.
    void AttachPathNode(std::shared_ptr<const PathGraph> graph, size_t node);
    // Where a hero's small figure's skeleton lies: "<root><PropCharacter.sd>.json".
    static constexpr const char* FIGURE_SKELETON_ROOT = "Assets/Art/Avatar/Sd/";

    // The hero's skeleton (PropHero → PropCharacter.sd) given to the figure of the template;
    // it plays the animation asked for last. Without art the skeleton is the stand-in that
    // shows whose figure it is.
    engine::Task<void> LoadHero(int32_t heroId);
    void StartWalk() { WalkNext(); }
    engine::Vec3 RandomPoint(size_t node) const;
    // Picks the next node (not the one it came from, unless that is the only way) and point.
    // A node without neighbours keeps the walker idle where it stands.
    void WalkNext();
    void WalkPrepare();

    const PathGraph* Graph() const { return graph.get(); }
    // Whether another walker of the same layer stands, or is to pause, within a figure's
    // width of `point`.
    bool Crowded(engine::Vec3 point) const;

protected:
    void Update() override;

private:
    std::shared_ptr<const PathGraph> graph;
};

}  // namespace game
