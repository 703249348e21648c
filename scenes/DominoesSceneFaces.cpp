/*
 * Paints the domino pictures pixel by pixel and hands them out as sprites. dominoFaces and
 * dominoBack ask cachedTexture for a picture, which has it painted on a Canvas the first time a
 * name is seen, and then pass it to registered, which finds or adds the engine's sprite of that
 * name. Textures are thus shared by the process, while sprites are looked up in each engine's own
 * resources.
 */
#include "scenes/DominoesSceneFaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/texture.h"

namespace scenes {

using namespace engine;

namespace {

// Twice the scene's 40 by 80 tile on both axes, which makes each half of the face an 80 by 80
// square.
constexpr int kWidth = 80;
constexpr int kHeight = 160;
constexpr float kCorner = 12.0f;
constexpr float kPipRadius = 7.5f;

struct Rgb8 {
    std::uint8_t r, g, b;
};

// Coverage of a pixel centre by a rounded rectangle inset by `inset`.
float roundedCoverage(float px, float py, float inset, float radius) {
    const float halfW = kWidth / 2.0f - inset, halfH = kHeight / 2.0f - inset;
    const float qx = std::fabs(px - kWidth / 2.0f) - (halfW - radius);
    const float qy = std::fabs(py - kHeight / 2.0f) - (halfH - radius);
    // Distance from the rectangle that holds the corner centres: the hypot part counts outside it,
    // the min part goes negative inside it.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    // The edge fades over one pixel: a centre right on the border has outside equal to radius and
    // gets 0.5.
    return std::clamp(radius - outside + 0.5f, 0.0f, 1.0f);
}

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight * 4), 0) {}

    // Blends `colour` at `coverage` over what is there.
    void blend(int x, int y, Rgb8 colour, float coverage) {
        if (coverage <= 0.0f) return;
        std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * kWidth + x) * 4)];
        const float a = coverage, keep = 1.0f - a;
        const float dstA = p[3] / 255.0f;
        // The stored colour is not multiplied by alpha, hence the division by outA in mix: half
        // coverage over an empty pixel keeps the full colour and stores alpha 128.
        const float outA = a + dstA * keep;
        const auto mix = [&](std::uint8_t src, std::uint8_t dst) {
            if (outA <= 0.0f) return std::uint8_t{0};
            return static_cast<std::uint8_t>(std::lround((src * a + dst * dstA * keep) / outA));
        };
        p[0] = mix(colour.r, p[0]);
        p[1] = mix(colour.g, p[1]);
        p[2] = mix(colour.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
    }
    void roundedRect(float inset, float radius, Rgb8 colour) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) blend(x, y, colour, roundedCoverage(x + 0.5f, y + 0.5f, inset, radius));
    }
    void disc(float cx, float cy, float radius, Rgb8 colour) {
        // The box is one pixel larger than the disc to take in its soft edge, and is cut to the
        // canvas because blend does not check its coordinates.
        const int x0 = std::max(0, static_cast<int>(cx - radius - 1)),
                  x1 = std::min(kWidth - 1, static_cast<int>(cx + radius + 1));
        const int y0 = std::max(0, static_cast<int>(cy - radius - 1)),
                  y1 = std::min(kHeight - 1, static_cast<int>(cy + radius + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                blend(x, y, colour, std::clamp(radius - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.0f, 1.0f));
    }
    void band(float y0, float y1, float x0, float x1, Rgb8 colour) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Coverage is the share of the pixel inside the band: from 78.5 to 81.5, rows 78
                // and 81 get 0.5 and rows 79 and 80 get 1.
                const float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0), 0.0f, 1.0f);
                const float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0), 0.0f, 1.0f);
                blend(x, y, colour, cx * cy);
            }
    }
    TexturePtr texture(const std::string& name) {
        auto texture = std::make_shared<Texture>(kWidth, kHeight, name);
        // The pixels are moved out, so this must be the last call on a canvas.
        texture->setRgba8(std::move(pixels_));
        return texture;
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// Pip centres of a number on a 3 x 3 grid, as (column, row) from 0 to 2.
std::vector<std::pair<int, int>> pips(int number) {
    switch (number) {
    case 1: return {{1, 1}};
    case 2: return {{0, 2}, {2, 0}};
    case 3: return {{0, 2}, {1, 1}, {2, 0}};
    case 4: return {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    case 5: return {{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}};
    case 6: return {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}};
    // A zero has no pips and leaves its half blank.
    default: return {};
    }
}

constexpr Rgb8 kEdge{58, 52, 44};
constexpr Rgb8 kIvory{250, 246, 234};
constexpr Rgb8 kPip{34, 36, 44};
constexpr Rgb8 kDivider{150, 140, 124};

TexturePtr paintFace(int top, int bottom, const std::string& name) {
    Canvas canvas;
    canvas.roundedRect(0.0f, kCorner, kEdge);
    // Inset grows by as much as the radius shrinks, so both outlines share their corner centres
    // and the rim is 2.5 wide all round.
    canvas.roundedRect(2.5f, kCorner - 2.5f, kIvory);
    canvas.band(kHeight / 2.0f - 1.5f, kHeight / 2.0f + 1.5f, 12.0f, kWidth - 12.0f, kDivider);
    const std::array<float, 3> columns{20.0f, 40.0f, 60.0f};
    const auto halfPips = [&](int number, float halfBottom) {
        // Rows from the top of the half downwards; texture rows count from the bottom.
        const std::array<float, 3> rows{halfBottom + 60.0f, halfBottom + 40.0f, halfBottom + 20.0f};
        for (auto [column, row] : pips(number))
            canvas.disc(columns[static_cast<std::size_t>(column)], rows[static_cast<std::size_t>(row)], kPipRadius,
                        kPip);
    };
    halfPips(top, kHeight / 2.0f);
    halfPips(bottom, 0.0f);
    return canvas.texture(name);
}

TexturePtr paintBack() {
    Canvas canvas;
    canvas.roundedRect(0.0f, kCorner, Rgb8{20, 30, 56});
    canvas.roundedRect(2.5f, kCorner - 2.5f, Rgb8{46, 76, 140});
    canvas.roundedRect(9.0f, kCorner - 6.0f, Rgb8{36, 60, 116});
    canvas.band(kHeight / 2.0f - 1.5f, kHeight / 2.0f + 1.5f, 14.0f, kWidth - 14.0f, Rgb8{242, 169, 34});
    canvas.disc(kWidth / 2.0f, kHeight / 2.0f, 9.0f, Rgb8{242, 169, 34});
    return canvas.texture(kDominoBackSprite);
}

// Painting is deterministic, so every engine of the process shares one copy
// of each picture.
const TexturePtr& cachedTexture(const std::string& name, TexturePtr (*paint)(const std::string&)) {
    // The name alone is the key, so one name must stand for one picture. Entries are not erased
    // and map nodes do not move, which keeps the returned reference valid.
    static std::map<std::string, TexturePtr> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, paint(name)).first;
    return it->second;
}

