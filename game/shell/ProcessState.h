#pragma once
// The game's process-wide fields back to the values a fresh process starts
// with. They are static members because the game shares them across scene
// loads: the title screen's match options (ISComboModeOn, NoOfPlayers,
// ISAION, AILevel), the sound switches (SoundStateMusic, SoundStateBG,
// sounds), the ad switches and identifiers (ADMOBCONSTANT), the vibration and
// notification mirrors (GameConstant), the house advertisement's request
// timeout, the match to resume (ZandriManager::ResumeFrom), the turn-change
// flag, a card being dragged (DraggingCard::itemBeingDragged), the utility
// library's enciphered store (its key is read again) and its pool of tween
// controllers with the curves it read (Animation2D).
//
// Handles to one object are left alone: the one-instance handles (Instance)
// and the prototypes' dragged item (Dominoz, DragHandeler) read as none once
// their object is gone, and clearing them while a scene is still alive could
// change what its destroy hooks see. So is the pausing panels' private list,
// which each panel keeps as it is created and destroyed.
//
// The platform's options (platform::configure) and the game's configuration
// file (GameConfig) are settings a run is started with, not state it builds
// up, and are not touched here.
//
// A process that plays one game never needs this. Test fixtures call it
// when they end, and the driver when a session starts, so that one run's
// choices never reach the next run in the same process.
namespace Zandri {

void ResetProcessState();

} // namespace Zandri
