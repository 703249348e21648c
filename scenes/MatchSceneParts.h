/*
 * Carries references to freshly created scene objects out of five builders, each of which fills
 * its own record and returns it by value. The records share no state, but the order of their
 * vectors matters: an index stands for a seat, a cell or a place.
 */
#pragma once
// The parts of the match scene, built by separate functions and handed to the
// match controller at the end. Private to the scene builder.
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/ui.h"
#include "game/match/PlayerUI.h"
#include "game/match/Slot.h"
#include "game/match/WinScreenPlayer.h"

namespace scenes::detail {

struct BoardParts {
    engine::Ref<engine::SceneObject> BoardParent;
    std::vector<engine::Ref<Slot>> Slots;
    engine::Ref<engine::SceneObject> DummyParent;
    // Entry i lies over Slots[i], since both are placed by the same cell offset; it shows only
    // when it and DummyParent are both active.
    std::vector<engine::Ref<engine::Image>> DummyCards;
};

// Holds four panels whatever the player count, but their positions depend on
// TitleScreen::NoOfPlayers, so that must be set before buildSeats runs.
struct SeatParts {
    std::vector<engine::Ref<Zandri::PlayerUI>> UIPlayer;
    engine::Ref<Zandri::PlayerUI> CurrentPlayerUI;
};

struct PopupParts {
    engine::Ref<engine::Text> txtPlayerTurn;
    engine::Ref<engine::Text> txtScoreAnimation;
    engine::Ref<engine::SceneObject> LinePopupAnchor;
    // An object rather than a text, because it holds two: "Total" and "Multiplier".
    engine::Ref<engine::SceneObject> txtTotalTurnScore;
    engine::Ref<engine::SceneObject> TimeUpNotice;
    engine::Ref<engine::Text> txtTimeUp;
};

struct HandParts {
    // One hand per seat, all stacked at the same spot in the tray.
    std::vector<engine::Ref<engine::SceneObject>> PlayersDeck;
    engine::Ref<engine::SceneObject> DragParent;
    engine::Ref<engine::SceneObject> DragPrefab;
    engine::Ref<engine::Image> NewProgress;
    engine::Ref<engine::SceneObject> TimerBar;
    engine::Ref<engine::Text> txtTimeLeft;
    engine::Ref<engine::SceneObject> RewardAdButton;
};

struct PanelParts {
    engine::Ref<engine::SceneObject> GameCompletUI;
    engine::Ref<engine::SceneObject> Win2Player, Win3Player, Win4Player;
    // Rows run best first from the top: WinPlayers3 sits at y = 118, 0 and -118.
    std::vector<engine::Ref<Zandri::WinScreenPlayer>> WinPlayers2, WinPlayers3, WinPlayers4;
    engine::Ref<engine::SceneObject> SettingsUI;
    engine::Ref<engine::Toggle> TglSound, TglMusic, TglVibration;
    engine::Ref<engine::SceneObject> RulesUI;
    engine::Ref<engine::SceneObject> ExitUI;
    engine::Ref<engine::SceneObject> RewardAdUI;
    engine::Ref<engine::Text> txtWinner;
};

// Each builds its part under the match canvas.
SeatParts buildSeats(engine::Engine& engine, engine::SceneObject& canvas);
BoardParts buildBoard(engine::Engine& engine, engine::SceneObject& canvas);
HandParts buildHands(engine::Engine& engine, engine::SceneObject& canvas);
PopupParts buildPopups(engine::Engine& engine, engine::SceneObject& canvas);
PanelParts buildPanels(engine::Engine& engine, engine::SceneObject& canvas);

} // namespace scenes::detail
