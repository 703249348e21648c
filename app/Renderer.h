#pragma once
// Draws the engine's UI with an SDL renderer, in the engine's draw order:
// images (sprites, the program's own card and control art, tint, fill
// amount), raw images (engine textures), and texts, each through its
// rectangle's four corners so that rotation and scale show, with canvas-group
// opacity and mask clipping. Everything painted (art, text, uploaded
// textures) is kept as SDL textures and reused while unchanged.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Coords.h"
#include "app/Fonts.h"
#include "engine/math.h"

namespace engine {
class Engine;
class Image;
class Texture;
class RawImage;
class Text;
struct UiDrawItem;
} // namespace engine

namespace app {

// The colour of the bars beside a letterboxed screen.
inline constexpr SDL_Color kBarColour{8, 22, 17, 255};

class Renderer {
public:
    // Throws FontMissingError when the fonts are missing.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws one frame (the caller presents it). `pixelScale` is
    // output pixels per logical pixel: art and text are painted at it so that
    // they stay sharp on large and high-density windows.
    void draw(engine::Engine& engine, float pixelScale);

    // Number of textures held (for tests and measurements).
    std::size_t cachedTextures() const;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
    };
    using ArtKey = std::tuple<std::string, int, int>;
    using TextKey = std::tuple<std::string, int, bool, int, int, int>;

    void drawImage(const engine::UiDrawItem& item, const engine::Image& image, const Quad& quad);
    void drawRawImage(const engine::UiDrawItem& item, const engine::RawImage& raw, const Quad& quad);
    void drawText(const engine::UiDrawItem& item, const engine::Text& text, const Quad& quad);
    // Draws the part of `texture` between texture fractions (tu0, tv0) and
    // (tu1, tv1) (y down) over the polygon `shape`, given in rectangle
    // fractions (u right, v up) and drawn as a fan from its first point.
    void drawPolygon(SDL_Texture* texture, const Quad& quad, const std::vector<engine::Vec2>& shape,
                     SDL_FRect uv, engine::Color colour, float alpha);
    Cached* art(const std::string& name, int width, int height, bool fullScreen);
    // A wrap width of 0 wraps at line breaks only; an outline (pixels) is
    // painted black around the glyphs, under them.
    Cached* text(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int outline);
    // An engine texture with pixels, uploaded again when its revision changes.
    Cached* upload(const engine::Texture& texture);
    void evictUnused();

    SDL_Renderer* renderer_;
    Fonts fonts_;
    float screenWidth_ = 0, screenHeight_ = 0;
    float pixelScale_ = 1;
    std::uint64_t frame_ = 0;
    std::map<ArtKey, Cached> art_;
    std::map<TextKey, Cached> text_;
    std::map<std::uint64_t, Cached> uploads_;
};

// Output pixels per logical pixel for an output of `outputSize` showing a
// logical screen of `logicalSize`, rounded to quarters (at least a quarter),
// so that resizing a window repaints the art only now and then.
float pixelScaleFor(engine::Vec2 outputSize, engine::Vec2 logicalSize);

// The shape of a filled image in rectangle fractions (u right, v up), as a
// fan from its first point; empty when nothing is visible. `method` and
// `origin` follow engine::Image.
std::vector<engine::Vec2> fillShape(int method, int origin, bool clockwise, float amount);

} // namespace app
