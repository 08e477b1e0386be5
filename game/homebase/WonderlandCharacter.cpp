/*
 * Moves a figure along a walk graph as a small state machine driven by timestamps. AttachPathNode
 * has to supply a graph and a starting node first; WalkNext then chooses a neighbour and a target
 * point, WalkPrepare turns the leg into a start time, an end time and a facing side, and Update
 * interpolates the position until that end time. An arrival leads back to WalkNext, while a pause
 * part-way keeps the target and later resumes with a second leg. LoadHero runs apart from the
 * walking and dresses the figure once its skeleton has loaded.
 */
#include "game/homebase/WonderlandCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/Wonderland.h"

namespace game {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

void WonderlandCharacter::AttachPathNode(std::shared_ptr<const PathGraph> newGraph, size_t node) {
    graph = std::move(newGraph);
    // Without a graph, or with an index past its end, pathNode becomes empty, which makes WalkNext
    // return at once; the transform stays where it was.
    if (!graph || node >= graph->nodes.size()) {
        pathNode.reset();
        return;
    }
    pathNode = node;
    GetTransform().SetLocalPosition(RandomPoint(node));
}

// Keeping the first draw that falls inside the unit circle spreads the points evenly over the
// disc; if all 64 draws miss, u stays zero and the result is the node's centre. With diameter 2, u
// = (0.5, -0.5) gives an offset of (0.5, -0.5). The caller must have a graph and a valid index.
engine::Vec3 WonderlandCharacter::RandomPoint(size_t node) const {
    const PathNode& n = graph->nodes[node];
    auto& random = engine::Random::Global();
    engine::Vec2 u{0, 0};
    // Rejection sampling; the bound only guards against a broken source.
    for (int attempt = 0; attempt < 64; ++attempt) {
        engine::Vec2 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            u = p;
            break;
        }
    }
    const float x = n.position.x + u.x * n.diameter / 2;
    const float y = n.position.y + u.y * n.diameter / 2;
    return {x, y, Wonderland::GetLayoutZ(y)};
}

void WonderlandCharacter::WalkNext() {
    if (!graph || !pathNode) return;
    // A copy, because the erase below must not touch the shared graph.
    std::vector<size_t> candidates = graph->nodes[*pathNode].neighbours;
    // With a single neighbour the way back stays allowed, so a walker turns round at a dead end.
    if (prevPathNode && candidates.size() >= 2)
        std::erase(candidates, *prevPathNode);
    if (candidates.empty()) {
        // Nowhere to go: stand idle on this node.
        PlayAnimation(IDLE, true);
        // Update has no branch for -1, so the walker rests until WalkNext is called again.
        state = -1;
        return;
    }
    auto& random = engine::Random::Global();
    nextPathNode = candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
    targetPoint = RandomPoint(*nextPathNode);
    // r is both the dice and the fraction of the leg: about a quarter of the draws (0.6 of a range
    // of 2.3) fall below 0.8 and ask for a pause. r = 0.5 stops half-way, r = 1.4 walks straight
    // through.
    const float r = random.Range(0.2f, 2.5f);
    startPoint = GetTransform().LocalPosition();
    // A pause is skipped where another walker stands: the two would stand inside each other.
    if (r < 0.8f && !Crowded(startPoint + (targetPoint - startPoint) * r)) {
        stop = true;
        stopPoint = startPoint + (targetPoint - startPoint) * r;
        endPoint = stopPoint;
    } else {
        stop = false;
        endPoint = targetPoint;
    }
    WalkPrepare();
}

