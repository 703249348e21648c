#include "scenes/MatchScene.h"

#include "engine/ui/ui.h"
#include "game/match/ZandriManager.h"
#include "scenes/CardDeck.h"
#include "scenes/MatchSceneParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"

namespace scenes {

using namespace engine;

void buildMatchScene(Engine& engine) {
    // Hooks run in creation order: the sound manager and the overlay first
    // (the controller hides the overlay at the end of its set-up), then the
    // cells (they initialise themselves before the set-up reads them), and the
    // controller last.
    addSoundManager(engine);
    addLoadingOverlay(engine);

    SceneObject& canvas = engine.createObject("MatchCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    addImage(stretchObject(engine, "Background", canvas), sceneSprite(engine, "ui_table_background"),
             style::background);

    const detail::SeatParts seats = detail::buildSeats(engine, canvas);
    const detail::BoardParts board = detail::buildBoard(engine, canvas);
    const detail::HandParts hands = detail::buildHands(engine, canvas);
    const detail::PopupParts popups = detail::buildPopups(engine, canvas);
    const detail::PanelParts panels = detail::buildPanels(engine, canvas);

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
    for (int seat = 0; seat < 4; ++seat)
        match.PlayerSp.push_back(sceneSprite(engine, "seat_" + std::to_string(seat)));
    match.BackCard = sceneSprite(engine, kCardBackSprite);
    match.Slots = board.Slots;
    match.DummyCards = board.DummyCards;
    match.DummyParent = board.DummyParent;
    match.txtScoreAnimation = popups.txtScoreAnimation;
    match.txtTotalTurnScore = popups.txtTotalTurnScore;
    match.SettingsUI = panels.SettingsUI;
    match.TglSound = panels.TglSound;
    match.TglVibration = panels.TglVibration;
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
}

} // namespace scenes
