#include "scenes/MatchScene.h"

#include <initializer_list>
#include <utility>

#include "engine/ui/ui.h"
#include "game/match/TapPlacement.h"
#include "game/match/ZandriManager.h"
#include "game/services/Analytics.h"
#include "game/shell/PausingPanel.h"
#include "game/shell/ScaleAnimation.h"
#include "scenes/CardDeck.h"
#include "scenes/MatchLayout.h"
#include "scenes/MatchSceneParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"
#include "scenes/Wiring.h"

namespace scenes {

using namespace engine;
namespace layout = match_layout;

void buildMatchScene(Engine& engine) {
    // Hooks run in creation order: the sound manager and the overlay first
    // (the controller hides the overlay at the end of its set-up), then the
    // cells (they initialise themselves before the set-up reads them), and the
    // controller last.
    addSoundManager(engine);
    addLoadingOverlay(engine);
    addSaveNotice(engine);

    SceneObject& canvas = tableCanvas(engine, "MatchCanvas");

    const detail::SeatParts seats = detail::buildSeats(engine, canvas);
    const detail::BoardParts board = detail::buildBoard(engine, canvas);
    const detail::HandParts hands = detail::buildHands(engine, canvas);
    // Placing by tap or key: its outlines are drawn over the board and the
    // hand, under the pop-ups and panels.
    SceneObject& tapObject = uiObject(engine, "TapPlacement", canvas, {0, 0}, layout::kScreen);
    auto& tap = tapObject.addComponent<Zandri::TapPlacement>();
    Image& chosenOutline = imageObject(engine, "SelectionOutline", tapObject, {0, 0},
                                       layout::kCardSize + layout::kOutlineMargin * 2, "ui_card_outline",
                                       {.color = style::highlight});
    Image& cursorOutline = imageObject(engine, "CellCursor", tapObject, {0, 0},
                                       layout::kCellSize + layout::kOutlineMargin * 2, "ui_card_outline",
                                       {.color = style::accent});
    chosenOutline.gameObject().setActive(false);
    cursorOutline.gameObject().setActive(false);
    Image& hintCard = imageObject(engine, "HintCardOutline", tapObject, {0, 0},
                                  layout::kCardSize + layout::kOutlineMargin * 2, "ui_card_outline",
                                  {.color = style::hint});
    Image& hintCell = imageObject(engine, "HintCellOutline", tapObject, {0, 0},
                                  layout::kCellSize + layout::kOutlineMargin * 2, "ui_card_outline",
                                  {.color = style::hint});
    hintCard.gameObject().setActive(false);
    hintCell.gameObject().setActive(false);
    tap.HintCardOutline = &hintCard.gameObject();
    tap.HintCellOutline = &hintCell.gameObject();
    tap.SelectionOutline = &chosenOutline.gameObject();
    tap.CellCursor = &cursorOutline.gameObject();
    const detail::PopupParts popups = detail::buildPopups(engine, canvas);
    const detail::PanelParts panels = detail::buildPanels(engine, canvas);

    // The end of the match records its analytics event through this facade.
    engine.createObject("Analytics").addComponent<Analytics>();

    SceneObject& controller = engine.createObject("ZandriManager");
    auto& match = controller.addComponent<Zandri::ZandriManager>();
    match.Deck = makeDeck(engine);
    match.DragPrefab = hands.DragPrefab;
    match.DragParent = hands.DragParent;
    match.PlayersDeck = hands.PlayersDeck;
    for (const auto& card : match.Deck) match.DeckSpirte.push_back(card->image);
    match.UIPlayer = seats.UIPlayer;
    match.CurrentPlayerUI = seats.CurrentPlayerUI;
    match.PlayerBoarderColor = {style::seat0, style::seat1, style::seat2, style::seat3};
    for (int seat = 0; seat < 4; ++seat) match.PlayerSp.push_back(sceneSprite(engine, "seat_" + std::to_string(seat)));
    match.BackCard = sceneSprite(engine, kCardBackSprite);
    match.Slots = board.Slots;
    match.DummyCards = board.DummyCards;
    match.DummyParent = board.DummyParent;
    match.txtScoreAnimation = popups.txtScoreAnimation;
    match.txtTotalTurnScore = popups.txtTotalTurnScore;
    match.LinePopupAnchor = popups.LinePopupAnchor;
    match.LinePopupRise = 24; // beside its line it only lifts a little
    match.SettingsUI = panels.SettingsUI;
    match.TglSound = panels.TglSound;
    match.TglVibration = panels.TglVibration;
    match.TglMusic = panels.TglMusic;
    match.txtWinner = panels.txtWinner;
    match.RulesUI = panels.RulesUI;
    match.GameCompletUI = panels.GameCompletUI;
    match.Win2Player = panels.Win2Player;
    match.Win3Player = panels.Win3Player;
    match.Win4Player = panels.Win4Player;
    match.WinPlayers2 = panels.WinPlayers2;
    match.WinPlayers3 = panels.WinPlayers3;
    match.WinPlayers4 = panels.WinPlayers4;
    match.txtPlayerTurn = popups.txtPlayerTurn;
    match.NewProgress = hands.NewProgress;
    match.TimerColor = style::accent;
    match.RewardAdUI = panels.RewardAdUI;
    match.RewardAdButton = hands.RewardAdButton;
    match.BoardParent = board.BoardParent;
    match.ExitUI = panels.ExitUI;
    match.TimerBar = hands.TimerBar;
    match.txtTimeLeft = hands.txtTimeLeft;
    match.TimerWarningColor = style::warning;
    match.TimeUpNotice = popups.TimeUpNotice;
    match.txtTimeUp = popups.txtTimeUp;

    using M = Zandri::ZandriManager;
    for (const auto& [name, handler] : std::initializer_list<std::pair<const char*, void (M::*)()>>{
             {"Action_Settings_Open", &M::Action_Settings_Open},
             {"Action_Settings_Close", &M::Action_Settings_Close},
             {"Action_Rules_Open", &M::Action_Rules_Open},
             {"Action_Rules_Close", &M::Action_Rules_Close},
             {"Action_Exit_Open", &M::Action_Exit_Open},
             {"Action_Exit_Yes", &M::Action_Exit_Yes},
             {"Action_Exit_No", &M::Action_Exit_No},
             {"Action_Restart", &M::Action_Restart},
             {"Action_MainMenu", &M::Action_MainMenu},
             {"Show_Reward_Ad", &M::Show_Reward_Ad},
             {"Action_Close_Video_Ad", &M::Action_Close_Video_Ad},
             {"RewardAdButton", &M::Action_Open_Video_Ad},
         })
        bindClick(canvas, name, match, handler);
    // The offer pauses game time while it is open, so it cannot grow in game
    // time like the other panels: it appears at full size at once.
    if (auto* grow = panels.RewardAdUI->getComponent<ScaleAnimation>()) grow->setEnabled(false);
    // The panels a player opens during the match can pause it (a stored choice).
    for (const Ref<SceneObject>& panel : {panels.SettingsUI, panels.RulesUI, panels.ExitUI}) {
        auto& pausing = panel->addComponent<PausingPanel>();
        if (auto* grow = panel->getComponent<ScaleAnimation>()) pausing.Container = grow->Container;
    }
    // The hint control stands at the hand tray's left end, as the card offer
    // stands at its right; it shows only while it is offered.
    Button& hint = buttonObject(engine, "Action_Hint", descendant(canvas, "HandTray"), {-316, 0}, {64, 108},
                                {.label = "?", .sprite = "ui_button_reward", .fontSize = 40});
    hint.gameObject().setActive(false);
    tap.HintButton = &hint.gameObject();
    bindClick(hint, tap, &Zandri::TapPlacement::Action_Hint);
    // The hand-over cover lies over the whole tray, drawn above the hands and
    // its controls; all of it is the control that shows the hand.
    SceneObject& tray = descendant(canvas, "HandTray");
    SceneObject& cover = stretchObject(engine, "HandOverCover", tray);
    SceneObject& reveal = stretchObject(engine, "Action_Hand_Over", cover);
    Image& revealImage = addImage(reveal, sceneSprite(engine, "ui_popup_plate"),
                                  {.color = style::plateFill, .raycastTarget = true});
    Button& revealButton = reveal.addComponent<Button>();
    revealButton.targetGraphic = &revealImage;
    match.txtHandOver = &textObject(engine, "txtHandOver", reveal, {0, 18}, {640, 60}, "",
                                    {.fontSize = 44, .bold = true, .color = style::scoreText});
    textObject(engine, "Detail", reveal, {0, -34}, {640, 36}, "Tap here when you hold the device",
               {.fontSize = 24, .color = style::buttonText});
    bindClick(revealButton, match, &M::Action_Hand_Over);
    cover.setActive(false);
    match.HandOverCover = &cover;
    bindChange(*panels.TglSound, match, &M::Action_Sound_Vibration);
    bindChange(*panels.TglVibration, match, &M::Action_Sound_Vibration);
    bindChange(*panels.TglMusic, match, &M::Action_Music);
}

} // namespace scenes
