/*
 * Turns a sprite name into pixels: paintArt makes a surface, picks a painter by name and returns
 * the result, or a null surface when none could be made. The painters measure positions as
 * fractions of the surface and line widths mostly in `unit`, so one picture works at many sizes.
 * Many shapes are given to Painter::fill as a distance function, negative inside, beside a colour
 * function. artDetail, artTakesTint and isPlainFill describe the same pictures to the code that
 * draws them, so they must agree with what paintArt does for each name.
 */
#include "app/Art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Fonts.h"
#include "scenes/SceneStyle.h"

namespace app {

using engine::Color;

namespace {

// The position in this table is the suit number in CardFace. The symbols and the four-colour inks
// are indexed by it, and CardFace::red() tests for 1 and 2, so the order must change in all of
// them together. "card_A_Heart", for example, gives suit 1, the second symbol and the second ink.
constexpr std::array<const char*, 4> kSuitNames{"Spades", "Heart", "Diamond", "Club"};
constexpr std::array<const char*, 4> kSuitSymbols{"\u2660", "\u2665", "\u2666", "\u2663"};
constexpr Color kRedInk = Color::rgb(200, 30, 40);
constexpr Color kBlackInk = Color::rgb(28, 30, 36);
// The four-colour deck: spades black, hearts red, diamonds blue, clubs orange.
// Every pair stays at least about 30 CIELAB units apart when simulated for
// protanopia, deuteranopia and tritanopia (a green club would not: it meets
// the red heart for a red-green deficient eye).
constexpr std::array<Color, 4> kFourColourInk{Color::rgb(20, 20, 24), Color::rgb(204, 40, 40), Color::rgb(0, 90, 190),
                                              Color::rgb(230, 150, 0)};
constexpr Color kWhite = Color::white();

Color shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Rounds to the nearest whole pixel but never below 1, so a tiny picture still asks for a usable
// font size: 0.3 gives 1, not 0.
int px(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

float segmentDistance(float px_, float py_, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? std::clamp(((px_ - ax) * vx + (py_ - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return length(px_ - (ax + vx * t), py_ - (ay + vy * t));
}

// Layers the card from the bottom up: edge, body, frame, corner indices, then the centre. Later
// layers cover earlier ones, so the order matters. The suit indexes two tables unchecked and must
// be 0..3, as parseCardSprite returns it.
void paintCardFace(Painter& p, const CardFace& face, Fonts& fonts, bool fourColour) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float r = std::min(w, h) * 0.09f;
    p.roundedRect(0, 0, w, h, r, Color::rgb(0, 0, 0, 60)); // soft outer edge
    // The body starts half a pixel in but is two pixels shorter than the surface, so 1.5 pixels of
    // the dark layer stay visible at the bottom against 0.5 at the other sides, which reads as a
    // slight shadow.
    p.roundedRect(0.5f, 0.5f, w - 1, h - 2, r, kWhite, Color::rgb(244, 241, 234));
    p.roundedFrame(0.5f, 0.5f, w - 1, h - 2, r, std::max(1.0f, w * 0.012f), Color::rgb(190, 186, 178));
    const Color ink = fourColour   ? kFourColourInk[static_cast<std::size_t>(face.suit)]
                      : face.red() ? kRedInk
                                   : kBlackInk;
    const char* suit = kSuitSymbols[static_cast<std::size_t>(face.suit)];
    const float cornerX = w * (fourColour ? 0.19f : 0.17f);
    // The four-colour deck reads from further away: larger corner indices,
    // set lower so that their letters keep the plain deck's margin from the
    // card's edge (a glyph's cap line stands about 0.38 em above the middle
    // of its line box).
    // Its two-figure "10" grows less and stands further in, so that it stays
    // inside the card's edge.
    const bool ten = face.rank == "10";
    const float index = fourColour ? 1.3f : 1.0f;
    const float rankY = fourColour ? 0.157f : 0.13f;
    const float pipY = fourColour ? 0.37f : 0.3f;
    // On a card 200 pixels high, "10" is set at 40 pixels in the plain deck and 46 in the
    // four-colour one, while the other ranks go from 46 to 60.
    const float rankSize = ten ? 0.2f * (fourColour ? 1.15f : 1.0f) : 0.23f * index;
    const float rankInset = ten ? w * (fourColour ? 0.06f : 0.02f) : 0;
    TTF_Font* rankFont = fonts.get(px(h * rankSize), true);
    TTF_Font* pipFont = fonts.get(px(h * index * 0.17f), false);
    p.text(rankFont, face.rank, cornerX + rankInset, h * rankY, ink);
    p.text(pipFont, suit, cornerX, h * pipY, ink);
    // The far corner repeats the first one with both coordinates measured from the opposite edges,
    // so a change to the insets above moves both corners alike.
    p.text(rankFont, face.rank, w - cornerX - rankInset, h - h * rankY, ink, true);
    p.text(pipFont, suit, w - cornerX, h - h * pipY, ink, true);
    const bool court = face.rank == "J" || face.rank == "Q" || face.rank == "K";
    if (court) {
        // A framed centre tells the court cards apart at a glance.
        p.roundedFrame(w * 0.3f, h * 0.24f, w * 0.56f, h * 0.52f, w * 0.05f, std::max(1.0f, w * 0.02f),
                       withAlpha(ink, 0.45f));
        p.text(fonts.get(px(h * 0.3f), true), face.rank, w * 0.58f, h * 0.42f, ink);
        p.text(fonts.get(px(h * 0.2f), false), suit, w * 0.58f, h * 0.63f, ink);
    } else {
        // Number cards show one large suit symbol instead of as many as their rank; the ace's is
        // larger still.
        p.text(fonts.get(px(h * (face.rank == "A" ? 0.5f : 0.42f)), false), suit, w * 0.56f, h * 0.52f, ink);
    }
}

void paintCardBack(Painter& p) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float r = std::min(w, h) * 0.09f;
    p.roundedRect(0, 0, w, h, r, Color::rgb(0, 0, 0, 60));
    p.roundedRect(0.5f, 0.5f, w - 1, h - 2, r, kWhite);
    const float m = w * 0.08f;
    const Color base = Color::rgb(168, 32, 48), line = Color::rgb(206, 78, 88);
    const float period = std::max(4.0f, w * 0.14f), thick = std::max(1.0f, w * 0.018f);
    // The panel is inset by the same margin all round, with one more pixel taken from its height
    // because the white body ends above the surface's bottom edge.
    const float ix = m, iy = m, iw = w - 2 * m, ih = h - 2 * m - 1;
    p.fill([=](float x, float y) { return roundedRectDistance(x, y, ix, iy, iw, ih, r * 0.6f); },
           [=](float x, float y) {
               // A diamond lattice: distance to the nearest line of either diagonal family.
               auto near = [&](float s) {
                   // The place within one period gives the distance to the line before and the
                   // line after; the nearer one counts. Since x + y grows by the square root of 2
                   // for each pixel travelled straight across a diagonal, dividing by it gives
                   // real pixels. With a period of 14, a sum of 16 lies 2 past a line, about 1.41
                   // pixels away.
                   const float m2 = std::fmod(s, period);
                   return std::min(m2, period - m2) / 1.41421f;
               };
               // Adding 1000 periods moves no line but keeps x - y positive, as std::fmod keeps
               // the sign of its input. With a period of 14, a difference of -3 becomes 11 within
               // its period, so the nearest line is 3 away; without the shift the remainder would
               // be -3 and the distance negative.
               const float d = std::min(near(x + y + 1000 * period), near(x - y + 1000 * period));
               // Share of line colour in this pixel: full inside the line, falling to none across
               // one pixel centred on the line's edge, so the lattice has smooth edges.
               const float t = std::clamp(thick / 2 + 0.5f - d, 0.0f, 1.0f);
               return Color{engine::lerp(base.r, line.r, t), engine::lerp(base.g, line.g, t),
                            engine::lerp(base.b, line.b, t), 1};
           },
           ix, iy, ix + iw, iy + ih, true);
    p.roundedFrame(ix, iy, iw, ih, r * 0.6f, std::max(1.0f, w * 0.02f), Color::rgb(250, 214, 120));
    p.circle(w / 2, h / 2, w * 0.16f, Color::rgb(250, 214, 120));
    // The smaller disc in the ground colour leaves a gold ring 0.04 of the width thick.
    p.circle(w / 2, h / 2, w * 0.12f, base);
}

void paintAvatar(Painter& p, int seat) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float cx = w / 2, cy = h / 2, rad = std::min(w, h) / 2 - 0.5f;
    constexpr std::array<Color, 4> seats{scenes::style::seat0, scenes::style::seat1, scenes::style::seat2,
                                         scenes::style::seat3};
    // There are four colours, so higher seats start over: seat 5 has the colour of seat 1.
    const Color c = seats[static_cast<std::size_t>(seat) % seats.size()];
    // The disc is shaded from 1.1 times its colour at the top to 0.85 at the bottom.
    p.fill([=](float x, float y) { return length(x - cx, y - cy) - rad; },
           [=](float, float y) { return shade(c, 1.1f - 0.25f * (y / h)); }, 0, 0, w, h, true);
    const Color figure = Color::rgb(255, 255, 255, 225);
    p.circle(cx, cy - rad * 0.22f, rad * 0.34f, figure);
    // Shoulders: a disc cut by the avatar's own circle.
    p.fill(
        [=](float x, float y) {
            // The larger of two distances is negative only where both are, so this keeps the part
            // of the shoulder disc that lies inside the avatar and nothing hangs over its rim.
            return std::max(length(x - cx, y - (cy + rad * 0.95f)) - rad * 0.62f, length(x - cx, y - cy) - rad);
        },
        [=](float, float) { return figure; }, 0, 0, w, h, true); // two discs' overlap
}

void paintButton(Painter& p, Color top, Color bottom, float radius) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // The face is this much shorter than the button and covers a darker copy set this much lower,
    // so a dark strip shows below it. At a height of 100 the lip is 6: the face covers 0 to 94 and
    // the dark shape 6 to 100.
    const float lip = std::max(1.0f, h * 0.06f);
    p.roundedRect(0, lip, w, h - lip, radius, shade(bottom, 0.7f)); // the pressed-down edge
    p.roundedRect(0, 0, w, h - lip, radius, top, bottom);
    p.roundedFrame(0, 0, w, h - lip, radius, std::max(1.0f, h * 0.025f), Color::rgb(255, 255, 255, 60));
}

// Paints a faint rounded plate and a white sign on it. A name without a branch of its own gets the
// gear, so a new icon needs a branch here to look different.
void paintIcon(Painter& p, std::string_view name, float unit, Fonts& fonts) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.roundedRect(0, 0, w, h, std::min(w, h) * 0.28f, Color::rgb(255, 255, 255, 38));
    const float s = std::min(w, h);
    const float t = std::max(1.5f, 5.0f * unit);
    if (name == "ui_icon_exit") {
        const float a = s * 0.3f;
        // The smaller of the two distances joins both diagonals into one cross, and subtracting
        // half the thickness turns the bare lines into strokes.
        p.fill(
            [=](float x, float y) {
                return std::min(segmentDistance(x, y, w / 2 - a, h / 2 - a, w / 2 + a, h / 2 + a),
                                segmentDistance(x, y, w / 2 + a, h / 2 - a, w / 2 - a, h / 2 + a)) -
                       t / 2;
            },
            [](float, float) { return kWhite; }, 0, 0, w, h);
    } else if (name == "ui_icon_rules") {
        p.text(fonts.get(px(s * 0.62f), true), "?", w / 2, h / 2, kWhite);
    } else if (name == "ui_icon_stats") {
        // Three bars of a chart rising to the right, on a base line.
        const float bar = s * 0.14f, gap = s * 0.07f, base = h / 2 + s * 0.26f;
        // Three bars and two gaps span 0.56 of the shorter side, so starting half of that left of
        // the middle centres the chart. y grows downwards, so each bar starts at the base minus
        // its height.
        const float left = w / 2 - (3 * bar + 2 * gap) / 2;
        const float heights[] = {0.22f, 0.36f, 0.5f};
        for (int i = 0; i < 3; ++i) {
            const float x = left + static_cast<float>(i) * (bar + gap);
            p.roundedRect(x, base - s * heights[i], bar, s * heights[i], bar * 0.2f, kWhite);
        }
    } else {
        // A gear: a ring with six teeth and a hole.
        const float cx = w / 2, cy = h / 2, outer = s * 0.3f;
        p.fill(
            [=](float x, float y) {
                const float dx = x - cx, dy = y - cy;
                const float r = length(dx, dy);
                const float ang = std::atan2(dy, dx);
                // The cosine of six times the angle peaks six times in a turn. Where it exceeds
                // 0.3, about two fifths of the turn, the rim stands 1.22 times as far out, which
                // makes the teeth a little narrower than the gaps between them.
                const float tooth = std::cos(ang * 6) > 0.3f ? outer * 1.22f : outer;
                // Negative only between the hole and the rim: the first term cuts away what lies
                // outside the teeth, the second what lies within 0.45 of the outer radius.
                return std::max(r - tooth, outer * 0.45f - r);
            },
            [](float, float) { return kWhite; }, 0, 0, w, h);
    }
}

void paintCheck(Painter& p, float unit) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float t = std::max(2.0f, 8.0f * unit);
    // A short stroke down and a long one up, sharing the point at 0.42 and 0.74 so that no gap
    // opens at the corner.
    p.fill(
        [=](float x, float y) {
            return std::min(segmentDistance(x, y, w * 0.2f, h * 0.52f, w * 0.42f, h * 0.74f),
                            segmentDistance(x, y, w * 0.42f, h * 0.74f, w * 0.82f, h * 0.26f)) -
                   t / 2;
        },
        [](float, float) { return kWhite; }, 0, 0, w, h);
}

