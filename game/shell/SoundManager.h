#pragma once
// The game's audio: owns the audio sources, plays the tap sound and the event
// sounds, and holds the sound switch. Lives on a scene object of the title
// scene and survives every later scene load; a second copy created by a
// reloaded title scene destroys its own scene object. The surviving instance
// starts the background music when it is created.
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    // The one live instance (null before the title scene was first loaded).
    static inline engine::Ref<SoundManager> Instance;
    // The sound switch; when false the whole game is silent. The first
    // manager of a run restores it from "SoundStateMusic" (on when nothing
    // is stored).
    static inline bool SoundStateMusic = true;
    // The background-music switch; restored like the sound switch, from
    // "SoundStateBG". The sound switch silences the music too, whatever this
    // one says.
    static inline bool SoundStateBG = true;

    // Stored preference keys (plain store, integers 1 and 0).
    static constexpr const char* SoundStateMusicKey = "SoundStateMusic";
    static constexpr const char* SoundStateBGKey = "SoundStateBG";

    // Scene data.
    engine::Ref<engine::AudioSource> ADSButtons; // tap sound and one-shot event sounds
    engine::Ref<engine::AudioSource> ADSSling;   // chips sound
    engine::Ref<engine::AudioSource> ADSExtra;   // looping turn-timer tick
    engine::Ref<engine::AudioSource> BG;         // background music (clip and looping set in the scene)
    engine::AudioClipPtr ClickSounds;
    engine::AudioClipPtr ACChipsToTable;
    engine::AudioClipPtr ACTimer;
    engine::AudioClipPtr ACPack;
    engine::AudioClipPtr ACCall;
    engine::AudioClipPtr ACYourTurn;
    engine::AudioClipPtr ACYouWin;
    engine::AudioClipPtr ACOtherWin;
    engine::AudioClipPtr ACProLimit;

    // Sources and clips of the match's event cues (scene data): the cards,
    // the turns and the result on ADSEvents, the scoring on ADSScore, so a
    // cue never cuts off a tap or the win sound on ADSButtons.
    engine::Ref<engine::AudioSource> ADSEvents;
    engine::Ref<engine::AudioSource> ADSScore;
    engine::AudioClipPtr ACCardLanded;
    engine::AudioClipPtr ACLineScore;

    void PlayTapSound();
    void ChipsToTable();
    void TimerSoundOn();
    void TimerSoundoff();
    void Pack();
    void Call();
    void YourTurn();
    void YouWin();
    void OtherWin();
    void ProLimit();

    // The match's event cues.
    void playCardLanded();          // a card comes to rest on a board cell
    void playDropRefused();         // a dragged card is refused by the cell it was let go on
    void playLineScored();          // a scoring line is shown
    void playTurnTotal();           // the turn total of two or more lines pops up
    void playTurnStart();           // a person's turn begins
    void playMatchResult(bool won); // the winner screen: a person won, or the computer did

    // Sets the switch, the global listener volume (1 or 0) and stores 1 or 0
    // under "SoundStateMusic" in the plain preference store, then saves it.
    static void SetSoundStateMusic(bool value);
    // Sets the music source's volume to 1 or 0 (when there is a live instance) and the switch.
    static void SetSoundStateBG(bool value);
    // The music switch of the settings panels: SetSoundStateBG, then stores 1
    // or 0 under "SoundStateBG" and saves the store.
    static void StoreSoundStateBG(bool value);
    // Stored under "_sounds" in the plain preference store; on when absent.
    static bool Sounds();
    static void Sounds(bool value);
    // Mirror of the last value of Sounds read or written.
    static inline bool sounds = true;

protected:
    void onCreate() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    // Applies the stored sound and music switches; run by the first manager.
    void restoreStoredSwitches();
    // Puts `clip` on `source` and plays it; a missing source or clip is logged.
    void playOn(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip, const char* what);
};
