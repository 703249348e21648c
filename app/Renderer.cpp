/*
 * Draws the engine's UI items through SDL and does no drawing when a frame would look like the
 * last one drawn. draw() turns the collected items into entries, each with a running hash, and
 * compares these with the previous frame. Leading items that stayed the same are baked into one
 * layer texture; the rest go through drawEntry, which picks a texture from a cache (painted art,
 * set text or uploaded pixels) and ends in drawPolygon. The frame number, pixel scale and screen
 * size are members that draw() sets first, because the drawing helpers read them. The caches own
 * their textures until evictUnused or discardTextures destroys them.
 */
#include "app/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "app/Art.h"
#include "app/Paint.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/shell/CardOptionsPanel.h"
#include "engine/texture.h"
#include "engine/ui/ui.h"

namespace app {

using engine::Vec2;

namespace {

// Both limits count drawn frames, since a draw() that returns false does not advance frame_. A
// texture last used in frame 100 goes at frame 720, the first multiple of 120 more than 600 frames
// later.
constexpr std::uint64_t kEvictEvery = 120; // frames between clean-ups
constexpr std::uint64_t kKeepUnused = 600; // frames a texture may go unused
// A layer pays for itself only over a few items.
constexpr std::size_t kLayerAtLeast = 8;

// The upper limit is the one makeSurface clamps to, and the lower one gives an empty rectangle a
// one-pixel picture instead of a failed surface. 100.3 logical units at scale 1.25 become 125
// pixels.
int toPixels(float logical, float scale) { return std::clamp(static_cast<int>(std::lround(logical * scale)), 1, 4096); }

// A null surface gives a null texture, so callers can pass on a failed step and check once. The
// surface stays the caller's, and the new texture is the caller's to destroy.
SDL_Texture* textureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Whether every pixel is fully covered; stops at the first that is not
// (for most pictures a corner).
bool isOpaque(const SDL_Surface& s) {
    // Reads 32-bit words with alpha in the top byte, so the surface must be in kPixelFormat. The
    // pitch is in bytes and is therefore added before the cast.
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// drawPolygon relies on the order of the corners: from corner 0, corner 3 lies along the x axis
// and corner 1 along the y axis.
Quad quadOf(const engine::Graphic& g) {
    const auto corners = g.rectTransform().worldCorners();
    Quad q;
    for (std::size_t i = 0; i < 4; ++i) q.corners[i] = corners[i].xy();
    return q;
}

// Corners in unit coordinates with y up, starting at the lower left and going round by the lower
// right. drawPolygon recognises rectangles by this order, so other four-cornered shapes must keep
// it.
const Shape kWhole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// A running hash of what a frame shows (FNV-1a over words).
struct Look {
    std::uint64_t h = 1469598103934665603ull;
    // Takes the eight bytes lowest first. Each step multiplies what came before, so the order of
    // the added values matters as well as the values.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) {
            h ^= v & 0xff;
            h *= 1099511628211ull;
        }
    }
    // Compares by bit pattern: 0.0 and -0.0 count as different, which costs at most one needless
    // redraw.
    void add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(std::uint64_t{bits});
    }
    // Hashes the address only, so contents that can change behind the same pointer have to be
    // added separately.
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void add(engine::Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const engine::Rect& r) {
        add(r.x);
        add(r.y);
        add(r.width);
        add(r.height);
    }
};

// Point on the edge of the unit rectangle seen from its centre at `degrees`.
Vec2 edgePoint(float degrees) {
    const float a = degrees * engine::kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component stretches the direction until it meets the square's edge: 0
    // degrees gives (1, 0.5) and 45 degrees gives (1, 1). The larger of the two is at least about
    // 0.707, so the division cannot be by zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

} // namespace

// Takes the scale at which the whole logical area fits and rounds it to quarters, so that small
// changes of the window's size keep the same scale and with it the cached pictures. An output of
// 1000x700 for 800x600 gives 1.167, which becomes 1.25.
float pixelScaleFor(Vec2 outputSize, Vec2 logicalSize) {
    if (logicalSize.x <= 0 || logicalSize.y <= 0) return 1.0f;
    const float raw = std::min(outputSize.x / logicalSize.x, outputSize.y / logicalSize.y);
    // std::clamp would let a NaN through, because comparisons with it are false.
    if (!std::isfinite(raw)) return 1.0f;
    return std::clamp(std::round(raw * 4) / 4, 0.25f, 8.0f);
}

