#pragma once
// Settings a UI subtree inherits: opacity, whether its controls react, and
// whether it catches the pointer. Groups combine through the ancestors (alpha
// multiplies, the switches AND together) up to and including the first group
// that ignores its parents' groups. Disabled groups have no effect.
#include "engine/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    static constexpr ComponentKind kComponentKind = kKindCanvasGroup;
    CanvasGroup() { addKind(kComponentKind); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

protected:
    bool wantsUpdate() const override { return false; }
};

float effectiveGroupAlpha(const SceneObject& object);
bool groupsBlockRaycasts(const SceneObject& object);
// Switches the raycast blocking of the object's own canvas group; an object
// without one is left as it is.
void setBlocksRaycasts(SceneObject& object, bool on);
bool groupsInteractable(const SceneObject& object);

} // namespace engine