void paintRewardCards(Painter& p, Fonts& fonts) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // The card size follows the height alone, so the pair keeps its proportions in a wide picture
    // and stays centred on the width.
    const float cw = h * 0.62f, ch = h * 0.86f;
    for (int i = 0; i < 2; ++i) {
        // The first card reaches from 0.95 card widths left of the middle to 0.05 right of it, and
        // the second mirrors that, so they overlap by a tenth of a card. The second sits slightly
        // higher and is painted on top.
        const float x = w / 2 - cw * (i == 0 ? 0.95f : 0.05f), y = h * (i == 0 ? 0.1f : 0.04f);
        p.roundedRect(x, y, cw, ch, cw * 0.1f, kWhite);
        p.roundedRect(x + cw * 0.1f, y + cw * 0.1f, cw * 0.8f, ch - cw * 0.2f, cw * 0.06f, Color::rgb(168, 32, 48));
    }
    p.circle(w * 0.8f, h * 0.72f, h * 0.24f, scenes::style::accent);
    p.text(fonts.get(px(h * 0.26f), true), "+2", w * 0.8f, h * 0.72f, kWhite);
}

// Half the shorter side gives fully round ends. The named controls have fixed radii in logical
// pixels. The rest take 18 units but no more than a quarter of the shorter side: at unit 1 a shape
// 40 pixels high gets 10, not 18.
float controlRadius(std::string_view name, float w, float h, float unit) {
    if (name == "ui_timer_back" || name == "ui_timer_fill" || name == "ui_toggle_row") return std::min(w, h) / 2;
    if (name == "ui_panel") return 28 * unit;
    if (name == "ui_cell") return 9 * unit;
    if (name == "ui_toggle_box") return 12 * unit;
    return std::min(18 * unit, std::min(w, h) * 0.25f);
}

} // namespace