// Returns the visible part of an image as an outline in unit coordinates, y up. An empty shape
// means nothing is to be drawn, and a method without a case here shows the whole image.
Shape fillShape(int method, int origin, bool clockwise, float amount) {
    // Written as a negation so that a NaN amount also counts as empty.
    if (!(amount > 0)) return {};
    if (amount >= 1) return kWhole;
    switch (static_cast<engine::Image::FillMethod>(method)) {
    case engine::Image::FillMethod::Horizontal: {
        // With the origin at the right, an amount of 0.25 covers u from 0.75 to 1.
        const float u0 = origin == engine::Image::Right ? 1 - amount : 0, u1 = u0 + amount;
        return {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    }
    case engine::Image::FillMethod::Vertical: {
        const float v0 = origin == engine::Image::Top ? 1 - amount : 0, v1 = v0 + amount;
        return {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
    }
    case engine::Image::FillMethod::Radial360: {
        // Angles counter-clockwise from the right, y up; the fill sweeps from
        // the origin's edge in the chosen direction.
        static constexpr float starts[4] = {-90, 0, 90, 180};
        // The clamp keeps an origin outside 0..3 from reading past the table.
        const float start = starts[std::clamp(origin, 0, 3)];
        const float dir = clockwise ? -1.0f : 1.0f;
        const float sweep = amount * 360.0f;
        // The centre comes first because drawPolygon builds its triangles around point 0; that
        // keeps fills of more than half a turn correct although their outline is not convex.
        Shape fan{{0.5f, 0.5f}, edgePoint(start)};
        // The corners inside the sweep keep the outline exact.
        float t = std::fmod(dir * (45.0f - start) + 720.0f, 90.0f);
        // Here t is the angle swept from the start to the next corner. From the top (90),
        // clockwise, with amount 0.25, the sweep is 90 and t starts at 45: the corner (1, 1) is
        // added, then 135 is past the end and the last point is (1, 0.5).
        for (; t < sweep; t += 90.0f)
            if (t > 0) fan.push_back(edgePoint(start + dir * t));
        // A nearly full sweep passes four corners, which makes seven points with the centre, the
        // start and the end. Shape must hold at least that many.
        fan.push_back(edgePoint(start + dir * sweep));
        return fan;
    }
    }
    return kWhole;
}

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}

// The SDL renderer is not destroyed here. It must outlive this object, because SDL frees a
// renderer's textures along with it and they would then be destroyed twice.
Renderer::~Renderer() { discardTextures(); }

// Clearing drawnOnce_ makes the next draw() paint even when the items look the same. layerFailed_
// keeps its value, so a renderer that refused to draw into textures is not asked again.
void Renderer::discardTextures() {
    discardLayer();
    auto clear = [](auto& cache) {
        for (auto& [key, c] : cache) SDL_DestroyTexture(c.texture);
        cache.clear();
    };
    clear(art_);
    clear(text_);
    clear(uploads_);
    drawnOnce_ = false;
}

// Hands the recorded surfaces to the caller and leaves the list empty for further recording. The
// list grows only while recordArt_ is set, and it takes pictures found in artCache_ as well as
// newly painted ones.
std::vector<std::pair<ArtCacheKey, SurfacePtr>> Renderer::takeRecordedArt() {
    std::vector<std::pair<ArtCacheKey, SurfacePtr>> out;
    out.swap(recorded_);
    return out;
}

std::size_t Renderer::cachedTextures() const { return art_.size() + text_.size() + uploads_.size(); }

// Returns whether anything was drawn; on false no SDL drawing call has been made and the previous
// picture still stands. Items are painted in list order, later ones over earlier ones.
bool Renderer::draw(engine::Engine& engine, float pixelScale) {
    // A change of the deck's colours changes pictures whose items look the
    // same: the whole frame is drawn afresh, the composed layer included.
    const bool fourColour = engine.prefs().getInt(std::string(CardOptionsPanel::FourColourDeckKey), 0) != 0;
    if (fourColour != fourColourDeck_) {
        fourColourDeck_ = fourColour;
        drawnOnce_ = false;
        layerLooks_.clear();
    }
    if (!drawList_) drawList_ = std::make_unique<engine::DrawListBuffer>();
    drawList_->collect(engine);
    const std::vector<engine::UiDrawItem>& items = drawList_->items();
    // What the frame would show, item by item; the types are told apart by
    // their exact type, which is what the engine's graphics are.
    entries_.clear();
    Look look;
    // Scale and screen size start the hash, so changing either redraws the frame and also changes
    // the look of each item after them.
    look.add(pixelScale);
    look.add(engine.screenSize().x);
    look.add(engine.screenSize().y);
    for (const engine::UiDrawItem& item : items) {
        // Skipped before hashing, so changes to an invisible item cause no redraw. An alpha of
        // 0.001 would round to 0 of 255 in drawPolygon anyway.
        if (!item.drawn || item.alpha <= 0.001f) continue;
        const engine::Graphic& g = *item.graphic;
        const std::type_info& type = typeid(g);
        // The entry points into the draw list's own items, which is why entries_ is rebuilt after
        // each collect() and must not be used beyond the next one.
        Entry e{&item,
                type == typeid(engine::Image)      ? Kind::Image
                : type == typeid(engine::Text)     ? Kind::Text
                : type == typeid(engine::RawImage) ? Kind::RawImage
                                                   : Kind::Other,
                quadOf(g)};
        // A class derived from Image or Text also ends up here, since the exact type is compared.
        // A new kind of graphic needs a Kind, a case in the hash below and a case in drawEntry.
        if (e.kind == Kind::Other) continue;
        const std::uint64_t before = look.h;
        look.add(&g);
        look.add(item.alpha);
        // The explicit std::uint64_t is needed: a bare bool or int converts equally well to the
        // integer and the float overload, and the call would be ambiguous.
        look.add(std::uint64_t{item.clip.has_value()});
        if (item.clip) look.add(*item.clip);
        for (const Vec2& c : e.quad.corners) {
            look.add(c.x);
            look.add(c.y);
        }
        // Texture sizes and the wrapping of text come from the local rectangle, which the world
        // corners do not settle when the transform is scaled.
        look.add(g.rectTransform().rect());
        look.add(g.color);
        // What the draw methods read from a graphic has to be added here. A property left out
        // could change without the frame being redrawn.
        switch (e.kind) {
        case Kind::Image: {
            const auto& image = static_cast<const engine::Image&>(g);
            const engine::Sprite* sprite = image.sprite.get();
            look.add(sprite);
            // The name chooses the painted picture when the sprite has no pixels of its own, and
            // the revision catches pixels changed within the same texture object.
            if (sprite) {
                look.add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(sprite->name)));
                look.add(sprite->texture.get());
                if (sprite->texture) look.add(sprite->texture->revision());
            }
            // Each field gets its own bits, so that two different settings cannot add up to the
            // same word. The mask keeps an origin outside a byte from spilling into the fill
            // method.
            look.add(static_cast<std::uint64_t>(image.type) << 32 | static_cast<std::uint64_t>(image.fillMethod) << 16 |
                     static_cast<std::uint64_t>(image.fillOrigin & 0xff) << 8 |
                     std::uint64_t{image.fillClockwise} << 1 | std::uint64_t{image.preserveAspect});
            look.add(image.fillAmount());
            break;
        }
        case Kind::RawImage: {
            const auto& raw = static_cast<const engine::RawImage&>(g);
            look.add(raw.texture.get());
            if (raw.texture) look.add(raw.texture->revision());
            look.add(raw.uvRect);
            break;
        }
        case Kind::Text: {
            const auto& text = static_cast<const engine::Text&>(g);
            look.add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text.text)));
            look.add(static_cast<std::uint64_t>(text.fontSize) << 32 | static_cast<std::uint64_t>(text.alignment) << 2 |
                     std::uint64_t{text.singleLine} << 1 | std::uint64_t{text.bold});
            look.add(text.outlineWidth);
            break;
        }
        case Kind::Other: break;
        }
        // The multiplication binds before the xor. The result still depends on everything hashed
        // earlier, so looks can only be compared position by position from the start of the list,
        // as samePrefix does.
        e.look = look.h ^ before * 0x9E3779B97F4A7C15ull; // this item's own share
        entries_.push_back(e);
    }
    if (drawnOnce_ && look.h == lastLook_) return false;
    lastLook_ = look.h;
    drawnOnce_ = true;

    // These members have to be set before composeLayer and drawEntry run, as both work from them.
    ++frame_;
    pixelScale_ = pixelScale;
    screenHeight_ = engine.screenSize().y;
    screenWidth_ = engine.screenSize().x;

    // The layer serves while every item it holds still looks the same. When
    // it does not, the items that stayed the same since the last drawn frame
    // make a new one.
    auto samePrefix = [&](const std::vector<std::uint64_t>& looks) {
        // Counts the leading items that match: looks A B C against entries A B X give 2.
        std::size_t k = 0;
        while (k < looks.size() && k < entries_.size() && looks[k] == entries_[k].look) ++k;
        return k;
    };
    std::size_t fromLayer = 0;
    // A partial match is no use, because the changed item's pixels are already part of the layer.
    if (layer_ && layerScale_ == pixelScale && samePrefix(layerLooks_) == layerLooks_.size()) {
        fromLayer = layerLooks_.size();
    } else if (!layerFailed_) {
        // lastLooks_ still describes the previously drawn frame here and is replaced only after
        // this comparison. If 30 items are listed and the first change is at index 20, the first
        // 20 go into the layer and 10 are drawn on top. On the very first frame the list is empty
        // and no layer is made.
        const std::size_t stable = samePrefix(lastLooks_);
        if (stable >= kLayerAtLeast && composeLayer(stable)) fromLayer = stable;
    }
    lastLooks_.clear();
    for (const Entry& e : entries_) lastLooks_.push_back(e.look);
    layerUsed_ = fromLayer;

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (fromLayer > 0) {
        // Opaque: a plain copy over everything.
        const SDL_FRect whole{0, 0, screenWidth_, screenHeight_};
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, layer_, nullptr, &whole);
    } else {
        SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = fromLayer; i < entries_.size(); ++i) drawEntry(entries_[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Runs after the drawing, when the textures used in this frame already carry its number.
    if (frame_ % kEvictEvery == 0) evictUnused();
    return true;
}

// Sets or clears the clip for its own item, so nothing carries over from the one before. It draws
// to whatever target is current, which lets composeLayer use it too.
void Renderer::drawEntry(const Entry& e) {
    const engine::UiDrawItem& item = *e.item;
    if (item.clip) {
        const SdlRectF r = toSdlRect(*item.clip, screenHeight_);
        const SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                            static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
        // An empty clip hides the item completely. The old clip may stay set, since the next entry
        // replaces it.
        if (clip.w <= 0 || clip.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // The static casts are valid because draw() set the kind from the exact type of the same
    // graphic.
    switch (e.kind) {
    case Kind::Text: drawText(item, static_cast<const engine::Text&>(*item.graphic), e.quad); break;
    case Kind::Image: drawImage(item, static_cast<const engine::Image&>(*item.graphic), e.quad); break;
    case Kind::RawImage: drawRawImage(item, static_cast<const engine::RawImage&>(*item.graphic), e.quad); break;
    case Kind::Other: break;
    }
}

// The looks describe what the texture holds, so the two are dropped together.
void Renderer::discardLayer() {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerLooks_.clear();
}

// Draws the first `count` entries into the layer texture and records their looks. On failure it
// returns false with layerFailed_ set, and draw() then paints each item directly.
bool Renderer::composeLayer(std::size_t count) {
    // Screen-sized at the art's pixel scale, so that the layer is as sharp
    // as drawing straight to the window.
    const int w = toPixels(screenWidth_, pixelScale_), h = toPixels(screenHeight_, pixelScale_);
    // A layer that already has the right size is painted over instead of being created again.
    int tw = 0, th = 0;
    if (layer_) SDL_QueryTexture(layer_, nullptr, nullptr, &tw, &th);
    if (!layer_ || tw != w || th != h) {
        discardLayer();
        layer_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer_) {
            layerFailed_ = true; // no drawing into textures here: draw every item each frame
            return false;
        }
        SDL_SetTextureScaleMode(layer_, SDL_ScaleModeLinear);
    }
    // Kept to be restored below; null stands for the window itself.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        discardLayer();
        layerFailed_ = true;
        return false;
    }
    // Must follow the change of target, since SDL starts a texture target at scale 1. Dividing the
    // real texture size by the screen size makes the items fill it exactly even where toPixels
    // rounded or clamped: 1600 pixels for 1280 units give 1.25.
    SDL_RenderSetScale(renderer_, static_cast<float>(w) / screenWidth_, static_cast<float>(h) / screenHeight_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBarColour.r, kBarColour.g, kBarColour.b, 255);
    // The opaque ground keeps the finished layer opaque under blended items, so draw() can copy it
    // without blending.
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < count; ++i) drawEntry(entries_[i]);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    layerLooks_.clear();
    for (std::size_t i = 0; i < count; ++i) layerLooks_.push_back(entries_[i].look);
    layerScale_ = pixelScale_;
    ++layersComposed_;
    return true;
}

