#pragma once
// Draws the engine's UI with an SDL renderer, in the engine's draw order:
// images (sprites, the program's own card and control art, tint, fill
// amount), raw images (engine textures), and texts, each through its
// rectangle's four corners so that rotation and scale show, with canvas-group
// opacity and mask clipping. Everything painted (art, text, uploaded
// textures) is kept as SDL textures and reused while unchanged.
//
// A frame whose draw list looks the same as the last one drawn (every item's
// place, colour, opacity, clip, picture and text) is not drawn again: draw()
// says so and the caller keeps what is on screen. The leading items that
// stayed the same from one drawn frame to the next (the felt, the board, its
// cells and cards, the panels at rest) are composed once into a layer
// texture, which later frames copy in one go before drawing the rest; the
// layer is composed again when one of its items changes. Drawing allocates
// nothing per item once its textures exist.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/ArtCache.h"
#include "app/Coords.h"
#include "app/Fonts.h"
#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace engine {
class Engine;
class Image;
class Texture;
class RawImage;
class Text;
struct UiDrawItem;
class DrawListBuffer;
} // namespace engine

namespace app {

// The outline of a drawn image in rectangle fractions (u right, v up), as a
// fan from its first point: at most a hub, a start, four corners and an end.
class Shape {
public:
    static constexpr std::size_t kCapacity = 8;
    Shape() = default;
    Shape(std::initializer_list<engine::Vec2> points) {
        for (const engine::Vec2& p : points) push_back(p);
    }
    void push_back(engine::Vec2 p) {
        if (count_ < kCapacity) points_[count_++] = p;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    engine::Vec2& operator[](std::size_t i) { return points_[i]; }
    const engine::Vec2& operator[](std::size_t i) const { return points_[i]; }
    const engine::Vec2& back() const { return points_[count_ - 1]; }
    engine::Vec2* begin() { return points_.data(); }
    engine::Vec2* end() { return points_.data() + count_; }
    const engine::Vec2* begin() const { return points_.data(); }
    const engine::Vec2* end() const { return points_.data() + count_; }

private:
    std::array<engine::Vec2, kCapacity> points_{};
    std::size_t count_ = 0;
};

// The colour of the bars beside a letterboxed screen (opaque).
struct BarColour {
    std::uint8_t r, g, b;
};
inline constexpr BarColour kBarColour{8, 22, 17};

class Renderer {
public:
    // Throws FontMissingError when the fonts are missing.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws one frame and returns true (the caller presents it),
    // or returns false without touching the target when the frame would look
    // the same as the last one drawn. `pixelScale` is output pixels per
    // logical pixel: art and text are painted at it so that they stay sharp
    // on large and high-density windows.
    bool draw(engine::Engine& engine, float pixelScale);
    // The next draw() draws whatever it finds (after the window was exposed,
    // resized or its target lost).
    void invalidate() { drawnOnce_ = false; }
    // Opens the font library now rather than at the first text that is not
    // kept in the art cache. Throws FontMissingError.
    void loadFonts() { fonts_.load(); }
    // Forgets the composed layer (after the renderer lost its target
    // textures); the next frames compose it again.
    void discardLayer();
    // Forgets every texture, the layer included (after the renderer lost its
    // device); the next frame paints and uploads what it shows again.
    void discardTextures();

    // Items drawn from the composed layer in the last frame (for tests and
    // measurements); 0 when the frame drew every item itself.
    std::size_t itemsFromLayer() const { return layerUsed_; }
    // How often the layer was composed so far (for tests).
    std::uint64_t layersComposed() const { return layersComposed_; }

    // Number of textures held (for tests and measurements).
    std::size_t cachedTextures() const;

