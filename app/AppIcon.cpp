#include "app/AppIcon.h"

#include <SDL.h>

#include <algorithm>

#include "app/Art.h"
#include "scenes/SceneStyle.h"

namespace app {

using engine::Color;

namespace {

Color shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

void blitCard(SDL_Surface& onto, const char* sprite, float x, float y, float w, float h, Fonts& fonts) {
    const int iw = std::max(1, static_cast<int>(w)), ih = std::max(1, static_cast<int>(h));
    SurfacePtr card = paintArt(sprite, iw, ih, w / 120.0f, false, fonts);
    if (!card) return;
    SDL_Rect at{static_cast<int>(x), static_cast<int>(y), iw, ih};
    SDL_BlitSurface(card.get(), nullptr, &onto, &at);
}

} // namespace

SurfacePtr paintAppIcon(int size, Fonts& fonts) {
    size = std::clamp(size, 16, 1024);
    SurfacePtr surface = makeSurface(size, size);
    if (!surface) return surface;
    Painter p(*surface);
    const float s = static_cast<float>(size);

    // The table: a rounded square of felt, lighter at the top.
    const Color felt = scenes::style::background;
    p.roundedRect(0, 0, s, s, s * 0.2f, shade(felt, 1.35f), shade(felt, 0.8f));

    // A corner of the board: three by three cells, one line of three lit.
    const float cell = s * 0.25f, gap = s * 0.04f, left = (s - 3 * cell - 2 * gap) / 2;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const bool lit = row == 2;
            p.roundedRect(left + col * (cell + gap), left + row * (cell + gap), cell, cell, cell * 0.18f,
                          lit ? scenes::style::accent : scenes::style::cellFill);
        }

    // Two aces fanned over the board, as a scored line's cards lie.
    const float cw = s * 0.4f, ch = cw * 1.4f;
    blitCard(*surface, "card_A_Heart", s * 0.14f, s * 0.1f, cw, ch, fonts);
    blitCard(*surface, "card_A_Spades", s * 0.46f, s * 0.16f, cw, ch, fonts);
    return surface;
}

} // namespace app
