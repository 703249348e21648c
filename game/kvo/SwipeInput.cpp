/*
 * Turns the frame's pointer samples into a swipe state held in swiping and direction. A press
 * records the starting point, each move while touching is measured from that point and not from
 * the previous move, and a release clears the state. Past the distance threshold the classifier
 * picks the axis, and it can withdraw the swipe again.
 */
#include "game/kvo/SwipeInput.h"

#include <cmath>

#include "engine/engine.h"

namespace KVO {

void SwipeInput::onUpdate() {
    using Kind = engine::PointerSample::Kind;
    // Samples are handled in order, so a press, move and release within one frame end with no
    // swipe set.
    for (const engine::PointerSample& touch : engine().input().framePointerSamples()) {
        switch (touch.kind) {
        case Kind::Down:
            initialTouch_ = touch.position;
            touching_ = true;
            break;
        case Kind::Move: {
            // A mouse that moves without a button held is no touch.
            if (!touching_) break;
            const float dx = touch.position.x - initialTouch_.x;
            const float dy = touch.position.y - initialTouch_.y;
            if (std::fabs(dx) + std::fabs(dy) > minSwipeDistance && (dx != 0 || dy != 0)) {
                // Set before the call because the classifier may turn it off again.
                swiping = true;
                CalculateSwipeDirection(dx, dy);
            }
            break;
        }
        case Kind::Up:
            initialTouch_ = {};
            touching_ = false;
            swiping = false;
            direction = SwipeDirection::None;
            break;
        }
    }
}

void SwipeInput::CalculateSwipeDirection(float deltaX, float deltaY) {
    auto& log = engine::log();
    if (std::fabs(deltaX) > std::fabs(deltaY)) {
        // With errorRange 10, a move of (50, 5) is Right, while (50, 20) clears swiping and leaves
        // direction as it was.
        if (std::fabs(deltaY) > errorRange) {
            swiping = false;
        } else if (deltaX > 0) {
            direction = SwipeDirection::Right;
            log.info("Right");
        } else if (deltaX < 0) {
            direction = SwipeDirection::Left;
            log.info("Left");
        }
    } else {
        if (std::fabs(deltaX) > errorRange) {
            swiping = false;
        } else if (deltaY > 0) {
            direction = SwipeDirection::Up;
            log.info("Up");
        } else if (deltaY < 0) {
            direction = SwipeDirection::Down;
            log.info("Down");
        }
    }
}

} // namespace KVO