    // Pictures and texts are taken from `cache` (when given) before they are
    // painted or set.
    void useArtCache(const ArtCache* cache) { artCache_ = cache; }
    // While recording, every picture made (painted or taken from the cache)
    // is kept as well as its texture, until taken.
    void recordArt(bool on) { recordArt_ = on; }
    std::vector<std::pair<ArtCacheKey, SurfacePtr>> takeRecordedArt();
    // Pictures painted and texts set so far (not taken from the cache).
    std::uint64_t artPainted() const { return artPainted_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false; // every pixel fully covered
    };
    // Name, width, height, four-colour deck, the colour painted in (packed;
    // white for pictures tinted when drawn).
    using ArtKey = std::tuple<std::string, int, int, bool, std::uint32_t>;
    using TextKey = std::tuple<std::string, int, bool, int, int, int>;
    enum class Kind : std::uint8_t { Other, Image, RawImage, Text };
    struct Entry {
        const engine::UiDrawItem* item = nullptr;
        Kind kind = Kind::Other;
        Quad quad;
        std::uint64_t look = 0; // what the item shows, hashed
    };

    void drawEntry(const Entry& e);
    // Composes entries [0, count) into the layer; false when the renderer
    // cannot draw into a texture.
    bool composeLayer(std::size_t count);

    void drawImage(const engine::UiDrawItem& item, const engine::Image& image, const Quad& quad);
    void drawRawImage(const engine::UiDrawItem& item, const engine::RawImage& raw, const Quad& quad);
    void drawText(const engine::UiDrawItem& item, const engine::Text& text, const Quad& quad);
    // Draws the part of `texture` between texture fractions (tu0, tv0) and
    // (tu1, tv1) (y down) over the polygon `shape`, given in rectangle
    // fractions (u right, v up) and drawn as a fan from its first point.
    // What a texture holds, for drawing it with less work: an opaque one
    // drawn at full opacity is copied rather than blended, and a solid one
    // (opaque white) on an upright rectangle is filled in its colour.
    enum class Content : std::uint8_t { Any, Opaque, Solid };
    void drawPolygon(SDL_Texture* texture, const Quad& quad, const Shape& shape, const SDL_FRect& uv,
                     engine::Color colour, float alpha, Content content = Content::Any);
    Cached* art(std::string_view name, int width, int height, bool fullScreen, engine::Color tint);
    // A wrap width of 0 wraps at line breaks only; an outline (pixels) is
    // painted black around the glyphs, under them.
    Cached* text(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align, int outline);
    // An engine texture with pixels, uploaded again when its revision changes.
    Cached* upload(const engine::Texture& texture);
    void evictUnused();

    SDL_Renderer* renderer_;
    Fonts fonts_;
    float screenWidth_ = 0, screenHeight_ = 0;
    float pixelScale_ = 1;
    std::uint64_t frame_ = 0;
    // The look of the last frame drawn, to tell an unchanged frame.
    std::uint64_t lastLook_ = 0;
    bool drawnOnce_ = false;
    std::vector<Entry> entries_;                       // reused every frame
    std::unique_ptr<engine::DrawListBuffer> drawList_; // the engine's draw list, reused every frame
    std::vector<std::uint64_t> lastLooks_;             // the items of the last frame drawn
    // The composed layer: the leading items whose looks it holds, drawn at
    // `layerScale_` on the bar colour.
    SDL_Texture* layer_ = nullptr;
    std::vector<std::uint64_t> layerLooks_;
    float layerScale_ = 0;
    bool layerFailed_ = false;
    std::size_t layerUsed_ = 0;
    std::uint64_t layersComposed_ = 0;
    // Looked up by string views: a lookup copies no text.
    std::map<ArtKey, Cached, std::less<>> art_;
    std::map<TextKey, Cached, std::less<>> text_;
    // The player's painting choices, read from the preference store each frame.
    bool fourColourDeck_ = false;
    std::map<std::uint64_t, Cached> uploads_;
    const ArtCache* artCache_ = nullptr;
    bool recordArt_ = false;
    std::vector<std::pair<ArtCacheKey, SurfacePtr>> recorded_;
    std::uint64_t artPainted_ = 0;
};

// Output pixels per logical pixel for an output of `outputSize` showing a
// logical screen of `logicalSize`, rounded to quarters (at least a quarter),
// so that resizing a window repaints the art only now and then.
float pixelScaleFor(engine::Vec2 outputSize, engine::Vec2 logicalSize);

// The shape of a filled image in rectangle fractions (u right, v up), as a
// fan from its first point; empty when nothing is visible. `method` and
// `origin` follow engine::Image.
Shape fillShape(int method, int origin, bool clockwise, float amount);

} // namespace app
