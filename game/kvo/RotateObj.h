#pragma once
// Spins its object about its own z axis at _Speed degrees per second of game time.
#include "engine/component.h"

namespace KVO {

class RotateObj : public engine::Component {
    ENGINE_COMPONENT(RotateObj)
public:
    float _Speed = 1.0f;

protected:
    void onUpdate() override;
};

} // namespace KVO
