#pragma once
// The pointer event system: turns the frame's pointer samples into UI events.
//
// Raycast: the hits under a point are the graphics that are raycast targets,
// active and enabled, contain the point, are not clipped by a Mask on
// themselves or an ancestor, and whose canvas groups all block raycasts;
// topmost (drawn last) first.
//
// One gesture, for the topmost hit h of the press:
//   press    pointer-down on the nearest pointer-down handler up from h; the
//            drag target is the nearest drag handler up from h
//   move     once the pointer is dragThreshold pixels from the press point:
//            begin-drag on the drag target; then drag on every move
//   release  pointer-up on the pressed object; then, without a drag, a click
//            when the nearest click handler up from the object under the
//            pointer is the one found at the press; after a drag, drop on the
//            nearest drop handler up from the object under the pointer (the
//            raycast is taken again, so a dragged object that stopped blocking
//            raycasts lets the drop through), and then end-drag on the drag
//            target.
// Handlers run on the main thread inside the frame's input phase. A handler
// that throws is logged and the gesture goes on; objects destroyed in the
// middle of a gesture simply receive nothing more.
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Graphic;

struct RaycastHit {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
};

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);

    float dragThreshold = 10.0f; // pixels from the press point

    void onInput() override;
    // Handles one sample at once (the frame's input phase calls it for each).
    void processSample(const PointerSample& sample);

    std::vector<RaycastHit> raycast(Vec2 screen) const;
    SceneObject* topmostHit(Vec2 screen) const;

    // The pointer as the last sample left it, for debugging and the driver.
    const PointerEventData& currentPointer() const { return pointer_; }

private:
    void press(Vec2 p, int pointerId);
    void moveTo(Vec2 p);
    void release(Vec2 p);
    void dragStep();
    template <class I, class Fn>
    void send(SceneObject* target, Fn&& fn);

    Engine& engine_;
    PointerEventData pointer_;
    // Storage kept from frame to frame: the raycasts' draw list and the
    // frame's pointer samples.
    mutable DrawListBuffer drawList_;
    std::vector<PointerSample> samples_;
};

} // namespace engine
