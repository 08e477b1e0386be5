// The battle's lines: speech bubbles said from a fighter's stand, one at a time for each speaker,
// placed clear of the fighters, their bars and numbers, the other lines and the tutorial's
// explanation, with a tail to the speaker.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleField.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SkillHead.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/BubblePlacement.h"
#include "game/battleflow/DialogBubble.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/core/GameCamera.h"
#include "game/core/StringUtils.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

struct LineRow {
    int64_t duration = 0;
    int32_t nextDialog = -1;
    std::string text;
};

std::optional<LineRow> LineOf(int32_t side, int32_t dialogId) {
    if (side == 0) {
        if (const PropBattleDialog* row = PropBattleDialog::Get(dialogId))
            return LineRow{row->duration, row->nextDialog, row->text};
    } else if (const PropMonsterBattleDialog* row = PropMonsterBattleDialog::Get(dialogId)) {
        return LineRow{row->duration, row->nextDialog, row->text};
    }
    return std::nullopt;
}

// A line is asked for above its fighter's head, a little toward the middle of the field.
constexpr float LINE_ABOVE = 2.0f, LINE_INWARD = 0.5f;
// The widths a line is wrapped at, widest first, until one finds a clear place.
constexpr float NARROWER_BUBBLE_WIDTHS[] = {DialogBubble::DEFAULT_MAX_WIDTH, 480, 360};

void DestroyBubble(const engine::Ref<DialogBubble>& ref) {
    if (DialogBubble* bubble = ref.Get()) bubble->GetGameObject().GetScene()->Destroy(bubble->GetGameObject());
}

}  // namespace

engine::Vec2 UIBattle::ScreenToBubbleRoot(engine::Vec2 point) const {
    // The bubble root sits at the window's middle, in the window's units, which a phone's, a
    // long phone's and a tablet's screen scale apart from its pixels.
    const engine::RectTransform* window = ctrl ? engine::RectOf(ctrl->GetGameObject()) : nullptr;
    const engine::Rect screen = window ? window->WorldRect() : engine::Rect{};
    if (!(screen.width > 0 && screen.height > 0)) return point;
    const engine::Vec2 size = window->Size();
    return {(point.x - screen.x - screen.width / 2) * size.x / screen.width,
            (point.y - screen.y - screen.height / 2) * size.y / screen.height};
}

engine::Vec2 UIBattle::WorldToBubbleRoot(engine::Vec3 world) const {
    const engine::Camera* camera = GameCamera::mainCamera.Get();
    return camera ? ScreenToBubbleRoot(camera->WorldToScreenPoint(world).XY()) : engine::Vec2{world.x * 100, world.y * 100};
}

const Character* UIBattle::Speaker(int32_t side, int32_t pos) {
    const BattleField* field = GameplayLogic::Field();
    if (!field) return nullptr;
    for (const Character* c : field->GetSideCharacter(side))
        if (c->StandIndex() == pos) return c;
    return nullptr;
}

engine::Vec3 UIBattle::BubblePosition(int32_t side, int32_t pos) const {
    engine::Vec3 stand = BattleField::GetCharacterPosition(side, pos % 5, pos / 5);
    if (const BattleField* field = GameplayLogic::Field()) stand = field->GetTransform().TransformPoint(stand);
    const engine::Vec2 at = WorldToBubbleRoot({stand.x + (side == 0 ? LINE_INWARD : -LINE_INWARD), stand.y + LINE_ABOVE, stand.z});
    return {at.x, at.y, 0};
}

engine::Vec2 UIBattle::SpeakerPoint(int32_t side, int32_t pos) const {
    // The stand's: a speaker that has fallen meanwhile is pointed at where it stood.
    if (const BattleField* field = GameplayLogic::Field()) return WorldToBubbleRoot(Character::SpeakingPointOf(*field, side, pos % 5, pos / 5));
    const engine::Vec3 at = BubblePosition(side, pos);
    return {at.x, at.y};
}

