#pragma once
// World-space display targets of the frame animators. The engine draws only
// the UI canvas, so these hold what a world renderer would show: a sprite
// renderer's sprite, and a renderer's material with its main texture.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace KVO {

class SpriteRenderer : public engine::Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    engine::SpritePtr sprite;
    engine::Color color = engine::Color::white();

protected:
    bool wantsUpdate() const override { return false; }
};

struct Material {
    std::string name;
    engine::TexturePtr mainTexture;
};

class Renderer : public engine::Component {
    ENGINE_COMPONENT(Renderer)
public:
    // Shared by every renderer that was given it; changing it changes them all.
    std::shared_ptr<Material> sharedMaterial;

    Renderer() = default;
    // A copy shares the material but makes its own instance when it needs one.
    Renderer(const Renderer& other) : Component(other), sharedMaterial(other.sharedMaterial) {}

    // This renderer's own copy of the shared material, made on first use (an
    // empty material when none is shared); from then on it is what is shown.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // The material that is shown: the own copy once made, else the shared one.
    const Material* shownMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get(); }

protected:
    bool wantsUpdate() const override { return false; }

private:
    std::shared_ptr<Material> ownMaterial_;
};

} // namespace KVO