// A sprite with pixels of its own is uploaded and drawn from its rectangle. Otherwise the sprite's
// name, which is empty without a sprite, selects a painted picture.
void Renderer::drawImage(const engine::UiDrawItem& item, const engine::Image& image, const Quad& quad) {
    Shape shape = image.type == engine::Image::Type::Filled
                      ? fillShape(static_cast<int>(image.fillMethod), image.fillOrigin, image.fillClockwise,
                                  image.fillAmount())
                      : kWhole;
    if (shape.empty()) return;
    const engine::Rect local = image.rectTransform().rect();
    const engine::Sprite* sprite = image.sprite.get();
    if (sprite && sprite->texture && sprite->texture->hasPixels()) {
        const engine::Texture& tex = *sprite->texture;
        Cached* c = upload(tex);
        if (!c) return;
        const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
        const engine::PixelRect& r = sprite->rect;
        // Sprite rectangles are measured from the bottom of the texture and SDL's from the top. In
        // a texture 100 high, a rectangle at y 0 with height 25 starts at 0.75.
        const SDL_FRect uv{r.x / tw, 1 - (r.y + r.height) / th, r.width / tw, r.height / th};
        if (image.preserveAspect && r.height > 0 && local.height > 0 && local.width > 0) {
            // Shrink the drawn area to the sprite's proportions, centred.
            const float want = r.width / r.height, have = local.width / local.height;
            const float su = want < have ? want / have : 1.0f, sv = want < have ? 1.0f : have / want;
            for (Vec2& p : shape) p = {0.5f + (p.x - 0.5f) * su, 0.5f + (p.y - 0.5f) * sv};
        }
        drawPolygon(c->texture, quad, shape, uv, image.color, item.alpha);
        return;
    }
    // Whatever spans the whole width (backdrops, bars) keeps square corners.
    const bool fullScreen = local.width >= screenWidth_ - 0.5f;
    const std::string_view name = sprite ? std::string_view(sprite->name) : std::string_view();
    // The detail factor alters the picture's size in pixels but not its size on screen: 200 units
    // at pixel scale 1.25 are painted 250 wide at detail 1 and 125 wide at 0.5.
    const float scale = pixelScale_ * artDetail(name, fullScreen);
    // Art that takes a tint has the colour painted in, so the colour becomes part of its cache key
    // and the drawing itself uses white, or the tint would apply twice. Other art shares one
    // picture for its various colours.
    const bool tinted = artTakesTint(name);
    Cached* c = art(name, toPixels(local.width, scale), toPixels(local.height, scale), fullScreen,
                    tinted ? image.color : engine::Color::white());
    if (c)
        drawPolygon(c->texture, quad, shape, {0, 0, 1, 1}, tinted ? engine::Color::white() : image.color, item.alpha,
                    isPlainFill(name, fullScreen) ? Content::Solid
                    : c->opaque                   ? Content::Opaque
                                                  : Content::Any);
}