bool WonderlandCharacter::Crowded(engine::Vec3 point) const {
    const engine::GameObject* layer = GetGameObject().Parent();
    if (!layer) return false;
    for (const engine::GameObject* sibling : layer->Children()) {
        const auto* other = sibling->GetComponent<WonderlandCharacter>();
        if (!other || other == this || !sibling->ActiveInHierarchy()) continue;
        // One walking on is no obstacle; one standing is where it stands, one walking to a
        // pause where it will stand.
        const bool toPause = other->state == 1 && other->stop;
        if (other->state == 1 && !toPause) continue;
        const engine::Vec3 at = toPause ? other->stopPoint : other->GetTransform().LocalPosition();
        const float dx = at.x - point.x, dy = at.y - point.y;
        // Squares are compared, which saves the root: dx 1.0 and dy 0.5 give 1.25, under 1.44, so
        // the point is taken. Depth plays no part.
        if (dx * dx + dy * dy < FIGURE_WIDTH * FIGURE_WIDTH) return true;
    }
    return false;
}

void WonderlandCharacter::WalkPrepare() {
    const float dx = endPoint.x - startPoint.x;
    const float dy = endPoint.y - startPoint.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    speed = engine::Random::Global().Range(0.9f * BASE_SPEED, 1.1f * BASE_SPEED);
    const int64_t now = TimeUtils::GetTimeStamp();
    startTime = now;
    // Milliseconds: 3 units at speed 1 take 3000. A leg of no length ends at once, and Update then
    // never divides by its zero duration.
    endTime = now + static_cast<int64_t>(distance / speed * 1000);
    // Scaled before the cast to an integer, so that a step of 0.25 units gives 250 and keeps its
    // sign instead of becoming 0.
    SetFaceSide(static_cast<int32_t>(endPoint.x * 1000 - startPoint.x * 1000));
    PlayAnimation(WALK, true);
    state = 1;
}

void WonderlandCharacter::Update() {
    const int64_t now = TimeUtils::GetTimeStamp();
    if (state == 1) {
        if (now < endTime) {
            // The subtraction is done in 64-bit integers first; a float could not hold a
            // millisecond timestamp exactly enough.
            const float t = Clamp01(static_cast<float>(now - startTime) / static_cast<float>(endTime - startTime));
            GetTransform().SetLocalPosition(Lerp(startPoint, endPoint, t));
        } else if (!stop) {
            // The node left behind has to be recorded before WalkNext, which uses it to avoid
            // turning straight back.
            prevPathNode = pathNode;
            pathNode = nextPathNode;
            WalkNext();
        } else {
            // Cleared here so that the end of the second leg counts as an arrival at nextPathNode,
            // which is still the one chosen before the pause.
            stop = false;
            PlayAnimation(IDLE, true);
            startTime = now;
            endTime = now + engine::Random::Global().Range(5000, 8000);
            state = 0;
        }
    } else if (state == 0 && now >= endTime) {
        startPoint = stopPoint;
        endPoint = targetPoint;
        WalkPrepare();
    }
}

engine::Task<void> WonderlandCharacter::LoadHero(int32_t heroId) {
    const PropHero* hero = PropHero::Get(heroId);
    const PropCharacter* character = hero ? PropCharacter::Get(hero->character) : nullptr;
    if (!character || character->sd.empty()) {
        engine::LogWarning("walker: hero {} has no figure", heroId);
        co_return;
    }
    CharacterAsset* asset = bodyRoot ? bodyRoot->GetComponentInChildren<CharacterAsset>(true) : nullptr;
    if (!asset || !asset->body) {
        engine::LogError("walker: the template has no figure under its body root");
        co_return;
    }
    const std::string address = std::string(FIGURE_SKELETON_ROOT) + character->sd + ".json";
    const engine::Ref<WonderlandCharacter> self(this);
    std::shared_ptr<const engine::SkeletonData> skeleton;
    try {
        skeleton = co_await engine::AssetCatalogue::Current().Load<engine::SkeletonData>(address);
    } catch (const std::exception& e) {
        engine::LogWarning("walker figure {}: {}", address, e.what());
        co_return;
    }
    // The walker or its figure may have been destroyed during the await, so both are tested before
    // anything is written.
    if (!self || !asset->body) co_return;
    asset->body->SetSkeletonData(std::move(skeleton));
    asset->body->loop = true;
    // An animation asked for while the skeleton was loading is applied now.
    if (animationStr) asset->body->SetAnimationName(*animationStr);
    chAsset = asset;
}

}  // namespace game
