#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its rectangle is kept
// at the engine's screen size, centred on the screen, so that world units are
// screen pixels below it. Canvases draw and receive the pointer in ascending
// sortingOrder, then in hierarchy order; a Canvas below another Canvas is just
// part of the outer one's tree.
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;

    static constexpr ComponentKind kComponentKind = kKindCanvas;
    Canvas() { addKind(kComponentKind); }
    // A copy sizes itself afresh.
    Canvas(const Canvas& other) : Component(other), sortingOrder(other.sortingOrder) {}

    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;

    // Sizes and places the canvas's RectTransform for the current screen. When
    // the screen size changed, children keep their anchored positions, so that
    // elements anchored to an edge follow it. Cheap when nothing changed.
    void syncToScreen();

protected:
    void onCreate() override;
    bool wantsUpdate() const override { return false; }

private:
    std::optional<Vec2> appliedSize_;
    bool syncing_ = false;
};

// Keeps every root canvas at the screen size at the start of the frame's
// input phase and again before rendering. Canvases sign in when created, so
// a sync visits the canvases alone, not the whole tree.
class CanvasSystem : public EngineSystem {
public:
    explicit CanvasSystem(Engine&) {}
    void add(Canvas& canvas) { canvases_.emplace_back(canvas); }
    void onInput() override { syncAll(); }
    void onPreRender() override { syncAll(); }
    void syncAll();

private:
    std::vector<Ref<Canvas>> canvases_; // creation order; gone ones are dropped
};

} // namespace engine
