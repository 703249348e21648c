#pragma once
// Makes the elements of a panel pop in one after the other each time the panel
// is shown: every element starts at scale 0, then each in list order grows to
// 1 over 0.4 s, the next starting 0.2 s later. Hiding the panel sets them back
// to 0 and ends the sequence, so showing it again starts from the first one.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

class ScreenOpenClose : public engine::Component {
    ENGINE_COMPONENT(ScreenOpenClose)
public:
    static constexpr float GrowDuration = 0.4f;
    static constexpr float Stagger = 0.2f;

    // Scene data: the panel's elements in the order in which they appear.
    std::vector<engine::Ref<engine::SceneObject>> Animations;

protected:
    void onEnable() override;
    void onDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine OpenAnimation();
    void collapseAll();
};