void Renderer::drawRawImage(const engine::UiDrawItem& item, const engine::RawImage& raw, const Quad& quad) {
    if (raw.texture && raw.texture->hasPixels()) {
        Cached* c = upload(*raw.texture);
        if (!c) return;
        const engine::Rect& r = raw.uvRect;
        // Flipped as for sprites: the upper half, y 0.5 with height 0.5, starts at 0 from the top.
        drawPolygon(c->texture, quad, kWhole, {r.x, 1 - (r.y + r.height), r.width, r.height}, raw.color, item.alpha);
        return;
    }
    // Without a picture the rectangle shows in its colour.
    const engine::Rect local = raw.rectTransform().rect();
    const float scale = pixelScale_ * artDetail("", true);
    // Painted white and coloured while drawing, so rectangles of one size share a texture whatever
    // their colour.
    Cached* c = art("", toPixels(local.width, scale), toPixels(local.height, scale), true, engine::Color::white());
    if (c) drawPolygon(c->texture, quad, kWhole, {0, 0, 1, 1}, raw.color, item.alpha, Content::Solid);
}

void Renderer::drawText(const engine::UiDrawItem& item, const engine::Text& t, const Quad& quad) {
    if (t.text.empty()) return;
    const engine::Rect local = t.rectTransform().rect();
    // The sizes are divisors further down.
    if (local.width <= 0 || local.height <= 0) return;
    // The alignments run in rows of three, so the remainder is the column.
    const int column = static_cast<int>(t.alignment) % 3;
    // An outline that was asked for never rounds away: 0.4 pixels still become 1.
    const int outline = t.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * pixelScale_)))
                                           : 0;
    // Passing 0 for single lines also keeps the rectangle's width out of the cache key, so a
    // resized box does not set its text anew.
    Cached* c = text(t.text, toPixels(static_cast<float>(t.fontSize), pixelScale_), t.bold,
                     t.singleLine ? 0 : toPixels(local.width, pixelScale_), column, outline);
    if (!c) return;
    float lw = static_cast<float>(c->width) / pixelScale_, lh = static_cast<float>(c->height) / pixelScale_;
    // One line that is too long shrinks to its rectangle's width; the font's
    // rounding at small window sizes must never push it over the edge.
    if (t.singleLine && lw > local.width) {
        const float shrink = local.width / lw;
        lw *= shrink;
        lh *= shrink;
    }
    // Places the text's box in fractions of the rectangle. Text 200 wide centred in 300 gives u0 =
    // 100 * 0.5 / 300 = 0.167 and u1 = 0.833.
    const float u0 = (local.width - lw) * engine::alignmentX(t.alignment) / local.width;
    const float vTop = 1 - (local.height - lh) * engine::alignmentFromTop(t.alignment) / local.height;
    const float u1 = u0 + lw / local.width, vBottom = vTop - lh / local.height;
    // The whole texture spans the text's own box inside the rectangle.
    const float uw = 1 / (u1 - u0), vh = 1 / (vTop - vBottom);
    drawPolygon(c->texture, quad, {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}},
                {-u0 * uw, -(1 - vTop) * vh, uw, vh}, t.color, item.alpha);
}

