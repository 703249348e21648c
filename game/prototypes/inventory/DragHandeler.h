#pragma once
// A draggable item of the drag-and-drop demonstration. The item follows the
// pointer and goes back where its drag began unless a slot took it; an item
// taken from a spawner into a drop slot leaves a same-named copy in the
// spawner and stays locked where it was dropped. The item's canvas group
// decides whether it catches the pointer.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "game/match/DragToSlot.h"

class DragHandeler : public engine::Component,
                     private DragToSlot,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
    ENGINE_COMPONENT(DragHandeler)
public:
    // The item under the pointer during a drag; none between drags.
    static inline engine::Ref<engine::SceneObject> itemBeingDragged;

    void onBeginDrag(engine::PointerEventData& data) override;
    void onDrag(engine::PointerEventData& data) override;
    void onEndDrag(engine::PointerEventData& data) override;

protected:
    bool wantsUpdate() const override { return false; }
};
