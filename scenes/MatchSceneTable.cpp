// The playing surface of the match scene: top bar and seat panels, the board
// with its overlay, the hands with the turn timer, and the scoring pop-ups.
#include <string>

#include "game/match/DraggingCard.h"
#include "game/shell/TitleScreen.h"
#include "scenes/CardDeck.h"
#include "scenes/MatchLayout.h"
#include "scenes/MatchSceneParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"

namespace scenes::detail {

using namespace engine;
namespace layout = match_layout;

namespace {

constexpr Vec2 kLinePopupSize{400, 72};

// A seat panel: the PlayerUI sits on an always-active holder, and the panel's
// visible content is its "Parent" child, switched on by the set-up for each
// seat in play.
Zandri::PlayerUI& seatPanel(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, int seat) {
    SceneObject& holder = uiObject(engine, std::move(name), parent, offset, layout::kSeatPanelSize);
    auto& ui = holder.addComponent<Zandri::PlayerUI>();
    SceneObject& panel = stretchObject(engine, "Parent", holder);
    addImage(panel, sceneSprite(engine, "ui_seat_panel"), {.color = style::seatFill});
    Image& colourRing = imageObject(engine, "PlayerColorRing", panel, {-44, 0}, {66, 66}, "ui_ring");
    Image& picture = imageObject(engine, "ProfilePic", panel, {-44, 0}, {54, 54}, "seat_" + std::to_string(seat));
    Image& turnRing = imageObject(engine, "TurnRing", panel, {-44, 0}, {78, 78}, "ui_turn_ring",
                                  {.color = style::accent});
    turnRing.gameObject().setActive(false);
    Text& name_ = textObject(engine, "txtPlayerName", panel, {32, 18}, {92, 34}, "Player " + std::to_string(seat + 1),
                             {.fontSize = 22, .alignment = Alignment::MiddleLeft});
    Text& score = textObject(
        engine, "txtPlayerScore", panel, {32, -18}, {92, 38}, "0",
        {.fontSize = 30, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::scoreText});
    name_.singleLine = true;
    score.singleLine = true;
    ui.Parent = &panel;
    ui.txtPlayerName = &name_;
    ui.txtPlayerScore = &score;
    ui.ProfilePic = &picture;
    ui.TurnRing = &turnRing;
    ui.PlayerColorRing = &colourRing;
    panel.setActive(false);
    return ui;
}

// The panel in the top bar that mirrors the seat whose turn it is; always shown.
Zandri::PlayerUI& currentPlayerPanel(Engine& engine, SceneObject& topBar) {
    SceneObject& holder = uiObject(engine, "CurrentPlayerUI", topBar, {20, 0}, {360, 72});
    auto& ui = holder.addComponent<Zandri::PlayerUI>();
    SceneObject& panel = stretchObject(engine, "Parent", holder);
    addImage(panel, sceneSprite(engine, "ui_current_panel"), {.color = style::seatFill});
    Image& colourRing = imageObject(engine, "PlayerColorRing", panel, {-144, 0}, {60, 60}, "ui_ring");
    Image& picture = imageObject(engine, "ProfilePic", panel, {-144, 0}, {48, 48}, "seat_0");
    Image& turnRing = imageObject(engine, "TurnRing", panel, {-144, 0}, {70, 70}, "ui_turn_ring",
                                  {.color = style::accent});
    Text& name = textObject(engine, "txtPlayerName", panel, {-10, 0}, {200, 60}, "",
                            {.fontSize = 32, .bold = true, .alignment = Alignment::MiddleLeft});
    Text& score = textObject(
        engine, "txtPlayerScore", panel, {126, 0}, {96, 60}, "",
        {.fontSize = 34, .bold = true, .alignment = Alignment::MiddleRight, .color = style::scoreText});
    name.singleLine = true;
    score.singleLine = true;
    ui.Parent = &panel;
    ui.txtPlayerName = &name;
    ui.txtPlayerScore = &score;
    ui.ProfilePic = &picture;
    ui.TurnRing = &turnRing;
    ui.PlayerColorRing = &colourRing;
    return ui;
}

} // namespace

SeatParts buildSeats(Engine& engine, SceneObject& canvas) {
    SeatParts parts;
    SceneObject& topBar = uiObject(engine, "TopBar", canvas, {0, -layout::kTopBarHeight / 2},
                                   {layout::kScreen.x, layout::kTopBarHeight}, anchor::top);
    addImage(topBar, sceneSprite(engine, "ui_top_bar"), {.color = style::barFill});
    // Named after the handlers they stand for.
    buttonObject(engine, "Action_Settings_Open", topBar, {-316, 0}, {64, 64}, {.sprite = "ui_icon_settings"});
    buttonObject(engine, "Action_Rules_Open", topBar, {-240, 0}, {64, 64}, {.sprite = "ui_icon_rules"});
    buttonObject(engine, "Action_Exit_Open", topBar, {316, 0}, {64, 64}, {.sprite = "ui_icon_exit"});
    parts.CurrentPlayerUI = &currentPlayerPanel(engine, topBar);

    SceneObject& row = uiObject(engine, "SeatPanels", canvas, {0, -layout::kSeatRowCentreFromTop},
                                {layout::kScreen.x, layout::kSeatPanelSize.y}, anchor::top);
    // Three seats sit in the middle of the row instead of beside an empty
    // fourth slot; two and four keep the slots from the left.
    const float first = TitleScreen::NoOfPlayers == 3 ? -1.0f : -1.5f;
    for (int seat = 0; seat < 4; ++seat) {
        const float x = (static_cast<float>(seat) + first) * layout::kSeatPanelPitch;
        parts.UIPlayer.emplace_back(&seatPanel(engine, "UIPlayer" + std::to_string(seat), row, {x, 0}, seat));
    }
    return parts;
}

BoardParts buildBoard(Engine& engine, SceneObject& canvas) {
    BoardParts parts;
    const Vec2 boardOffset = layout::kBoardCentre - layout::kScreenCentre;

    // The cells are the board's direct children, so a cell's local position is
    // where a card flying under the board must go to land on it.
    SceneObject& board = uiObject(engine, "BoardParent", canvas, boardOffset, layout::kBoardSize);
    addImage(board, sceneSprite(engine, "ui_board"), {.color = style::boardFill});
    std::vector<Slot*> cells;
    for (int i = 0; i < kBoardCells; ++i) {
        SceneObject& cell = uiObject(engine, "S" + std::to_string(i), board, layout::cellOffset(i), layout::kCellSize);
        cell.setTag(std::string(Slot::kTag));
        addImage(cell, sceneSprite(engine, "ui_cell"), {.color = style::cellFill, .raycastTarget = true});
        Slot& slot = cell.addComponent<Slot>();
        cells.push_back(&slot);
        parts.Slots.emplace_back(&slot);
    }
    wireBoardLines(cells);

    // The overlay lies exactly over the board; its images never catch the
    // pointer, so a drop during a highlight still reaches the cell beneath.
    SceneObject& overlay = uiObject(engine, "DummyParent", canvas, boardOffset, layout::kBoardSize);
    for (int i = 0; i < kBoardCells; ++i) {
        Image& dummy = imageObject(engine, "DummyCards" + std::to_string(i), overlay, layout::cellOffset(i),
                                   layout::kCellSize, kCardBackSprite);
        // An overlay image is shown exactly while its cell belongs to the line
        // being shown; its outline marks the card.
        imageObject(engine, "Outline", dummy.gameObject(), {0, 0}, layout::kCellSize + layout::kOutlineMargin * 2,
                    "ui_card_outline", {.color = style::highlight});
        dummy.gameObject().setActive(false);
        parts.DummyCards.emplace_back(&dummy);
    }
    overlay.setActive(false);
    parts.BoardParent = &board;
    parts.DummyParent = &overlay;
    return parts;
}

HandParts buildHands(Engine& engine, SceneObject& canvas) {
    HandParts parts;
    SceneObject& timer = uiObject(engine, "TimerBar", canvas,
                                  {layout::kTimerBarCentre.x - layout::kScreenCentre.x, layout::kTimerBarCentre.y},
                                  layout::kTimerBarSize, anchor::bottom);
    addImage(timer, sceneSprite(engine, "ui_timer_back"), {.color = style::timerBack});
    SceneObject& fillObject = stretchObject(engine, "NewProgress", timer);
    Image& fill = addImage(fillObject, sceneSprite(engine, "ui_timer_fill"), {.color = style::accent});
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::Left;
    parts.NewProgress = &fill;
    parts.TimerBar = &timer;
    // The seconds left stand at the bar's right end; they belong to the bar,
    // so they hide with it.
    const Vec2 timeLeftOffset = layout::kTimeLeftCentre - layout::kTimerBarCentre;
    parts.txtTimeLeft = &textObject(
        engine, "txtTimeLeft", timer, {timeLeftOffset.x, 0}, layout::kTimeLeftSize, "",
        {.fontSize = 30, .bold = true, .alignment = Alignment::MiddleRight, .color = style::accent});

    SceneObject& tray = uiObject(engine, "HandTray", canvas, {0, layout::kHandCentre.y}, layout::kTraySize,
                                 anchor::bottom);
    addImage(tray, sceneSprite(engine, "ui_hand_tray"), {.color = style::trayFill});
    // The hands share one place: only the current seat's hand is shown.
    for (int seat = 0; seat < 4; ++seat) {
        SceneObject& hand = uiObject(engine, "Hand" + std::to_string(seat), tray, {0, 0}, layout::kHandSize);
        auto& row = hand.addComponent<HorizontalLayoutGroup>();
        row.spacing = layout::kHandSpacing;
        row.childAlignment = Alignment::MiddleCenter;
        row.childForceExpandWidth = false;
        row.childForceExpandHeight = false;
        parts.PlayersDeck.emplace_back(&hand);
    }
    Button& reward = buttonObject(engine, "RewardAdButton", tray, {316, 0}, {64, 108},
                                  {.label = "+2", .sprite = "ui_button_reward"});
    reward.gameObject().setActive(false);
    parts.RewardAdButton = &reward.gameObject();

    // The pile is hidden: cards in it are in no hand and on no cell.
    SceneObject& pile = uiObject(engine, "DragParent", canvas, {0, layout::kHandCentre.y}, layout::kCardSize,
                                 anchor::bottom);
    pile.setActive(false);
    parts.DragParent = &pile;

    // The card template: copied once per card by the match set-up.
    SceneObject& card = uiObject(engine, "DragPrefab", canvas, {0, 0}, layout::kCardSize);
    addImage(card, sceneSprite(engine, kCardBackSprite), {.raycastTarget = true});
    card.addComponent<CanvasGroup>();
    card.addComponent<DraggingCard>();
    card.setActive(false);
    parts.DragPrefab = &card;
    return parts;
}

PopupParts buildPopups(Engine& engine, SceneObject& canvas) {
    PopupParts parts;
    // Pop-ups are placed from the board's centre: the line pop-up rises from
    // it and the turn total from 60 px above it.
    SceneObject& popups = uiObject(engine, "Popups", canvas, layout::kBoardCentre - layout::kScreenCentre,
                                   layout::kBoardSize);
    Text& banner = textObject(engine, "txtPlayerTurn", popups, {0, -40}, {640, 110}, "",
                              {.fontSize = 64, .bold = true});
    // White over white cards: a dark outline keeps the name readable, and
    // fades with it.
    banner.outlineWidth = 4;
    banner.singleLine = true;
    banner.setAlpha(0);
    parts.txtPlayerTurn = &banner;

    // The line pop-up stands beside the line it names: the controller moves
    // its anchor there. Its backing plate (drawn under the text, on the same
    // object) keeps it legible over any card.
    SceneObject& anchor = uiObject(engine, "LinePopupAnchor", popups, {0, 0}, {0, 0});
    SceneObject& lineObject = uiObject(engine, "txtScoreAnimation", anchor, {0, 0}, kLinePopupSize);
    addImage(lineObject, sceneSprite(engine, "ui_popup_plate"), {.color = style::plateFill});
    Text& line = addText(lineObject, "", {.fontSize = 40, .bold = true, .color = style::scoreText});
    lineObject.setActive(false);
    parts.txtScoreAnimation = &line;
    parts.LinePopupAnchor = &anchor;

    SceneObject& total = uiObject(engine, "txtTotalTurnScore", popups, {0, 60}, {520, 130});
    addImage(total, sceneSprite(engine, "ui_total_badge"), {.color = style::seatFill});
    textObject(engine, "Total", total, {-50, 0}, {300, 110}, "",
               {.fontSize = 72, .bold = true, .color = style::scoreText});
    textObject(engine, "Multiplier", total, {170, 0}, {140, 110}, "",
               {.fontSize = 52, .bold = true, .color = style::accent});
    total.setActive(false);
    parts.txtTotalTurnScore = &total;

    // The notice of a turn that ran out of time, above the turn banner; it
    // fades through its canvas group.
    SceneObject& notice = uiObject(engine, "TimeUpNotice", popups, {0, 110}, {560, 84});
    addImage(notice, sceneSprite(engine, "ui_popup_plate"), {.color = style::plateFill});
    notice.addComponent<CanvasGroup>().blocksRaycasts = false;
    parts.txtTimeUp = &textObject(engine, "txtTimeUp", notice, {0, 0}, {540, 84}, "",
                                  {.fontSize = 40, .bold = true, .color = style::warningText});
    notice.setActive(false);
    parts.TimeUpNotice = &notice;
    return parts;
}

} // namespace scenes::detail