// Splits the rest of the name at its first underscore and accepts only exact, case-sensitive
// matches. "card_10_Heart" gives rank "10" and suit 1, while "card_back" has no second underscore
// and gives nothing, which lets paintArt treat it as a picture of its own.
std::optional<CardFace> parseCardSprite(std::string_view name) {
    constexpr std::string_view prefix = "card_";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const auto sep = name.find('_');
    if (sep == std::string_view::npos) return std::nullopt;
    const std::string_view rank = name.substr(0, sep), suit = name.substr(sep + 1);
    static constexpr std::array<std::string_view, 13> ranks{"2", "3",  "4", "5", "6", "7", "8",
                                                            "9", "10", "J", "Q", "K", "A"};
    if (std::find(ranks.begin(), ranks.end(), rank) == ranks.end()) return std::nullopt;
    for (std::size_t i = 0; i < kSuitNames.size(); ++i)
        if (suit == kSuitNames[i]) return CardFace{std::string(rank), static_cast<int>(i)};
    return std::nullopt;
}

// Exactly one digit may follow the prefix: "seat_3" gives 3, while "seat_" and "seat_12" give
// nothing.
std::optional<int> parseSeatSprite(std::string_view name) {
    constexpr std::string_view prefix = "seat_";
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return std::nullopt;
    const char d = name.back();
    if (d < '0' || d > '9') return std::nullopt;
    return d - '0';
}

