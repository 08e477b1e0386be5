/*
 * Turns each frame's touches, or the mouse when there are none, into events on interface elements
 * and world colliders. Process raycasts at each pointer's position and passes the front hit to
 * ProcessPointer, which handles press and release, then hover, then dragging; selection keys come
 * last. State that must outlive a frame, such as the pressed, hovered and dragged objects, sits in
 * one entry per pointer id. The query methods read those entries, so they answer from the latest
 * processing. Handlers may destroy objects, so references are fetched again between events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
constexpr double kDoubleClickSeconds = 0.3;

// Whether the hit filters and canvas groups from the graphic's object up to its root canvas
// accept the point.
bool FiltersAccept(const GameObject& start, Vec2 screen) {
    // Set only after a whole object has been checked, so every group on the object that ignores
    // its parents still counts. Beyond it only canvas groups are skipped; other filters further up
    // can still reject the point.
    bool groupsIgnored = false;
    for (const GameObject* o = &start; o; o = o->Parent()) {
        bool ignoreAbove = false;
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || !c->IsEnabled()) continue;
            auto* filter = ObjectCast<ICanvasRaycastFilter>(c.get());
            if (!filter) continue;
            if (auto* group = ObjectCast<CanvasGroup>(c.get())) {
                if (groupsIgnored) continue;
                ignoreAbove = ignoreAbove || group->ignoreParentGroups;
            }
            if (!filter->IsRaycastLocationValid(screen)) return false;
        }
        groupsIgnored = groupsIgnored || ignoreAbove;
    }
    return true;
}

// Finds the nearest object that is at or above both a and b, or null when they share no ancestor.
// If a is itself an ancestor of b, the result is a.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->Parent())
        for (GameObject* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

EventSystem::EventSystem(Engine& e, UISystem& u) : engine(e), ui(u) {}

EventSystem* EventSystem::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    UISystem* u = e->Find<UISystem>();
    return u ? &u->Events() : nullptr;
}

void EventSystem::AppendUIHits(Vec2 screen, std::vector<RaycastResult>& hits, bool firstOnly) const {
    auto graphics = ui.CollectGraphics();
    // Graphics are collected in draw order, so walking backwards meets the topmost first. This
    // makes the first accepted hit the front one, which firstOnly relies on.
    for (size_t i = graphics.size(); i-- > 0;) {
        const auto& entry = graphics[i];
        Graphic* g = entry.graphic;
        if (!g->raycastTarget) continue;
        // Tests run from the graphic's own clip and shape to the walk up its ancestors, and the
        // first refusal drops the graphic while those behind it can still be hit.
        if (entry.clipped && !entry.clip.Contains(screen)) continue;
        if (!g->Raycast(screen)) continue;
        if (!FiltersAccept(g->GetGameObject(), screen)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(&g->GetGameObject());
        r.isUI = true;
        r.sortingOrder = entry.order;
        r.depth = static_cast<int>(i);
        r.screenPosition = screen;
        r.worldPosition = {screen.x, screen.y, 0};
        hits.push_back(std::move(r));
        if (firstOnly) return;
    }
}

RaycastResult EventSystem::RaycastUI(Vec2 screen) const {
    std::vector<RaycastResult> hits;
    AppendUIHits(screen, hits, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// Finds a screen point at which a press would reach the object, allowing for whatever covers it.
// Only interface hits are considered; an object without a rect, or one covered at every tried
// point, gives no value.
std::optional<Vec2> EventSystem::PressPoint(const GameObject& object) const {
    const RectTransform* rect = RectOf(object);
    if (!rect) return std::nullopt;
    auto reaches = [&](Vec2 at) {
        const GameObject* top = RaycastUI(at).gameObject.Get();
        return top && top->IsChildOf(object);
    };
    const Rect area = rect->WorldRect();
    if (reaches(area.Center())) return area.Center();
    // When the centre is covered, a grid of 25 points is tried at 10, 30, 50, 70 and 90 percent of
    // each side. For a rect at x 100 with width 200, the columns fall at 120, 160, 200, 240 and
    // 280.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const Vec2 at{area.x + area.width * (0.1f + 0.2f * static_cast<float>(column)),
                          area.y + area.height * (0.1f + 0.2f * static_cast<float>(row))};
            if (reaches(at)) return at;
        }
    return std::nullopt;
}

// Interface hits are added before world hits, so an interface element in front of a collider takes
// the pointer. Colliders are tested only if the main camera has an active, enabled raycaster.
std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> hits;
    AppendUIHits(screen, hits, false);
    Camera* main = Camera::Main();
    Scene* scene = engine.Find<Scene>();
    if (main && scene) {
        auto* caster = main->GetGameObject().GetComponent<Physics2DRaycaster>();
        if (caster && caster->IsActiveAndEnabled()) {
            Vec3 world = main->ScreenToWorldPoint({screen.x, screen.y, 0});
            float eyeZ = main->GetTransform().Position().z;
            // A collider's layer must be in both masks: one the camera does not draw cannot be
            // hit, even if the raycaster accepts it.
            for (Collider2D* c : Physics2D::OverlapPointAll(*scene, world.XY(), caster->eventMask & main->cullingMask)) {
                RaycastResult r;
                r.gameObject = Ref<GameObject>(&c->GetGameObject());
                // Distance is measured along z only: an eye at z -10 and a collider at z 2 give
                // 12.
                r.distance = c->GetTransform().Position().z - eyeZ;
                r.screenPosition = screen;
                r.worldPosition = {world.x, world.y, c->GetTransform().Position().z};
                hits.push_back(std::move(r));
            }
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverUI() const {
    if (!Input::Of(engine).Touches().empty()) {
        // Mouse entries stay in the map with their last raycast while fingers are down, so
        // negative ids are left out here.
        for (const auto& [id, data] : pointers)
            if (id >= 0 && data.pointerCurrentRaycast.isUI && data.pointerCurrentRaycast.IsValid()) return true;
        return false;
    }
    return IsPointerOverUI(PointerEventData::kMouseLeft);
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pointerCurrentRaycast.isUI && it->second.pointerCurrentRaycast.IsValid();
}

// A drag handler found at the press does not count as capturing until the drag has begun, so this
// is null while the pointer is still within the threshold.
GameObject* EventSystem::CapturedObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.dragging) return nullptr;
    return it->second.pointerDrag.Get();
}

// The result points into the stored entry, which for a touch is erased when the finger lifts;
// don't keep it across frames.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected.Get() == object) return;
    BaseEventData data;
    if (GameObject* old = selected.Get()) {
        // Cleared before the event, so a deselect handler that asks for the selection no longer
        // finds the old object.
        selected.Reset();
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    selected = Ref<GameObject>(object);
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

// Looks up from the pressed object for something selectable and clears the selection if that is
// not the selected one. Pressing a child of the selected object therefore keeps the selection.
// Nothing new is selected here; that is left to the handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* current) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (handler != selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Process() {
    Input& input = Input::Of(engine);
    const auto& touches = input.Touches();
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            bool fresh = !pointers.count(t.fingerId);
            PointerEventData& data = pointers[t.fingerId];
            if (fresh) {
                data.pointerId = t.fingerId;
                // Seeding the position makes the first delta zero instead of a jump from the
                // origin.
                data.position = t.position;
            }
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A cancelled touch still goes through the release path, so its press and drag are
            // ended, but no click is sent.
            if (t.phase == TouchPhase::Canceled) data.eligibleForClick = false;
            auto hits = RaycastAll(t.position);
            ProcessPointer(data, t.position, hits.empty() ? RaycastResult{} : hits.front(), t.phase == TouchPhase::Began,
                           released);
            if (released) {
                // ProcessPointer skips hover on release, so the exit events are sent here, before
                // the entry goes. Erasing it makes a later touch with the same finger id start
                // from fresh state.
                HandleEnterExit(data, nullptr);
                pointers.erase(t.fingerId);
            }
        }
    } else {
        Vec2 pos = input.MousePosition();
        // The buttons share one position, so a single raycast serves them all.
        auto hits = RaycastAll(pos);
        RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
        for (int b = 0; b < Input::kMouseButtons; ++b) {
            // Buttons 0, 1 and 2 become ids -1, -2 and -3, which keeps them apart from finger ids.
            int id = PointerEventData::kMouseLeft - b;
            bool fresh = !pointers.count(id);
            PointerEventData& data = pointers[id];
            if (fresh) {
                data.pointerId = id;
                data.button = static_cast<PointerButton>(b);
                data.position = pos;
            }
            ProcessPointer(data, pos, top, input.GetMouseButtonDown(b), input.GetMouseButtonUp(b));
        }
        float wheel = input.MouseWheel();
        if (wheel != 0) {
            PointerEventData& data = pointers[PointerEventData::kMouseLeft];
            // The wheel steps go into a copy, so the stored pointer keeps its real movement in
            // delta.
            PointerEventData scroll = data;
            scroll.delta = {0, wheel};
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                                            [&](IScrollHandler& h) { h.OnScroll(scroll); });
        }
    }
    ProcessKeys();
}

void EventSystem::ProcessPointer(PointerEventData& data, Vec2 position, const RaycastResult& hit, bool pressed,
                                 bool released) {
    // The delta must be taken before the position is overwritten: moving from (100, 200) to (104,
    // 203) gives (4, 3).
    data.delta = position - data.position;
    data.position = position;
    data.used = false;
    data.pointerCurrentRaycast = hit;
    ProcessPress(data, pressed, released);
    // On release, Release has already ended the drag and cleared the pressed objects, so there is
    // no further drag step.
    if (!released) {
        // Hover is the left button's (the mouse) or the finger's own.
        if (data.pointerId >= PointerEventData::kMouseLeft) ProcessMove(data);
        ProcessDrag(data);
    }
}

// Press and release are checked separately, so a button that goes down and up within one frame
// still gets both its down and up events.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Deselecting comes before the down event, so a down handler that selects its own object
        // keeps that selection.
        DeselectIfSelectionChanged(current);
        // A finger has no hover before it lands, so the enter events are sent here to arrive ahead
        // of the down event.
        if (data.pointerId >= PointerEventData::kMouseLeft && data.pointerEnter.Get() != current)
            HandleEnterExit(data, current);
        GameObject* taken = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that handles clicks but not presses is still recorded as pressed; without
        // this, Release would have nothing to click.
        if (!taken) taken = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        double now = engine.RealtimeSinceStartup();
        if (taken && taken == data.pointerPress.Get() && now - data.clickTime < kDoubleClickSeconds)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = Ref<GameObject>(taken);
        data.rawPointerPress = Ref<GameObject>(current);
        // The drag handler is looked up separately from the press, so the two can differ: on a
        // button inside a scrolling list, the button takes the press and the list the drag.
        GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        data.pointerDrag = Ref<GameObject>(drag);
        // This runs after useDragThreshold was reset, so a handler can switch the threshold off
        // for this press.
        if (drag)
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) Release(data);
}

// Sends up, then click, then end of drag, and clears the press state last so the handlers can
// still read it.
void EventSystem::Release(PointerEventData& data) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = data.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // A click needs the release to land on the same click handler that took the press. Sliding off
    // a button before letting go gives it an up event but no click.
    if (GameObject* press = data.pointerPress.Get(); press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
}

void EventSystem::ProcessMove(PointerEventData& data) { HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get()); }

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping
// below their common ancestor. Moving between two buttons of one panel exits the first and enters
// the second, and the panel hears nothing. With a null target, exits run all the way to the root.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.Get();
    if (old == target) return;
    GameObject* common = old && target ? CommonRoot(old, target) : nullptr;
    for (GameObject* o = old; o && o != common; o = o->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = Ref<GameObject>(target);
    for (GameObject* o = target; o && o != common; o = o->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    // A pointer held still sends no drag events, even in the middle of a drag.
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        Vec2 moved = data.position - data.pressPosition;
        // Measured from where the press began, so slow movement adds up over frames. With a
        // threshold of 10, an offset of (6, 8) has length 10 and starts the drag. Once dragging,
        // the distance is not tested again.
        if (data.useDragThreshold && moved.Length() < dragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the begin event, so OnBeginDrag still sees dragging as false.
        data.dragging = true;
    }
    // The drag owns the pointer now: a press elsewhere gets its release without a click.
    if (GameObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Fetched again because the begin or up handlers may have removed the object. The frame that
    // begins a drag also sends its first drag event.
    if (GameObject* d = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessKeys() {
    GameObject* target = selected.Get();
    if (!target) return;
    BaseEventData data;
    // The update event goes first so a handler can call Use and keep Return for itself, which
    // suppresses the submit. The selection is then read again, since the handler may have changed
    // it.
    ExecuteEvents::Execute<IUpdateSelectedHandler>(target, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    if (!data.used && Input::Of(engine).GetKeyDown(KeyCode::Return))
        if (GameObject* still = selected.Get())
            ExecuteEvents::Execute<ISubmitHandler>(still, [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

}  // namespace engine
