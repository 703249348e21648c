#include "engine/ui/rect_transform.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) { return {lerp(a.x, b.x, t.x), lerp(a.y, b.y, t.y)}; }
Vec2 mul2(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

Rect RectTransform::parentRect() const {
    SceneObject* parent = gameObject().parent();
    if (!parent) return {};
    // A root canvas takes the screen's size lazily, so that a scene builder can
    // place children before the canvas's first frame.
    if (auto* canvas = parent->getComponent<Canvas>()) canvas->syncToScreen();
    auto* prt = parent->getComponent<RectTransform>();
    return prt ? prt->rect() : Rect{};
}

Vec2 RectTransform::sizeFor(Vec2 parentSize) const { return mul2(anchorMax - anchorMin, parentSize) + sizeDelta; }

Vec2 RectTransform::size() const {
    const Rect p = parentRect();
    return sizeFor({p.width, p.height});
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchoredPosition() const {
    const Rect p = parentRect();
    const Vec2 anchorPoint = p.min() + mul2(lerp2(anchorMin, anchorMax, pivot), {p.width, p.height});
    return gameObject().localPosition().xy() - anchorPoint;
}

void RectTransform::setAnchoredPosition(Vec2 ap) {
    const Rect p = parentRect();
    const Vec2 anchorPoint = p.min() + mul2(lerp2(anchorMin, anchorMax, pivot), {p.width, p.height});
    const Vec3 old = gameObject().localPosition();
    const Vec2 xy = anchorPoint + ap;
    gameObject().setLocalPosition({xy.x, xy.y, old.z});
}

void RectTransform::setSize(Vec2 s) {
    const Rect p = parentRect();
    sizeDelta = s - mul2(anchorMax - anchorMin, {p.width, p.height});
}

void RectTransform::setAnchorsStretch() {
    // Keeping the anchored position zero puts the pivot on the parent's
    // matching point, so the rect covers the parent exactly.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Affine m = gameObject().localToWorld();
    return {m.applyPoint({r.x, r.y, 0}), m.applyPoint({r.x, r.y + r.height, 0}),
            m.applyPoint({r.x + r.width, r.y + r.height, 0}), m.applyPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::screenRect() const {
    const auto c = worldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    const Affine toWorld = gameObject().localToWorld();
    // The overlay is seen straight along z, so only the xy part of the local
    // axes matters; solve it for the local point.
    const float a = toWorld.c0.x, b = toWorld.c1.x, c = toWorld.c0.y, d = toWorld.c1.y;
    const float det = a * d - b * c;
    // A flattened rectangle (zero scale, or seen edge on) covers nothing.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float px = screen.x - toWorld.t.x, py = screen.y - toWorld.t.y;
    const Vec2 local{(d * px - b * py) / det, (-c * px + a * py) / det};
    return rect().contains(local);
}

RectTransform& rectTransformOf(SceneObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

} // namespace engine