std::vector<PlacementBox> UIBattle::BubbleObstacles(const std::vector<const DialogBubble*>& except) {
    std::vector<PlacementBox> taken;
    auto world = [&](const engine::Rect& r) {
        const engine::Vec2 low = WorldToBubbleRoot({r.XMin(), r.YMin(), 0}), high = WorldToBubbleRoot({r.XMax(), r.YMax(), 0});
        taken.push_back({std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x), std::max(low.y, high.y)});
    };
    // Every fighter as it stands on its stand, where it stands the rest of the battle (one still
    // walking in, or off to strike, would otherwise be covered once it is back; one falling
    // leaves its last number there): its figure, its bars and icon and the rooms its numbers
    // may take.
    if (const BattleField* field = GameplayLogic::Field()) {
        for (const engine::GameObject* child : field->GetGameObject().Children())
            if (const Character* c = child->GetComponent<Character>(); c && child->ActiveInHierarchy())
                for (const engine::Rect& r : c->Footprint()) world(r);
        // The numbers on show, as large as they grow: a fallen fighter's stays where it fell.
        for (const engine::GameObject* child : field->GetGameObject().Children()) {
            if (!child->ActiveInHierarchy() || child->GetComponent<Character>()) continue;
            for (const engine::TextMesh* text : child->GetComponentsInChildren<engine::TextMesh>()) {
                if (text->text.empty()) continue;
                constexpr float LARGEST = 1.5f;
                const engine::Vec3 c = text->GetTransform().Position();
                const engine::Vec3 s = text->GetTransform().LossyScale();
                const float hx = std::abs(text->MeasuredWidth() * s.x) * LARGEST / 2, hy = std::abs(text->fontSize * s.y) * LARGEST / 2;
                world(engine::Rect::MinMax(c.x - hx, c.y - hy, c.x + hx, c.y + hy));
            }
        }
        for (const SkillHead* head : field->GetGameObject().GetScene()->FindObjectsOfType<SkillHead>())
            if (head->GetGameObject().ActiveInHierarchy())
                if (const auto* picture = head->head.Get()) {
                    const engine::Vec3 c = picture->GetTransform().Position();
                    const engine::Vec3 s = picture->GetTransform().LossyScale();
                    const float hx = std::abs(picture->size.x * s.x) / 2, hy = std::abs(picture->size.y * s.y) / 2;
                    world(engine::Rect::MinMax(c.x - hx, c.y - hy, c.x + hx, c.y + hy));
                }
    }
    // Interface boxes: the other lines on show, the window's tip and the tutorial's
    // explanation, through their rectangles on the screen and the window's own.
    const engine::RectTransform* window = ctrl ? engine::RectOf(ctrl->GetGameObject()) : nullptr;
    if (!window || !(window->WorldRect().width > 0 && window->WorldRect().height > 0)) return taken;
    auto local = [&](const engine::Rect& r) {
        const engine::Vec2 low = ScreenToBubbleRoot({r.x, r.y}), high = ScreenToBubbleRoot({r.x + r.width, r.y + r.height});
        return PlacementBox{low.x, low.y, high.x, high.y};
    };
    ForgetGoneBubbles();
    for (const ShownBubble& shown : shownBubbles) {
        const DialogBubble* other = shown.bubble.Get();
        if (!other || std::find(except.begin(), except.end(), other) != except.end() || !other->GetGameObject().ActiveInHierarchy() ||
            !other->paper)
            continue;
        taken.push_back(local(other->paper->WorldRect()));
    }
    if (ctrl->textTip && ctrl->textTip->GetGameObject().ActiveInHierarchy() && !ctrl->textTip->Text().empty())
        if (const engine::RectTransform* rect = engine::RectOf(ctrl->textTip->GetGameObject())) taken.push_back(local(rect->WorldRect()));
    if (IUIView* guide = UIManager::Instance().GetUI("UIGuide"))
        if (engine::GameObject* root = guide->PanelRoot())
            if (engine::GameObject* explain = root->FindDescendant("explain"); explain && explain->ActiveInHierarchy())
                if (const engine::RectTransform* rect = engine::RectOf(*explain)) taken.push_back(local(rect->WorldRect()));
    return taken;
}

PlacementBox UIBattle::BubbleRoom() const {
    const engine::RectTransform* window = ctrl ? engine::RectOf(ctrl->GetGameObject()) : nullptr;
    if (!window) return {};
    const engine::Vec2 size = window->Size();
    // Inside the window, below its top bar (the title and the buttons) and above the time bar
    // and the board (the bubble root sits at the window's middle).
    float floor = -size.y / 2;
    if (const Gameplay* scene = GameplayLogic::Scene())
        if (const engine::GameObject* board = scene->board.Get(); board && board->ActiveInHierarchy()) {
            if (const auto* area = board->GetComponent<engine::BoxCollider2D>())
                floor = WorldToBubbleRoot(board->GetTransform().TransformPoint({0, area->offset.y + area->size.y / 2, 0})).y;
            if (const SpriteProgressBar* bar = scene->timeBar.Get())
                if (const engine::GameObject* back = bar->GetGameObject().FindChild("back"))
                    if (const auto* sprite = back->GetComponent<engine::SpriteRenderer>()) {
                        const engine::Vec3 top = back->GetTransform().TransformPoint({0, sprite->DrawSize().y / 2, 0});
                        floor = std::max(floor, WorldToBubbleRoot(top).y);
                    }
        }
    return {-size.x / 2, floor, size.x / 2, size.y / 2 - TOP_BAR_HEIGHT};
}

