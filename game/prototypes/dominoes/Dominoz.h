#pragma once
// One domino tile. The human's tiles follow the pointer while dragged and go
// back where the drag began unless a chain cell took them; computer tiles
// (ISAI) and tiles on the chain (ISFit) do not move. The tile also carries a
// UI image (its face or back) and a canvas group (whether it catches the
// pointer).
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "game/match/DragToSlot.h"

class Dominoz : public engine::Component,
                private DragToSlot,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Dominoz)
public:
    // The human's tile being dragged, or none (also while a computer tile or
    // a laid tile is dragged).
    static inline engine::Ref<engine::SceneObject> itemBeingDragged;

    bool ISFit = false;
    std::int32_t TopId = 0;
    std::int32_t BottomId = 0;
    bool ISAI = false;
    engine::SpritePtr Orignal;
    std::int32_t PlayerID = 0;

    // Shows the face: the tile's UI image takes Orignal.
    void SetOrignal();

    void onBeginDrag(engine::PointerEventData& data) override;
    void onDrag(engine::PointerEventData& data) override;
    void onEndDrag(engine::PointerEventData& data) override;
    void onPointerClick(engine::PointerEventData&) override {}

protected:
    bool wantsUpdate() const override { return false; }

private:
    bool movable() const { return !ISAI && !ISFit; }
};
