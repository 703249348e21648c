#pragma once
// Like Resize, but from the main camera and only once, 0.1 s after first
// activation (delayed invoke "late"), for objects whose screen settles late.
#include "engine/component.h"

namespace KVO {

class ResizeLate : public engine::Component {
    ENGINE_COMPONENT(ResizeLate)
public:
    // The delayed step: fits the object to the main camera's view.
    void late();
    // Editor command "Menu Resize": fits it at once.
    void Doresize();

protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
