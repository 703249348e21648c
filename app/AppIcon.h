#pragma once
// The program's icon for desktop menus, painted with the same art as the game
// (felt, board cells, card faces) so that it matches what the window shows.
#include "app/Paint.h"

namespace app {

class Fonts;

// A square icon of `size` pixels (clamped to 16..1024) on a transparent
// ground.
SurfacePtr paintAppIcon(int size, Fonts& fonts);

} // namespace app
