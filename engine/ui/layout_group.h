#pragma once
// Lays out a container's active children in a row (horizontal) or a column
// (vertical) by placing them; their sizes stay as they are.
//
// The layout runs in the frame's pre-render phase, and only when something it
// depends on changed: the set or order of active children, their sizes, the
// container's size, or the group's settings (or after markDirty() or the
// group being enabled). Moving a child by hand therefore sticks until then;
// a dragged card keeps following the pointer.
//
// Placement follows the usual rules of such groups: children sit one after
// another from the padded start edge with `spacing` between them; spare room
// goes to the cells of the children when childForceExpand is set on that
// axis, otherwise it shifts the whole row by childAlignment; inside its cell
// a child is placed by childAlignment.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/alignment.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const Padding&) const = default;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // The container takes the length of its active children (with padding
    // and spacing) along the layout's axis before placing them, so a panel
    // whose content varies shows no empty room. Its pivot stays where it is.
    bool fitToChildren = false;

    void markDirty() { dirty_ = true; }
    // Lays out now if anything it depends on changed; returns whether it did.
    bool updateLayout();
    // Lays out now, unconditionally.
    void layoutNow();

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    LayoutGroup(const LayoutGroup& other);
    void onCreate() override;
    void onEnable() override { markDirty(); }
    bool wantsUpdate() const override { return false; }

private:
    struct Signature {
        std::vector<std::uint64_t> children;
        std::vector<Vec2> sizes;
        Vec2 containerSize;
        Padding padding;
        float spacing = 0;
        Alignment alignment = Alignment::UpperLeft;
        bool expandWidth = false, expandHeight = false;
        bool fit = false;
        bool operator==(const Signature&) const = default;
    };
    // Fills `out`, reusing its storage.
    void signature(Signature& out) const;

    bool vertical_;
    bool dirty_ = true;
    Signature last_;
    Signature now_; // scratch for the comparison, kept for its storage
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

// Runs the layout groups before rendering.
class LayoutSystem : public EngineSystem {
public:
    explicit LayoutSystem(Engine&) {}
    void add(LayoutGroup& group) { groups_.emplace_back(group); }
    void onPreRender() override;

private:
    std::vector<Ref<LayoutGroup>> groups_;
};

} // namespace engine
