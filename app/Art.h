#pragma once
// The pictures the program paints itself, chosen by sprite name: card faces
// ("card_<rank>_<suit>"), the card back ("card_back"), seat avatars
// ("seat_<n>") and the controls ("ui_..."). A picture is painted at the pixel
// size it is shown at, and the image's colour tints it afterwards, so tinted
// shapes are painted white and self-coloured ones (buttons, faces) in colour.
#include <optional>
#include <string>
#include <string_view>

#include "app/Paint.h"

namespace app {

class Fonts;

struct CardFace {
    std::string rank; // "2".."10", "J", "Q", "K", "A"
    int suit = 0;     // 0 Spades, 1 Heart, 2 Diamond, 3 Club
    bool red() const { return suit == 1 || suit == 2; }
};
// The face a card sprite name stands for; nothing for any other name.
std::optional<CardFace> parseCardSprite(std::string_view name);
// The seat of a "seat_<n>" name (0..9); nothing for any other name.
std::optional<int> parseSeatSprite(std::string_view name);

// Choices of the player that change how pictures are painted.
struct ArtStyle {
    // Each suit its own colour, with larger corner indices (off by default).
    bool fourColourDeck = false;
    // The image's colour, for pictures painted in it (see artTakesTint).
    engine::Color tint = engine::Color::white();
};

// The fraction of its shown pixel size a picture is painted at. Pictures with
// edges, lines and text need every pixel (1). The felt is a smooth gradient
// (less than a level over the pixels one painted pixel covers) and a plain
// full-screen fill one colour, so they are painted small and stretched when
// drawn, taking the nearest painted pixel (within a level of filtering),
// which shows the same picture for a fraction of the painting, memory,
// upload and stretching.
float artDetail(std::string_view name, bool fullScreen);
// Whether the picture for `name` is painted in its image's colour (the felt,
// which is drawn opaque and stretched: without a tint to apply, drawing it
// is a plain stretched copy) rather than painted white and tinted when drawn.
bool artTakesTint(std::string_view name);
// Whether the picture for `name` is one opaque white fill (a full-screen
// picture without a painting of its own), which a renderer may fill in its
// colour instead of drawing.
bool isPlainFill(std::string_view name, bool fullScreen);

// Paints the picture for `name` at `width` x `height` pixels; `unit` is
// pixels per logical pixel (line widths and radii follow it). `fullScreen`
// pictures get square corners.
SurfacePtr paintArt(std::string_view name, int width, int height, float unit, bool fullScreen, Fonts& fonts,
                    const ArtStyle& style = {});

} // namespace app
