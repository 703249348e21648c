#pragma once
// Turns a completed click into an event: a press that began on the object is
// released over it (or over one of its children), with or without movement in
// between. The object needs a raycast-target graphic to be hit.
#include "engine/component.h"
#include "engine/ui/event.h"
#include "engine/ui/event_handlers.h"

namespace KVO {

class ButtonX : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(ButtonX)
public:
    // Bound by the scene.
    engine::Event<> events;

    void onPointerDown(engine::PointerEventData& data) override;
    void onPointerUp(engine::PointerEventData& data) override;

protected:
    bool wantsUpdate() const override { return false; }

private:
    bool pressed_ = false;
};

} // namespace KVO
