#pragma once
// Moves its object sideways for the screen's aspect: a local x laid out for
// the aspect Reference_Aspect becomes (width / height) * (x / Reference_Aspect),
// written back 0.05 s after first activation (delayed invoke "DelayRepos").
#include "engine/component.h"
#include "engine/math.h"

namespace KVO {

class RepositionX : public engine::Component {
    ENGINE_COMPONENT(RepositionX)
public:
    // Designer-set: with Reposition off nothing moves.
    bool Reposition = false;
    float Reference_Aspect = 1.33333f;

    // The delayed step: writes the recorded position back.
    void DelayRepos();

protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Vec2 screenSize_{};
    engine::Vec3 position_{};
};

} // namespace KVO
