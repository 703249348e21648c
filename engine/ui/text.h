#pragma once
// A line or block of text drawn inside its rectangle.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    // Kept on one line: never wrapped, and drawn smaller when it would be
    // wider than its rectangle, so a name beside a score never runs into it
    // whatever the window's size.
    bool singleLine = false;
    // A dark outline this many screen units wide around the glyphs, which
    // keeps the text legible over light and dark ground alike; 0 draws none.
    float outlineWidth = 0;

    // The colour's opacity, which text fades animate; clamped to [0, 1].
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }
};

} // namespace engine