namespace {

constexpr std::string_view kFelt = "ui_table_background";

// Whether paintArt has a picture of its own for `name` (else it paints a
// plain white shape).
bool paintsOwnPicture(std::string_view name) {
    // This list must follow the branches of paintArt. A picture added there but left out here
    // would, when shown full screen, count as a plain fill: it would be painted at 1/32 of its
    // size, and a renderer could replace it by one flat colour.
    static constexpr std::string_view named[] = {
        "card_back",     "ui_card_outline", "ui_ring", "ui_turn_ring", "ui_toggle_check",
        "ui_toggle_box", "ui_reward_cards", kFelt,     "ui_cell"};
    return parseCardSprite(name) || parseSeatSprite(name) || name.starts_with("ui_button_") ||
           name.starts_with("ui_icon_") || std::find(std::begin(named), std::end(named), name) != std::end(named);
}

} // namespace

bool artTakesTint(std::string_view name) { return name == kFelt; }

bool isPlainFill(std::string_view name, bool fullScreen) { return fullScreen && !paintsOwnPicture(name); }

float artDetail(std::string_view name, bool fullScreen) {
    // A felt shown at 720 by 1280 is painted at 180 by 320, a sixteenth of the pixels.
    if (name == kFelt) return 0.25f;                     // its shading changes by less than a level over four pixels
    if (isPlainFill(name, fullScreen)) return 1.0f / 32; // one colour: any size shows it
    return 1.0f;
}

