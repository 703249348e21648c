/*
 * Lays out the dice-track table and connects it to its game components. Small helpers turn a
 * square's number into its place and colour on the ring; buildDiceTrackScene draws the ring with
 * them, then adds the homes, pieces, die face and button. The Playmanager is created before the
 * homes because each home adds its label to it, and the button's click is passed on to the same
 * manager.
 */
#include "scenes/DiceTrackScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/ui/ui.h"
#include "game/prototypes/dicetrack/Player.h"
#include "game/prototypes/dicetrack/Playmanager.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kTitleBarHeight = 100;
// The ring is 14 squares a side (13 per side walked, corners shared).
constexpr int kSide = 14;
// Four more than the square's width, which leaves a gap of 4 between neighbours.
constexpr float kSquarePitch = 48;
constexpr Vec2 kSquareSize{44, 44};
constexpr Vec2 kTrackCentre{0, 120}; // offset from the screen centre
constexpr Vec2 kHomeSize{150, 150};
// With a size of 150 a home spans 115 to 265 from the centre on each axis, clear of the die face,
// which ends at 90, and of the squares, which begin at 290.
constexpr float kHomeOffset = 190;

const std::array<Color, Playmanager::kPlayers> kSeatColours{style::seat0, style::seat1, style::seat2, style::seat3};
// Where each player enters the track; these squares are safe as well.
constexpr std::array<int, 4> kStartSquares{0, 13, 26, 39};
// Each lies 8 steps past a start square: 0 + 8 = 8, 13 + 8 = 21 and so on.
constexpr std::array<int, 4> kStarSquares{8, 21, 34, 47};

// Offset from the track's centre of square k, from its grid cell (column,
// row from the bottom) on the ring: the walk runs
// along the bottom edge to the right, up the right edge, along the top edge to
// the left and down the left edge.
Vec2 squareOffset(int k) {
    // A corner belongs to the side that begins there: square 13 gives side 1 and t 0, the
    // bottom-right cell, so no corner is counted twice.
    const int side = k / (kSide - 1);
    const int t = k % (kSide - 1);
    int col = 0, row = 0;
    switch (side) {
    case 0: col = t, row = 0; break;
    case 1: col = kSide - 1, row = t; break;
    case 2: col = kSide - 1 - t, row = kSide - 1; break;
    default: col = 0, row = kSide - 1 - t; break;
    }
    // Half is 6.5 cells, so square 0 lands at (-312, -312) and the ring is centred on the track.
    const float half = static_cast<float>(kSide - 1) / 2;
    return {(static_cast<float>(col) - half) * kSquarePitch, (static_cast<float>(row) - half) * kSquarePitch};
}

Color squareColour(int k) {
    for (int p = 0; p < Playmanager::kPlayers; ++p)
        if (kStartSquares[static_cast<std::size_t>(p)] == k) return kSeatColours[static_cast<std::size_t>(p)];
    if (std::find(kStarSquares.begin(), kStarSquares.end(), k) != kStarSquares.end()) return style::accent;
    return style::cellFill;
}

// Home corners inside the ring, in player order: each next to its start.
constexpr std::array<Vec2, 4> kHomeCorners{Vec2{-kHomeOffset, -kHomeOffset}, Vec2{kHomeOffset, -kHomeOffset},
                                           Vec2{kHomeOffset, kHomeOffset}, Vec2{-kHomeOffset, kHomeOffset}};

} // namespace

void buildDiceTrackScene(Engine& engine) {
    SceneObject& canvas = tableCanvas(engine, "DiceTrackCanvas");

    SceneObject& titleBar = uiObject(engine, "TitleBar", canvas, {0, -kTitleBarHeight / 2}, {720, kTitleBarHeight},
                                     anchor::top);
    addImage(titleBar, sceneSprite(engine, "ui_top_bar"), {.color = style::barFill});
    textObject(engine, "Title", titleBar, {0, 0}, {640, 72}, "Dice Track", {.fontSize = 42, .bold = true});

    // This is 14 * 48 + 16 = 688, while the squares themselves span 668, so a margin of 10 shows
    // on each side.
    const float boardSide = static_cast<float>(kSide) * kSquarePitch + 16;
    SceneObject& track = uiObject(engine, "Track", canvas, kTrackCentre, {boardSide, boardSide});
    addImage(track, sceneSprite(engine, "ui_board"), {.color = style::boardFill});
    for (int k = 0; k < kDiceTrackSquares; ++k) {
        SceneObject& square = uiObject(engine, "Square" + std::to_string(k), track, squareOffset(k), kSquareSize);
        addImage(square, sceneSprite(engine, "ui_cell"), {.color = squareColour(k)});
    }

    auto& manager = engine.createObject("Playmanager").addComponent<Playmanager>();
    for (int p = 0; p < Playmanager::kPlayers; ++p) {
        const auto seat = static_cast<std::size_t>(p);
        SceneObject& home = uiObject(engine, "Home" + std::to_string(p), track, kHomeCorners[seat], kHomeSize);
        Color patch = kSeatColours[seat];
        // Only the copy is made translucent; the piece drawn on the patch keeps the full seat
        // colour.
        patch.a = 0.35f;
        addImage(home, sceneSprite(engine, "ui_seat_panel"), {.color = patch});
        textObject(engine, "PlayerName", home, {0, 50}, {140, 36}, "Player " + std::to_string(p + 1),
                   {.fontSize = 24, .bold = true});
        Image& piece = imageObject(engine, "Player" + std::to_string(p), home, {0, 4}, {56, 56}, "ui_ring",
                                   {.color = kSeatColours[seat]});
        // The label pushed next gets the same position in PlayerText as this Index, which holds
        // only while the homes are built in player order.
        piece.gameObject().addComponent<Player>().Index = p;
        manager.PlayerText.emplace_back(&textObject(engine, "PlayerText" + std::to_string(p), home, {0, -48}, {140, 40},
                                                    "", {.fontSize = 30, .bold = true, .color = style::scoreText}));
    }

    SceneObject& dieFace = uiObject(engine, "DieFace", track, {0, 0}, {180, 180});
    addImage(dieFace, sceneSprite(engine, "ui_panel"), {.color = style::panelFill});
    manager.txtDiceval = &textObject(engine, "txtDiceval", dieFace, {0, 0}, {160, 160}, "-",
                                     {.fontSize = 110, .bold = true, .color = style::panelTitle});

    Button& roll = buttonObject(engine, "ClickOnDice", canvas, {0, 280}, {380, 116},
                                {.label = "Roll the Die", .sprite = "ui_button_green", .fontSize = 38}, anchor::bottom);
    const Ref<Playmanager> handler(&manager);
    roll.onClick.addPersistentListener([handler] {
        // The Ref is asked at each click, so a click that finds no manager does nothing.
        if (Playmanager* target = handler.get()) target->ClickOnDice();
    });

    textObject(engine, "Legend", canvas, {0, 160}, {640, 44}, "Gold and start squares are safe.", {.fontSize = 26},
               anchor::bottom);
    addReturnToTitle(engine, canvas);
}

} // namespace scenes
