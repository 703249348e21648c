#pragma once
// A clickable control: a click (press and release over it without a drag)
// invokes onClick while the button is interactable, enabled, and every canvas
// group above it lets controls react.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image;

class Button : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    Event<> onClick;
    bool interactable = true;
    // The graphic that shows the button; the Image on the same object when unset.
    Ref<Graphic> targetGraphic;

    // interactable and the canvas groups above allow it.
    bool isInteractable() const;
    // The target graphic as an Image, or the Image on the button's object.
    Image* image() const;

    void onPointerClick(PointerEventData& data) override;

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace engine
