#pragma once
// Base of everything a canvas draws. A graphic is hit by the pointer when it
// is a raycast target, enabled, active in the hierarchy, and its rectangle
// contains the point (see EventSystem::raycast for the full rule).
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    static constexpr ComponentKind kComponentKind = kKindGraphic;
    Graphic() { addKind(kComponentKind); }

    Color color = Color::white();
    bool raycastTarget = true;
    // Extra opacity a control fades the graphic to (a toggle's check mark);
    // multiplies the colour's alpha when drawn and never affects raycasts.
    float controlAlpha = 1.0f;

    RectTransform& rectTransform() const;

protected:
    // Every graphic has a rectangle; one is added when the object lacks it.
    void onCreate() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace engine
