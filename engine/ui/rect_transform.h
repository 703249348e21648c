#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// The object's local position stays the one truth (tweens and drags move it);
// the anchored position is derived from it and written back to it:
//
//   parentRect   = the parent's rect() in the parent's local space (a zero rect
//                  at the origin when the parent has no RectTransform)
//   anchorPoint  = parentRect.min + lerp(anchorMin, anchorMax, pivot) * parentRect.size
//   localPos.xy  = anchorPoint + anchoredPosition
//   size         = (anchorMax - anchorMin) * parentRect.size + sizeDelta
//   rect()       = {-pivot * size, size}, in the object's own local space
//
// Anchors and pivot are fractions of the parent's and of the own rectangle;
// (0, 0) is the lower-left corner, (1, 1) the upper-right one.
#include <array>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class SceneObject;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    static constexpr ComponentKind kComponentKind = kKindRectTransform;
    RectTransform() { addKind(kComponentKind); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The parent's rectangle in the parent's local space.
    Rect parentRect() const;
    // Size for a given parent size (no parent lookup).
    Vec2 sizeFor(Vec2 parentSize) const;
    Vec2 size() const;
    Rect rect() const;

    // Changes sizeDelta so that size() becomes `size`, keeping the pivot where it is.
    void setSize(Vec2 size);
    // Anchors to the parent's corners with zero margins: the rect fills the parent.
    void setAnchorsStretch();

    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vec3, 4> worldCorners() const;
    // Axis-aligned bounds of the world corners; on the overlay canvas world
    // units are screen pixels.
    Rect screenRect() const;
    // Exact for rotated and scaled rectangles: the point is taken into local space.
    bool containsScreenPoint(Vec2 screen) const;

protected:
    bool wantsUpdate() const override { return false; }
};

// The object's RectTransform, added when it has none.
RectTransform& rectTransformOf(SceneObject& object);

} // namespace engine
