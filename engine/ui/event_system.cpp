/*
 * Turns the frame's pointer samples into press, drag, drop and click calls on components. Samples
 * run in order through press, moveTo and release, which share one pointer state: press records the
 * targets, moves may turn the press into a drag, and release sends the closing events and clears
 * the targets. What lies under the pointer is found by walking the draw list backwards and testing
 * each graphic.
 */
#include "engine/ui/event_system.h"

#include <exception>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

void EventSystem::onInput() {
    // Copied: a handler may queue more input for the next frame.
    const std::vector<PointerSample>& frameSamples = engine_.input().framePointerSamples();
    if (frameSamples.empty()) return;
    samples_.assign(frameSamples.begin(), frameSamples.end());
    // Each sample is handled in turn, so a press and release within one frame still make a click.
    for (const PointerSample& s : samples_) processSample(s);
}

void EventSystem::processSample(const PointerSample& sample) {
    switch (sample.kind) {
    case PointerSample::Kind::Down: press(sample.position, sample.pointerId); break;
    case PointerSample::Kind::Move: moveTo(sample.position); break;
    case PointerSample::Kind::Up: release(sample.position); break;
    }
}

namespace {
// A graphic that fails any test lets the pointer through to whatever lies beneath it. An object
// without a RectTransform is never hit.
bool isHit(Graphic& g, Vec2 screen) {
    if (!g.raycastTarget) return false;
    SceneObject& o = g.gameObject();
    auto* rt = o.getComponent<RectTransform>();
    if (!rt || !rt->containsScreenPoint(screen)) return false;
    return passesMasks(o, screen) && groupsBlockRaycasts(o);
}
} // namespace

std::vector<RaycastHit> EventSystem::raycast(Vec2 screen) const {
    std::vector<RaycastHit> hits;
    drawList_.collect(engine_);
    const std::vector<UiDrawItem>& items = drawList_.items();
    // The last graphic drawn is on top, so the reverse walk lists hits from the top down.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (isHit(*it->graphic, screen))
            hits.push_back({Ref<SceneObject>(it->graphic->gameObject()), Ref<Graphic>(it->graphic)});
    return hits;
}

SceneObject* EventSystem::topmostHit(Vec2 screen) const {
    // The tree may have changed since the last raycast (handlers run between
    // them), so the list is collected afresh, into the same storage.
    drawList_.collect(engine_);
    const std::vector<UiDrawItem>& items = drawList_.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (isHit(*it->graphic, screen)) return &it->graphic->gameObject();
    return nullptr;
}

template <class I, class Fn>
void EventSystem::send(SceneObject* target, Fn&& fn) {
    // The catch sits around each single handler, so one that throws a standard exception stops
    // neither the remaining handlers nor the state changes that follow in press and release.
    executeOn<I>(target, [&](I& handler) {
        try {
            fn(handler);
        } catch (const std::exception& e) {
            engine_.log().error(std::string("Pointer event handler failed: ") + e.what());
        }
    });
}

void EventSystem::press(Vec2 p, int pointerId) {
    // A press while one is held means its release was lost; finish it first.
    if (pointer_.pressed) release(pointer_.position);

    // Starting from fresh data keeps the last press's targets and drag state out of this one.
    pointer_ = PointerEventData{};
    pointer_.position = p;
    pointer_.pressPosition = p;
    pointer_.pointerId = pointerId;
    pointer_.pressed = true;
    pointer_.eligibleForClick = true;

    SceneObject* hit = topmostHit(p);
    SceneObject* downTarget = findHandlerUpwards<IPointerDownHandler>(hit);
    SceneObject* clickTarget = findHandlerUpwards<IPointerClickHandler>(hit);
    pointer_.pointerCurrentRaycast = hit;
    pointer_.rawPointerPress = hit;
    // With no down handler the click target counts as pressed, though the down event itself still
    // goes to downTarget alone.
    pointer_.pointerPress = downTarget ? downTarget : clickTarget;
    pointer_.pointerClick = clickTarget;
    // Fixed at the press, so the drag stays with this object even when the pointer leaves it.
    pointer_.pointerDrag = findHandlerUpwards<IDragHandler>(hit);

    // Sent last, so that handlers see all the targets filled in.
    send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.onPointerDown(pointer_); });
}

void EventSystem::moveTo(Vec2 p) {
    pointer_.delta = p - pointer_.position;
    pointer_.position = p;
    pointer_.pointerCurrentRaycast = topmostHit(p);
    if (pointer_.pressed) dragStep();
}

void EventSystem::dragStep() {
    if (!pointer_.pointerDrag) return;
    // Measured from the press position, so small moves add up: with a threshold of 10, three moves
    // of 4 in one direction start the drag at 12. The same step then sends the first onDrag too.
    if (!pointer_.dragging && (pointer_.position - pointer_.pressPosition).length() >= dragThreshold) {
        pointer_.dragging = true;
        // Once a drag has begun, returning to the press position does not bring the click back.
        pointer_.eligibleForClick = false;
        send<IBeginDragHandler>(pointer_.pointerDrag.get(), [&](IBeginDragHandler& h) { h.onBeginDrag(pointer_); });
    }
    if (pointer_.dragging) send<IDragHandler>(pointer_.pointerDrag.get(), [&](IDragHandler& h) { h.onDrag(pointer_); });
}

void EventSystem::release(Vec2 p) {
    // Without a press there is nobody to tell, but the position is kept up to date for the next
    // delta.
    if (!pointer_.pressed) {
        pointer_.delta = p - pointer_.position;
        pointer_.position = p;
        return;
    }
    // A release away from the last known position moves there first, so that a
    // dragged object ends where the pointer was let go.
    if (!(p == pointer_.position)) moveTo(p);
    // The closing events report no movement, as any last move has already been sent.
    pointer_.delta = {};

    // Looked up again because drag handlers may have changed the tree.
    SceneObject* hit = topmostHit(p);
    pointer_.pointerCurrentRaycast = hit;
    // Goes to the object pressed, wherever the pointer is now.
    send<IPointerUpHandler>(pointer_.pointerPress.get(), [&](IPointerUpHandler& h) { h.onPointerUp(pointer_); });

    SceneObject* clickTarget = findHandlerUpwards<IPointerClickHandler>(hit);
    // The handler is compared, not the graphic hit: pressing a button's label and releasing on its
    // background is a click if both lead up to the same handler.
    if (pointer_.eligibleForClick && !pointer_.dragging && clickTarget && pointer_.pointerClick == clickTarget) {
        send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.onPointerClick(pointer_); });
    } else if (pointer_.dragging && pointer_.pointerDrag) {
        // The drop comes before the end of the drag, so the end handler can see what the drop
        // changed.
        send<IDropHandler>(findHandlerUpwards<IDropHandler>(hit), [&](IDropHandler& h) { h.onDrop(pointer_); });
    }
    // The reference is tested again because a drop handler may have destroyed the dragged object.
    if (pointer_.dragging && pointer_.pointerDrag)
        send<IEndDragHandler>(pointer_.pointerDrag.get(), [&](IEndDragHandler& h) { h.onEndDrag(pointer_); });

    // Cleared only after the last event, since the handlers above read this state.
    pointer_.pressed = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.reset();
    pointer_.rawPointerPress.reset();
    pointer_.pointerDrag.reset();
    pointer_.pointerClick.reset();
}

} // namespace engine
