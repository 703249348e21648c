#pragma once
// Reads straight swipes from touches. A gesture swipes once the touch has
// moved more than minSwipeDistance pixels (|dx| + |dy|) from where it began;
// its direction is the dominant axis, and a gesture that strays more than
// errorRange pixels off that axis stops swiping. The direction is taken
// again on every move and reset only when the touch ends.
#include "engine/component.h"
#include "engine/math.h"

namespace KVO {

class SwipeInput : public engine::Component {
    ENGINE_COMPONENT(SwipeInput)
public:
    enum class SwipeDirection { Right = 0, Left = 1, Up = 2, Down = 3, None = 4 };

    bool swiping = false;
    // Designer-set, in pixels.
    float minSwipeDistance = 0;
    float errorRange = 0;
    SwipeDirection direction = SwipeDirection::None;

    // Classifies a movement of (deltaX, deltaY) pixels, y upwards, logging
    // "Right", "Left", "Up" or "Down" when it sets a direction. Ties count as
    // vertical.
    void CalculateSwipeDirection(float deltaX, float deltaY);

protected:
    // Touch input is always multi-touch here, so first activation has nothing to switch on.
    void onUpdate() override;

private:
    // Where the touch that began last went down; the origin once it ended.
    engine::Vec2 initialTouch_{};
    bool touching_ = false;
};

} // namespace KVO