DialogBubble* UIBattle::MakeBubble(const std::string& text, int32_t side, int32_t pos, bool anyway) {
    if (!ctrl) return nullptr;
    engine::Vec3 position = BubblePosition(side, pos);
    DialogBubble& bubble = DialogBubble::Create(*ctrl->bubbleRoot);
    const std::string line = StringUtils::ReplaceKeyword(text);
    bubble.SetText(line);
    // Near the stand it is said from, clear of everything it must not cover where there is
    // room. A long line that finds no clear place at its width is wrapped narrower where that
    // finds one; one that finds none at all is not said, unless it must be (`anyway`), when it
    // goes where it covers the least. The paper is what is drawn of the bubble's rectangle: its
    // place is what counts. What the speaker says now is about to go and does not count.
    if (bubble.bubble) {
        const PlacementBox room = BubbleRoom();
        std::vector<const DialogBubble*> leaving{&bubble};
        for (const ShownBubble& b : shownBubbles)
            if (b.side == side && b.pos == pos) leaving.push_back(b.bubble.Get());
        const std::vector<PlacementBox> taken = BubbleObstacles(leaving);
        float bestWidth = DialogBubble::DEFAULT_MAX_WIDTH, bestCover = -1;
        engine::Vec2 best{position.x, position.y};
        for (const float width : NARROWER_BUBBLE_WIDTHS) {
            bubble.SetText(line, width);
            const engine::Rect paper = bubble.PaperRect();
            // Placed by its paper; the rectangle's foot lies the paper's offset below it.
            const engine::Vec2 at = BubblePlacement::Place({position.x, position.y + paper.YMin()}, paper.Size(), room, taken);
            const float cover = BubblePlacement::Cover(at, paper.Size(), taken);
            if (bestCover < 0 || cover < bestCover) {
                best = {at.x, at.y - paper.YMin()};
                bestWidth = width;
                bestCover = cover;
            }
            if (cover <= 0) break;
        }
        if (bestCover > 0 && !anyway) {
            bubble.GetGameObject().GetScene()->Destroy(bubble.GetGameObject());
            return nullptr;
        }
        bubble.SetText(line, bestWidth);
        position = {best.x, best.y, position.z};
    }
    bubble.GetTransform().SetLocalPosition(position);
    const engine::Vec2 speaker = SpeakerPoint(side, pos);
    bubble.SetTail({speaker.x - position.x, speaker.y - position.y});
    return &bubble;
}

void UIBattle::ForgetGoneBubbles() {
    std::erase_if(shownBubbles, [](const ShownBubble& b) { return !b.bubble; });
    std::erase_if(dialogBubbleList, [](const ShownBubble& b) { return !b.bubble; });
}

void UIBattle::TakeDown(const engine::Ref<DialogBubble>& bubble) {
    std::erase_if(shownBubbles, [&](const ShownBubble& b) { return b.bubble.Target() == bubble.Target(); });
    std::erase_if(dialogBubbleList, [&](const ShownBubble& b) { return b.bubble.Target() == bubble.Target(); });
    DestroyBubble(bubble);
}

void UIBattle::TakeDownSpeaker(int32_t side, int32_t pos) {
    std::vector<engine::Ref<DialogBubble>> said;
    for (const ShownBubble& b : shownBubbles)
        if (b.side == side && b.pos == pos) said.push_back(b.bubble);
    for (const auto& bubble : said) TakeDown(bubble);
}

engine::Task<void> UIBattle::BubbleDialog(int32_t side, int32_t pos, int32_t dialogId) {
    auto keep = shared_from_this();
    auto first = LineOf(side, dialogId);
    if (!first || pos < 0 || pos >= 10) co_return;
    const bool stays = first->duration == -1;
    std::optional<LineRow> line = first;
    int32_t id = dialogId;
    engine::Ref<DialogBubble> current;
    while (line) {
        // One bubble for each speaker: its new line, or the next line of its chain, takes the
        // place of what it said before. A line that stays until cleared (the tutorial's) is said
        // even where it finds no clear place; the others only where they do.
        DialogBubble* made = MakeBubble(line->text, side, pos, stays);
        TakeDownSpeaker(side, pos);
        if (!made) co_return;
        current = engine::Ref<DialogBubble>(*made);
        ShownBubble shown{side, pos, id, current};
        shownBubbles.push_back(shown);
        if (stays) dialogBubbleList.push_back(shown);
        if (line->nextDialog == -1) break;
        id = line->nextDialog;
        line = LineOf(side, id);
        co_await engine::Delay(NEXT_LINE_DELAY_MS);
        // Cleared, or taken down by a newer line of the speaker's, meanwhile: the chain ends.
        if (Closed() || !current) co_return;
    }
    if (stays) co_return;
    co_await engine::Delay(first->duration);
    if (current) TakeDown(current);
}

void UIBattle::ClearDialogBubbles() {
    const std::vector<ShownBubble> staying = dialogBubbleList;
    for (const ShownBubble& shown : staying) TakeDown(shown.bubble);
    dialogBubbleList.clear();
}

}  // namespace game
