#pragma once
// An on/off control that flips on click (under the same conditions as a
// button) and shows its graphic (a check mark) only while on.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

class Toggle : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;
    bool interactable = true;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Invokes onValueChanged with the new value when it changes.
    void setIsOn(bool on);
    // For scene set-up and code that must not trigger the listeners.
    void setIsOnWithoutNotify(bool on);

    bool isInteractable() const;
    void onPointerClick(PointerEventData& data) override;

protected:
    void onEnable() override { showGraphic(); }
    bool wantsUpdate() const override { return false; }

private:
    void showGraphic();
    bool isOn_ = false;
};

} // namespace engine