SurfacePtr paintArt(std::string_view name, int width, int height, float unit, bool fullScreen, Fonts& fonts,
                    const ArtStyle& style) {
    SurfacePtr surface = makeSurface(width, height);
    if (!surface) return surface;
    Painter p(*surface);
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());

    // The parsed names come before the plain comparisons, and the general shapes come last, so a
    // named picture is still painted as itself when it is shown full screen.
    if (auto face = parseCardSprite(name)) {
        paintCardFace(p, *face, fonts, style.fourColourDeck);
    } else if (name == "card_back") {
        paintCardBack(p);
    } else if (auto seat = parseSeatSprite(name)) {
        paintAvatar(p, *seat);
    } else if (name == "ui_button_green") {
        paintButton(p, Color::rgb(88, 196, 104), Color::rgb(46, 142, 66), controlRadius(name, w, h, unit));
    } else if (name == "ui_button_blue") {
        paintButton(p, Color::rgb(84, 152, 246), Color::rgb(44, 98, 200), controlRadius(name, w, h, unit));
    } else if (name == "ui_button_red") {
        paintButton(p, Color::rgb(236, 98, 88), Color::rgb(186, 52, 48), controlRadius(name, w, h, unit));
    } else if (name == "ui_button_plain") {
        paintButton(p, Color::rgb(160, 168, 172), Color::rgb(118, 126, 132), controlRadius(name, w, h, unit));
    } else if (name == "ui_button_reward") {
        paintButton(p, Color::rgb(252, 196, 70), Color::rgb(224, 136, 22), controlRadius(name, w, h, unit));
    } else if (name.starts_with("ui_icon_")) {
        paintIcon(p, name, unit, fonts);
    } else if (name == "ui_card_outline") {
        // A bright frame with a soft glow outside it, open in the middle so
        // the card beneath shows through.
        const float r = std::min(w, h) * 0.12f;
        // Three frames, each further in and more opaque than the last (0.35, 0.6, then solid),
        // build up the glow towards the bright line.
        p.roundedFrame(0, 0, w, h, r, 7 * unit, withAlpha(kWhite, 0.35f));
        p.roundedFrame(2 * unit, 2 * unit, w - 4 * unit, h - 4 * unit, r, 5 * unit, withAlpha(kWhite, 0.6f));
        p.roundedFrame(4 * unit, 4 * unit, w - 8 * unit, h - 8 * unit, r * 0.8f, 4 * unit, kWhite);
    } else if (name == "ui_ring") {
        p.ring(w / 2, h / 2, std::min(w, h) / 2 - 4 * unit, 6 * unit, kWhite);
    } else if (name == "ui_turn_ring") {
        p.ring(w / 2, h / 2, std::min(w, h) / 2 - 3 * unit, 4 * unit, kWhite);
    } else if (name == "ui_toggle_check") {
        paintCheck(p, unit);
    } else if (name == "ui_toggle_box") {
        p.roundedRect(0, 0, w, h, controlRadius(name, w, h, unit), Color::rgb(255, 255, 255));
        p.roundedFrame(0, 0, w, h, controlRadius(name, w, h, unit), 3 * unit, Color::rgb(180, 172, 158));
    } else if (name == "ui_reward_cards") {
        paintRewardCards(p, fonts);
    } else if (name == kFelt) {
        // Felt: lighter under the board, darker towards the edges.
        p.fill([](float, float) { return -1.0f; },
               [=, tint = style.tint](float x, float y) {
                   // The offsets are fractions of the picture's size, so the light keeps its place
                   // at any size; its middle lies slightly above the centre. At a bottom corner dx
                   // is 0.5 and dy 0.52, which leaves a brightness of about 0.44.
                   const float dx = (x - w / 2) / w, dy = (y - h * 0.48f) / h;
                   const float f = std::clamp(1.0f - 0.9f * (dx * dx * 1.4f + dy * dy), 0.0f, 1.0f);
                   // The tint is multiplied in here because artTakesTint reports this picture as
                   // already coloured; tinting it again when drawn would darken it twice. Alpha is
                   // 1 whatever the tint's own alpha.
                   return Color{f * tint.r, f * tint.g, f * tint.b, 1};
               },
               0, 0, w, h, true);
    } else if (name == "ui_cell") {
        const float r = controlRadius(name, w, h, unit);
        p.roundedRect(0, 0, w, h, r, Color::rgb(236, 236, 236));
        p.roundedFrame(0, 0, w, h, r, 2 * unit, kWhite);
    } else if (fullScreen) {
        // (Painted small: see artDetail.)
        p.fill([](float, float) { return -1.0f; }, [](float, float) { return kWhite; }, 0, 0, w, h, true);
    } else {
        // Other names get a white rounded shape, which takes its colour when it is drawn.
        p.roundedRect(0, 0, w, h, controlRadius(name, w, h, unit), kWhite);
    }
    return surface;
}

} // namespace app
