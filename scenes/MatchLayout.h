#pragma once
// Geometry of the match screen, a 720 x 1280 portrait overlay canvas (screen
// pixels, origin bottom-left, y up). Tests and the match player use it to
// check and find what the scene builder placed.
//
//   1280 +---------------------------------+
//        | top bar: settings, rules,       |  88 px
//        | current player, exit            |
//        | four seat panels                |  96 px
//        |                                 |
//        | 7 x 7 board, cells 90 x 112     |  836 px
//        |   on a 96 x 118 pitch           |
//        |                                 |
//        | turn timer bar                  |  14 px
//        | hand tray (up to six cards)     |  124 px
//        | room for the advertising banner |  104 px
//      0 +---------------------------------+
#include "engine/math.h"
#include "scenes/BoardLines.h"

namespace scenes::match_layout {

inline constexpr engine::Vec2 kScreen{720, 1280};
inline constexpr engine::Vec2 kScreenCentre{360, 640};

// A card is the same object in the hand and on the board, so it has one size.
inline constexpr engine::Vec2 kCardSize{82, 110};
inline constexpr engine::Vec2 kCellSize{90, 112};
inline constexpr engine::Vec2 kCellPitch{96, 118};
// The outline of a card in a line being scored reaches this far past its cell.
inline constexpr engine::Vec2 kOutlineMargin{7, 7};

inline constexpr engine::Vec2 kBoardCentre{360, 670};
inline constexpr engine::Vec2 kBoardSize{688, 836};

inline constexpr float kTopBarHeight = 88;
inline constexpr float kSeatRowCentreFromTop = 142;
inline constexpr engine::Vec2 kSeatPanelSize{162, 96};
inline constexpr float kSeatPanelPitch = 174;

// The bar leaves room on its right for the seconds left.
inline constexpr engine::Vec2 kTimerBarCentre{332, 240};
inline constexpr engine::Vec2 kTimerBarSize{616, 14};
inline constexpr engine::Vec2 kTimeLeftCentre{678, 240};
inline constexpr engine::Vec2 kTimeLeftSize{64, 36};

// The bottom 104 px stay free for the advertising banner strip.
inline constexpr float kBannerReserve = 104;
inline constexpr engine::Vec2 kHandCentre{360, 168};
inline constexpr engine::Vec2 kHandSize{560, 118};
inline constexpr float kHandSpacing = 10;
inline constexpr engine::Vec2 kTraySize{704, 124};

// Offset of a cell's centre from the board's centre; also the cell's local
// position under the board object.
constexpr engine::Vec2 cellOffset(int index) {
    const int row = index / kBoardSide;
    const int col = index % kBoardSide;
    return {static_cast<float>(col - kBoardSide / 2) * kCellPitch.x,
            static_cast<float>(kBoardSide / 2 - row) * kCellPitch.y};
}
constexpr engine::Vec2 cellCentre(int index) { return kBoardCentre + cellOffset(index); }

} // namespace scenes::match_layout
