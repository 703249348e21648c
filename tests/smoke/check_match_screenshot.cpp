// Checks a screenshot of the match scene taken by the real program: the
// picture has the screen's size, is not an empty frame, shows the board's
// cells, card faces on the four start cells (white card with red or black
// marks), the seat panels, the top bar, the turn timer and the hand.
//
//     check_match_screenshot out.png
//
// Prints what it measured and exits 0 when every check holds, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "scenes/MatchLayout.h"

namespace {

namespace layout = scenes::match_layout;

struct Pixel {
    int r, g, b;
    bool operator<(const Pixel& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
    bool operator==(const Pixel&) const = default;
};

Pixel at(const engine::Texture& t, int x, int y) {
    const engine::Rgba c = t.getPixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

bool near(const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
}
bool whiteish(const Pixel& p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool redMark(const Pixel& p) { return p.r > 150 && p.g < 100 && p.b < 100; }
bool blackMark(const Pixel& p) { return p.r < 70 && p.g < 70 && p.b < 70; }

struct Area {
    int total = 0, differentFromBackground = 0, white = 0, marks = 0, bright = 0;
};

// Pixels of a rectangle given by its centre and size in screen space (y up).
// The background is a vertical gradient, so each row is compared with the
// screen's left edge on that row, which nothing in the checked areas covers.
Area measure(const engine::Texture& t, engine::Vec2 centre, engine::Vec2 size) {
    Area a;
    const int left = static_cast<int>(centre.x - size.x / 2) + 1, right = static_cast<int>(centre.x + size.x / 2) - 1;
    const int bottom = static_cast<int>(centre.y - size.y / 2) + 1, top = static_cast<int>(centre.y + size.y / 2) - 1;
    for (int y = bottom; y < top; ++y) {
        const Pixel background = at(t, 1, y);
        for (int x = left; x < right; ++x) {
            const Pixel p = at(t, x, y);
            ++a.total;
            if (!near(p, background)) ++a.differentFromBackground;
            if (whiteish(p)) ++a.white;
            if (redMark(p) || blackMark(p)) ++a.marks;
            if (std::max({p.r, p.g, p.b}) > 150) ++a.bright;
        }
    }
    return a;
}

int failures = 0;
void check(bool ok, const std::string& what) {
    std::cout << (ok ? "ok    " : "FAIL  ") << what << '\n';
    if (!ok) ++failures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check_match_screenshot PICTURE.png\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<engine::Texture> picture = engine::decodeImage(bytes);
    if (!picture) {
        std::cerr << argv[1] << " is missing or not a PNG picture\n";
        return 1;
    }
    const engine::Texture& t = *picture;
    check(t.width() == static_cast<int>(layout::kScreen.x) && t.height() == static_cast<int>(layout::kScreen.y),
          "the picture is " + std::to_string(t.width()) + " x " + std::to_string(t.height()) + " (the screen's size)");

    std::map<Pixel, int> colours;
    for (int y = 0; y < t.height(); y += 3)
        for (int x = 0; x < t.width(); x += 3) ++colours[at(t, x, y)];
    check(colours.size() > 50, "not an empty frame: " + std::to_string(colours.size()) + " distinct colours");

    // The cell grid: most of the board's cells look different from the background.
    int cellsDrawn = 0;
    for (int i = 0; i < 49; ++i) {
        const Area a = measure(t, layout::cellCentre(i), layout::kCellSize);
        if (a.differentFromBackground * 2 > a.total) ++cellsDrawn;
    }
    check(cellsDrawn >= 45, std::to_string(cellsDrawn) + " of 49 cells stand out from the background");

    for (int cell : {9, 10, 16, 17}) {
        const Area a = measure(t, layout::cellCentre(cell), layout::kCardSize);
        const bool face = a.white * 100 > a.total * 30 && a.marks * 100 > a.total * 1;
        check(face, "start cell " + std::to_string(cell) +
                        " shows a card face: " + std::to_string(a.white * 100 / a.total) + "% white, " +
                        std::to_string(a.marks * 100 / a.total) + "% red or black marks");
    }
    const Area empty = measure(t, layout::cellCentre(0), layout::kCardSize);
    check(empty.white * 100 < empty.total * 30, "an empty cell (0) shows no card face");

    // The panels are translucent over a dark background; what shows that
    // they are drawn is their content: avatars, names, scores and icons.
    for (int seat = 0; seat < 2; ++seat) {
        const engine::Vec2 centre{layout::kScreenCentre.x + (static_cast<float>(seat) - 1.5f) * layout::kSeatPanelPitch,
                                  layout::kScreen.y - layout::kSeatRowCentreFromTop};
        const Area a = measure(t, centre, layout::kSeatPanelSize);
        check(a.bright * 100 > a.total * 10, "seat panel " + std::to_string(seat) + " shows its player: " +
                                                 std::to_string(a.bright * 100 / a.total) + "% bright pixels");
    }
    const Area bar = measure(t, {layout::kScreenCentre.x, layout::kScreen.y - layout::kTopBarHeight / 2},
                             {layout::kScreen.x - 4, layout::kTopBarHeight - 4});
    check(bar.bright * 100 > bar.total * 3, "the top bar shows its controls and the current player");
    const Area timer = measure(t, layout::kTimerBarCentre, layout::kTimerBarSize);
    check(timer.bright * 100 > timer.total * 50, "the turn timer bar is drawn");
    const Area hand = measure(t, layout::kHandCentre, layout::kHandSize);
    check(hand.white * 100 > hand.total * 10, "the hand shows card faces");

    std::cout << (failures == 0 ? "the picture shows the match board\n"
                                : "the picture does not show the match board\n");
    return failures == 0 ? 0 : 1;
}