// All items end here. `shape` is in unit coordinates of the quad with y up, `uv` is the part of
// the texture spanning the whole quad, measured from the top. Rectangles become copies or fills,
// other outlines a triangle fan.
void Renderer::drawPolygon(SDL_Texture* texture, const Quad& quad, const Shape& shape, const SDL_FRect& uv,
                           engine::Color colour, float alpha, Content content) {
    if (!texture || shape.size() < 3) return;
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Opacity comes from `alpha` alone; the colour's own alpha is not read.
    const SDL_Color tint{channel(colour.r), channel(colour.g), channel(colour.b), channel(alpha)};
    SDL_SetTextureBlendMode(texture,
                            content != Content::Any && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Exact comparison is enough, because the code that builds rectangles writes the same value
    // into both corners of a side.
    if (shape.size() == 4 && shape[0].x == shape[3].x && shape[0].y == shape[1].y && shape[1].x == shape[2].x &&
        shape[2].y == shape[3].y) {
        // A rectangle of the texture on a (possibly turned) rectangle: a copy
        // turned about its centre. Every renderer draws that exactly, while the
        // software renderer's geometry path mistakes a quarter-turned quad for
        // an upright one.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const float u0 = shape[0].x, u1 = shape[2].x, v0 = shape[0].y, v1 = shape[2].y;
        const Vec2 xAxis = quad.corners[3] - quad.corners[0];
        const Vec2 yAxis = quad.corners[1] - quad.corners[0];
        const float w = xAxis.length() * (u1 - u0), h = yAxis.length() * (v1 - v0);
        const Vec2 centre = flipY(quad.at((u0 + u1) / 2, (v0 + v1) / 2), screenHeight_);
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // The upper edge v1 decides the first texture row. A fill from 0 to 0.25 of a picture 100
        // high starts at row 75 and takes 25 rows.
        const float su = uv.x + u0 * uv.w, sv = uv.y + (1 - v1) * uv.h;
        const SDL_Rect src{static_cast<int>(std::lround(su * tw)), static_cast<int>(std::lround(sv * th)),
                           static_cast<int>(std::lround((u1 - u0) * uv.w * tw)),
                           static_cast<int>(std::lround((v1 - v0) * uv.h * th))};
        // A very thin fill can round to no texture pixels and is then left out: 0.004 of 100
        // columns is 0.4, which rounds to 0.
        if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
        // Counter-clockwise in the engine's y-up world is clockwise-negative on screen.
        double angle = -std::atan2(xAxis.y, xAxis.x) * 180.0 / 3.14159265358979323846;
        // Removes the rounding noise of atan2, so that upright items take the plain copy or the
        // fill.
        if (std::fabs(angle) < 1e-3) angle = 0;
        // A negative cross product means the y axis lies on the wrong side of the x axis. The
        // angle already follows the x axis, so a vertical flip is the right correction: an item
        // mirrored left to right is turned by 180 degrees and flipped.
        const bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0;
        if (content == Content::Solid && angle == 0) {
            // White tinted is the tint: a fill, without stretching a texture.
            SDL_SetRenderDrawBlendMode(renderer_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        // The modulation stays on the cached texture, which other items may share, so it is set
        // before each copy.
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        if (angle == 0 && !mirrored) SDL_RenderCopyF(renderer_, texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                              mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // The tint travels in the vertices here, so what an earlier copy left on the texture is reset.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    std::array<SDL_Vertex, Shape::kCapacity> vertices{};
    std::size_t n = 0;
    for (const Vec2& p : shape) {
        const Vec2 at = flipY(quad.at(p.x, p.y), screenHeight_);
        vertices[n++] = {{at.x, at.y}, tint, {uv.x + p.x * uv.w, uv.y + (1 - p.y) * uv.h}};
    }
    std::array<int, (Shape::kCapacity - 2) * 3> indices{};
    std::size_t m = 0;
    // Joins point 0 to each following pair, which gives n - 2 triangles: seven points make five
    // triangles and 15 indices.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        indices[m++] = 0;
        indices[m++] = static_cast<int>(i);
        indices[m++] = static_cast<int>(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(n), indices.data(), static_cast<int>(m));
}

// Looks in the texture cache first, then in artCache_, and paints only when both miss. The
// returned pointer leads into art_, which keeps ownership; null means no texture could be made.
Renderer::Cached* Renderer::art(std::string_view name, int width, int height, bool fullScreen, engine::Color tint) {
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Rounding to 8 bits per channel lets tints that differ by less than one step share a picture.
    const std::uint32_t packed = channel(tint.a) << 24 | channel(tint.r) << 16 | channel(tint.g) << 8 | channel(tint.b);
    // Searching with a view avoids building a string on each hit; one is made only for a new
    // entry.
    if (auto it = art_.find(
            std::tuple<std::string_view, int, int, bool, std::uint32_t>{name, width, height, fourColourDeck_, packed});
        it != art_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    ArtCacheKey key = ArtCacheKey::art(name, width, height, pixelScale_, fullScreen, fourColourDeck_, packed);
    SurfacePtr surface = artCache_ ? artCache_->find(key) : nullptr;
    if (!surface) {
        ArtStyle style;
        style.fourColourDeck = fourColourDeck_;
        style.tint = tint;
        surface = paintArt(name, width, height, pixelScale_, fullScreen, fonts_, style);
        ++artPainted_;
    }
    SDL_Texture* t = textureFrom(renderer_, surface.get());
    if (!t) return nullptr;
    // A picture painted small is smooth enough that the nearest of its
    // pixels shows what filtering would (see artDetail), and SDL's software
    // renderer stretches that way at a fifth of the cost: the felt's copy
    // over the whole window was most of the first frame's drawing.
    if (artDetail(name, fullScreen) < 1.0f) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // Has to be read before the surface is moved into the recording below.
    const bool opaque = isOpaque(*surface);
    if (recordArt_) recorded_.emplace_back(std::move(key), std::move(surface));
    return &(art_[ArtKey{std::string(name), width, height, fourColourDeck_, packed}] = Cached{t, width, height, 0,
                                                                                              frame_, opaque});
}

// Works in the same order as art(). The glyphs are cached in white and coloured when drawn, so the
// colour is not part of the key.
Renderer::Cached* Renderer::text(std::string_view s, int pixelSize, bool bold, int wrapWidth, int align, int outline) {
    if (auto it = text_.find(
            std::tuple<std::string_view, int, bool, int, int, int>{s, pixelSize, bold, wrapWidth, align, outline});
        it != text_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    ArtCacheKey key = ArtCacheKey::text(s, pixelSize, bold, wrapWidth, align, outline);
    if (SurfacePtr cached = artCache_ ? artCache_->find(key) : nullptr) {
        // Set once before: no font is opened for it.
        SDL_Texture* t = textureFrom(renderer_, cached.get());
        if (!t) return nullptr;
        // The size is taken before the surface may be moved away.
        const int w = cached->w, h = cached->h;
        if (recordArt_) recorded_.emplace_back(std::move(key), std::move(cached));
        return &(
            text_[TextKey{std::string(s), pixelSize, bold, wrapWidth, align, outline}] = Cached{t, w, h, 0, frame_});
    }
    ++artPainted_;
    TTF_Font* font = fonts_.get(pixelSize, bold);
    const std::string utf8(s);
    SurfacePtr rendered(Fonts::renderWrapped(font, utf8, wrapWidth, align));
    if (!rendered) return nullptr;
    if (outline > 0) {
        // The glyphs' outline in black, with the white glyphs laid over it:
        // tinting the texture by the text's colour leaves the outline dark.
        SurfacePtr rim(Fonts::renderWrapped(font, utf8, wrapWidth, align, outline));
        // If any step of the outline fails, the plain text is kept and drawn without it.
        if (rim) {
            SurfacePtr both(SDL_ConvertSurfaceFormat(rim.get(), SDL_PIXELFORMAT_RGBA32, 0));
            SurfacePtr glyphs(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
            if (both && glyphs) {
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
                // The outlined rendering is larger by the outline's width on each side, so an
                // outline of 2 puts the glyphs at (2, 2).
                SDL_Rect at{outline, outline, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, both.get(), &at);
                rendered = std::move(both);
            }
        }
    }
    // The same pixel layout as the painted art: the software renderer's
    // geometry path misdraws the font library's own surfaces.
    SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), kPixelFormat, 0));
    if (!surface) return nullptr;
    SDL_Texture* t = textureFrom(renderer_, surface.get());
    if (!t) return nullptr;
    const int w = surface->w, h = surface->h;
    if (recordArt_) recorded_.emplace_back(std::move(key), std::move(surface));
    return &(text_[TextKey{utf8, pixelSize, bold, wrapWidth, align, outline}] = Cached{t, w, h, 0, frame_});
}

// Entries are found by the texture's id, and a different revision means the pixels have changed
// and must be uploaded again.
Renderer::Cached* Renderer::upload(const engine::Texture& texture) {
    auto it = uploads_.find(texture.id());
    if (it != uploads_.end() && it->second.revision == texture.revision()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const int w = texture.width(), h = texture.height();
    SurfacePtr surface = makeSurface(w, h);
    // makeSurface clamps its sizes, so a texture 5000 wide would get a surface of 4096 and the
    // loop below would write past its rows. Such a texture is refused.
    if (!surface || surface->w != w || surface->h != h) return nullptr;
    // Engine rows run from the bottom; SDL's from the top. Engine bytes are
    // R, G, B, A; the surface's words are ARGB.
    const auto& bytes = texture.rgba8();
    for (int y = 0; y < h; ++y) {
        // With a height of 4, surface row 0 reads engine row 3.
        const std::uint8_t* from = bytes.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        auto* to = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x, from += 4)
            to[x] = Uint32{from[3]} << 24 | Uint32{from[0]} << 16 | Uint32{from[1]} << 8 | Uint32{from[2]};
    }
    SDL_Texture* t = textureFrom(renderer_, surface.get());
    if (!t) return nullptr;
    // The old texture goes only once its replacement exists. The iterator is still valid because
    // nothing has been inserted since the search.
    if (it != uploads_.end()) SDL_DestroyTexture(it->second.texture);
    return &(uploads_[texture.id()] = Cached{t, w, h, texture.revision(), frame_});
}

// Items shown from the layer do not refresh lastUsed, so their textures can go while they are
// still visible. The layer holds their pixels, and a later miss makes the texture again.
void Renderer::evictUnused() {
    auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsed > kKeepUnused) {
                SDL_DestroyTexture(it->second.texture);
                // Erasing invalidates the iterator, so the loop goes on from the one erase
                // returns.
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(art_);
    sweep(text_);
    sweep(uploads_);
}

} // namespace app
