#pragma once
// Scales its object so that a quad one world unit across fills the camera's
// whole view: (view width, view height, 1). Set when first active and again
// 0.1 s later (delayed invoke "late"), after the screen has settled.
#include "engine/component.h"
#include "engine/object.h"
#include "game/kvo/Camera.h"

namespace KVO {

class Resize : public engine::Component {
    ENGINE_COMPONENT(Resize)
public:
    // Designer-set; the main camera when left empty.
    engine::Ref<Camera> _Cam;

    // The delayed step: sets the scale again.
    void late();
    // Editor command "Menu Resize": takes the main camera if none is set and
    // sets the scale at once.
    void Doresize();

protected:
    void onCreate() override;
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    void applyScale();
};

} // namespace KVO
