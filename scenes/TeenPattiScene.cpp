/*
 * Builds the card table from the top down: a title bar, the table component with its deck and
 * pictures, a panel for each seat, then the Deal and back controls. The deck has to be set before
 * the pictures are chosen, because they are picked card by card from it. Afterwards the component
 * holds references to the seat panels' pictures and texts, and a press on Deal calls its
 * SuffleCards.
 */
#include "scenes/TeenPattiScene.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ui/ui.h"
#include "game/teenpatti/CardsManage.h"
#include "scenes/CardDeck.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kTitleBarHeight = 100;
constexpr Vec2 kPanelSize{660, 226};
constexpr float kFirstPanelY = 407; // offset of seat 0's panel centre from the screen centre
// Panels are 226 px tall, so 16 px remain between them. The first four seats are centred at 407,
// 165, -77 and -319. On a 1280 px screen the top panel starts 20 px under the title bar and the
// fourth ends 46 px above the Deal button.
constexpr float kPanelPitch = 242;
constexpr Vec2 kCardSize{112, 154};
constexpr float kFirstCardX = -240;
// Cards are centred at -240, -116 and 8 with 12 px between them. The third ends at 64 and the
// result column begins at 70, so wider cards or a larger pitch would run into the texts.
constexpr float kCardPitch = 124;
constexpr float kResultColumnX = 190;
constexpr Vec2 kResultSize{240, 56};

// Indexed by seat number and sized by the seat count, so an added seat needs its colour added
// here.
const Color kSeatColours[kTeenPattiSeats]{style::seat0, style::seat1, style::seat2, style::seat3};

// The match's pictures serve the table too; its suit type is the match's own.
Zandri::CardType pictureSuit(TeenPatti::CardType suit) {
    // Suits are matched by name rather than cast, so the two enumerations need not number them
    // alike.
    switch (suit) {
    case TeenPatti::CardType::Spades: return Zandri::CardType::Spades;
    case TeenPatti::CardType::Heart: return Zandri::CardType::Heart;
    case TeenPatti::CardType::Diamond: return Zandri::CardType::Diamond;
    case TeenPatti::CardType::Club: return Zandri::CardType::Club;
    }
    // Reached only by a value outside the four suits. Throwing stops the build instead of letting
    // a card show a wrong picture.
    throw std::invalid_argument("no card has the suit " + std::to_string(static_cast<int>(suit)));
}

// One seat's panel: a colour strip, the three card pictures (card backs until
// the first deal), the seat's name, its rank text and its result text.
TeenPatti::UIVIEW seatPanel(Engine& engine, SceneObject& canvas, int seat) {
    // Seats count from 0 at the top and y points up, so each further seat subtracts one pitch.
    const float y = kFirstPanelY - static_cast<float>(seat) * kPanelPitch;
    SceneObject& panel = uiObject(engine, "UIview" + std::to_string(seat), canvas, {0, y}, kPanelSize);
    addImage(panel, sceneSprite(engine, "ui_seat_panel"), {.color = style::seatFill});
    imageObject(engine, "SeatColour", panel, {-kPanelSize.x / 2 + 8, 0}, {10, kPanelSize.y - 36}, "ui_timer_fill",
                {.color = kSeatColours[seat]});

    TeenPatti::UIVIEW view;
    for (int k = 0; k < 3; ++k) {
        const float x = kFirstCardX + static_cast<float>(k) * kCardPitch;
        view.VisibalCards.emplace_back(
            &imageObject(engine, "VisibalCards" + std::to_string(k), panel, {x, 0}, kCardSize, kCardBackSprite));
    }
    // The name is written once and gets no handle in the view, unlike the rank and result texts,
    // which start empty. Seat 0 reads "Player 1".
    textObject(engine, "PlayerName", panel, {kResultColumnX, 70}, kResultSize, "Player " + std::to_string(seat + 1),
               {.fontSize = 30, .bold = true, .alignment = Alignment::MiddleLeft, .color = kSeatColours[seat]});
    view.Userspec = &textObject(
        engine, "Userspec", panel, {kResultColumnX, 6}, kResultSize, "",
        {.fontSize = 36, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::scoreText});
    view.WinStatus = &textObject(engine, "WinStatus", panel, {kResultColumnX, -60}, kResultSize, "",
                                 {.fontSize = 26, .alignment = Alignment::MiddleLeft});
    return view;
}

} // namespace

void buildTeenPattiScene(Engine& engine) {
    SceneObject& canvas = tableCanvas(engine, "TeenPattiCanvas");

    // Anchored at the top with its centre half its height below, the bar's upper edge meets the
    // screen's: it covers 0 to 100 px down.
    SceneObject& titleBar = uiObject(engine, "TitleBar", canvas, {0, -kTitleBarHeight / 2}, {720, kTitleBarHeight},
                                     anchor::top);
    addImage(titleBar, sceneSprite(engine, "ui_top_bar"), {.color = style::barFill});
    textObject(engine, "Title", titleBar, {0, 0}, {640, 72}, "Teen Patti Showdown", {.fontSize = 42, .bold = true});

    SceneObject& controller = engine.createObject("CardsManage");
    auto& table = controller.addComponent<TeenPatti::CardsManage>();
    // The designer's "SetDeck" command, run once; the pictures follow the
    // deck's order.
    table.SetDeck();
    for (const TeenPatti::CardsPtr& card : table.Deck) {
        // The picture is stored on the card as well as in UICards, so a card keeps its picture
        // wherever it later stands in the deck.
        card->image = sceneSprite(engine, cardSpriteName(card->cardvalue, pictureSuit(card->cardtype)));
        table.UICards.push_back(card->image);
    }
    table.BackCards = sceneSprite(engine, kCardBackSprite);

    // Player and panel are appended in the same pass, so one index means the same seat in
    // UIPlayers and UIview.
    for (int seat = 0; seat < kTeenPattiSeats; ++seat) {
        auto player = std::make_shared<TeenPatti::Player>();
        player->PlayerID = seat;
        player->PlayerName = "Player " + std::to_string(seat + 1);
        player->PlayerStatus = true;
        table.UIPlayers.push_back(std::move(player));
        table.UIview.push_back(seatPanel(engine, canvas, seat));
    }

    Button& deal = buttonObject(engine, "SuffleCards", canvas, {0, 110}, {360, 104},
                                {.label = "Deal", .sprite = "ui_button_green", .fontSize = 38}, anchor::bottom);
    // The handler captures a Ref instead of the bare address. If the table is gone when the button
    // is pressed, get() gives null and the press does nothing.
    const Ref<TeenPatti::CardsManage> handler(&table);
    deal.onClick.addPersistentListener([handler] {
        if (TeenPatti::CardsManage* target = handler.get()) target->SuffleCards();
    });
    addReturnToTitle(engine, canvas);
}

} // namespace scenes