SpritePtr registered(Engine& engine, const std::string& name, const TexturePtr& texture) {
    if (SpritePtr found = engine.resources().loadSprite(name)) return found;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    engine.resources().registerSprite(name, sprite);
    return sprite;
}

} // namespace

std::string dominoFaceName(int top, int bottom) { return std::to_string(top) + "_" + std::to_string(bottom); }

std::vector<SpritePtr> dominoFaces(Engine& engine) {
    std::vector<SpritePtr> faces;
    // Keeping bottom at or below top gives each pair once; a face sits at top * (top + 1) / 2 +
    // bottom, so 3_1 is at 7.
    for (int top = 0; top <= kDominoHighest; ++top)
        for (int bottom = 0; bottom <= top; ++bottom) {
            const std::string name = dominoFaceName(top, bottom);
            // The painter is a plain function pointer and cannot capture top and bottom, so it
            // reads them back from the name.
            const TexturePtr& texture = cachedTexture(name, [](const std::string& n) {
                const auto underscore = n.find('_');
                return paintFace(std::stoi(n.substr(0, underscore)), std::stoi(n.substr(underscore + 1)), n);
            });
            faces.push_back(registered(engine, name, texture));
        }
    return faces;
}

SpritePtr dominoBack(Engine& engine) {
    return registered(engine, kDominoBackSprite,
                      cachedTexture(kDominoBackSprite, [](const std::string&) { return paintBack(); }));
}

} // namespace scenes
