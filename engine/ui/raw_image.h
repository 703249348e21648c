#pragma once
// A texture drawn in the rectangle, through a rectangle of texture
// coordinates (0..1 covers the whole texture).
#include "engine/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace engine
