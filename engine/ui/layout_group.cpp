/*
 * Places a container's active children in a row or column, once per pre-render phase and only when
 * needed. Each group signs in with the layout system when it is created, and the system then asks
 * it every frame to compare a fresh snapshot of its inputs with the last one. A difference or a
 * dirty mark leads to a layout, which may first resize the container, then works out each child's
 * offset per axis and writes local positions.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

struct Child {
    RectTransform* rt;
    Vec2 size;
};

} // namespace

// The change-tracking state is left out on purpose: the copy starts dirty with an empty snapshot,
// so its first update lays out its own children.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other),
      padding(other.padding),
      spacing(other.spacing),
      childAlignment(other.childAlignment),
      childForceExpandWidth(other.childForceExpandWidth),
      childForceExpandHeight(other.childForceExpandHeight),
      fitToChildren(other.fitToChildren),
      vertical_(other.vertical_) {}

void LayoutGroup::onCreate() { engine().system<LayoutSystem>().add(*this); }

void LayoutGroup::signature(Signature& s) const {
    s.children.clear();
    s.sizes.clear();
    s.containerSize = {};
    for (SceneObject* ch : gameObject().children()) {
        // Must skip the same children as layoutNow(), or a change that matters there would go
        // unnoticed here.
        if (ch->isDestroyed() || !ch->activeSelf()) continue;
        auto* rt = ch->getComponent<RectTransform>();
        if (!rt) continue;
        s.children.push_back(ch->instanceId());
        s.sizes.push_back(rt->size());
    }
    if (auto* own = gameObject().getComponent<RectTransform>()) s.containerSize = own->size();
    s.padding = padding;
    s.spacing = spacing;
    s.alignment = childAlignment;
    s.expandWidth = childForceExpandWidth;
    s.expandHeight = childForceExpandHeight;
    s.fit = fitToChildren;
}

bool LayoutGroup::updateLayout() {
    signature(now_);
    // Child positions are not part of the snapshot, so moving a child does not trigger a layout.
    if (!dirty_ && now_ == last_) return false;
    layoutNow();
    // Read again: fitting may have changed the container's own size.
    if (fitToChildren) signature(last_);
    else std::swap(last_, now_);
    dirty_ = false;
    return true;
}

void LayoutGroup::layoutNow() {
    auto* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    std::vector<Child> children;
    for (SceneObject* ch : gameObject().children()) {
        if (ch->isDestroyed() || !ch->activeSelf()) continue;
        if (auto* rt = ch->getComponent<RectTransform>()) children.push_back({rt, rt->size()});
    }
    // Leaves a fitted container at its old size when it has no children, and keeps size() - 1
    // below from wrapping around.
    if (children.empty()) return;
    if (fitToChildren) {
        const int axis = vertical_ ? 1 : 0;
        float length = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
        length += spacing * static_cast<float>(children.size() - 1);
        for (const Child& c : children) length += axisOf(c.size, axis);
        Vec2 size = own->size();
        (axis == 0 ? size.x : size.y) = length;
        own->setSize(size);
    }
    // Read after the fit, so that the children are placed in the resized rectangle.
    const Rect area = own->rect();

    // Distances of each child's cell from the start edge: the left edge for x,
    // the top edge for y (rows read top-down).
    std::vector<Vec2> offset(children.size());
    const Vec2 areaSize{area.width, area.height};
    const float padStart[2] = {padding.left, padding.top};
    const float padTotal[2] = {padding.left + padding.right, padding.top + padding.bottom};
    const float align[2] = {alignmentX(childAlignment), alignmentFromTop(childAlignment)};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const int mainAxis = vertical_ ? 1 : 0;

    for (int axis = 0; axis < 2; ++axis) {
        const float avail = axisOf(areaSize, axis);
        if (axis == mainAxis) {
            float total = padTotal[axis] + spacing * static_cast<float>(children.size() - 1);
            for (const Child& c : children) total += axisOf(c.size, axis);
            const float flexTotal = expand[axis] ? static_cast<float>(children.size()) : 0.0f;
            const float surplus = avail - total;
            float pos = padStart[axis];
            float perFlex = 0;
            // When the children are too long there is no negative shift: they start at the padding
            // and run past the far edge.
            if (surplus > 0) {
                if (flexTotal == 0) pos += surplus * align[axis];
                else perFlex = surplus / flexTotal;
            }
            for (std::size_t i = 0; i < children.size(); ++i) {
                const float s = axisOf(children[i].size, axis);
                // Example: 300 available, padding 10 + 10, spacing 5 and two children of 100 leave
                // a surplus of 75. Expanding gives cells of 137.5, starting at 10 and 152.5;
                // without it and with align 0.5, the row starts at 47.5.
                const float cell = s + (expand[axis] ? perFlex : 0.0f);
                const float at = pos + (cell - s) * align[axis];
                (axis == 0 ? offset[i].x : offset[i].y) = at;
                pos += cell + spacing;
            }
        } else {
            const float inner = avail - padTotal[axis];
            for (std::size_t i = 0; i < children.size(); ++i) {
                const float s = axisOf(children[i].size, axis);
                const float cell = expand[axis] ? std::max(s, std::min(inner, avail)) : s;
                // Example: 100 available, padding 10 + 10, a child of 40 and align 0.5 without
                // expanding: 10 + (100 - 60) * 0.5 = 30.
                const float start = padStart[axis] + (avail - (cell + padTotal[axis])) * align[axis];
                const float at = start + (cell - s) * align[axis];
                (axis == 0 ? offset[i].x : offset[i].y) = at;
            }
        }
    }

    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        const Vec2 pivot = c.rt->pivot;
        const float x = area.x + offset[i].x + c.size.x * pivot.x;
        // Offsets run down from the top but local y runs up, and the position written is the
        // pivot's, hence 1 - pivot.y.
        const float y = area.y + area.height - offset[i].y - c.size.y * (1.0f - pivot.y);
        SceneObject& o = c.rt->gameObject();
        o.setLocalPosition({x, y, o.localPosition().z});
    }
}

void LayoutSystem::onPreRender() {
    // Done before the count is taken, so that no index shifts during the walk.
    std::erase_if(groups_, [](const Ref<LayoutGroup>& g) { return !g; });
    // Groups that sign in while this runs wait for the next frame, as they
    // would in a copy of the list; the list is walked by index because an
    // addition may move it.
    const std::size_t n = groups_.size();
    // Groups run in the order they signed in, so a size changed by a later group reaches an
    // earlier one on the next frame.
    for (std::size_t i = 0; i < n; ++i)
        if (LayoutGroup* g = groups_[i].get(); g && !g->isDestroyed() && g->isActiveAndEnabled()) g->updateLayout();
}

} // namespace engine
