/*
 * Plays clips on audio sources supplied by the scene and keeps on/off switches that mute through
 * volume instead of stopping playback. The cue methods go through playOn, which swaps the clip on
 * a source and starts it, so cues that share a source replace one another's clip. The sound switch
 * acts on the global listener, the music switch on one source of the live instance. Creation
 * registers the instance first and applies the stored switches next, because the music setter
 * reaches its source through Instance.
 */
#include "game/shell/SoundManager.h"

#include "engine/engine.h"
#include "engine/prefs.h"

void SoundManager::onCreate() {
    if (!Instance) {
        Instance = this;
        engine().dontDestroyOnLoad(gameObject());
        // Runs before the music starts, so a player who switched it off does not hear its first
        // moment.
        restoreStoredSwitches();
        if (BG) BG->play();
        else engine::log().error("SoundManager: no background music source is set");
    } else if (Instance.get() != this) {
        // The title scene was loaded again; the first manager keeps playing.
        engine().destroy(gameObject());
    }
}

void SoundManager::restoreStoredSwitches() {
    const engine::PreferenceStore& prefs = engine().prefs();
    SoundStateMusic = prefs.getInt(SoundStateMusicKey, 1) != 0;
    engine::AudioListener::setVolume(SoundStateMusic ? 1.0f : 0.0f);
    // Uses the setter that does not store, so restoring writes nothing back to the preferences.
    SetSoundStateBG(prefs.getInt(SoundStateBGKey, 1) != 0);
}

void SoundManager::onDestroy() {
    // The comparison keeps a destroyed duplicate from clearing the reference to the surviving
    // manager.
    if (Instance.get() == this) Instance.reset();
}

void SoundManager::playOn(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip,
                          const char* what) {
    if (!source || !clip) {
        engine::log().error(std::string("SoundManager: cannot play ") + what + ": its source or clip is not set");
        return;
    }
    source->clip = clip;
    source->play();
}

void SoundManager::PlayTapSound() { playOn(ADSButtons, ClickSounds, "the tap sound"); }
void SoundManager::ChipsToTable() { playOn(ADSSling, ACChipsToTable, "the chips sound"); }

void SoundManager::TimerSoundOn() {
    // Set before playing, so the tick repeats until TimerSoundoff; an unset source is skipped here
    // and logged by playOn.
    if (ADSExtra) ADSExtra->loop = true;
    playOn(ADSExtra, ACTimer, "the timer sound");
}

void SoundManager::TimerSoundoff() {
    if (ADSExtra) ADSExtra->pause();
}

void SoundManager::Pack() { playOn(ADSButtons, ACPack, "the pack sound"); }
void SoundManager::Call() { playOn(ADSButtons, ACCall, "the call sound"); }
void SoundManager::YourTurn() { playOn(ADSButtons, ACYourTurn, "the your-turn sound"); }
void SoundManager::YouWin() { playOn(ADSButtons, ACYouWin, "the win sound"); }
void SoundManager::OtherWin() { playOn(ADSButtons, ACOtherWin, "the other-win sound"); }
void SoundManager::ProLimit() { playOn(ADSButtons, ACProLimit, "the limit sound"); }

void SoundManager::playCardLanded() { playOn(ADSEvents, ACCardLanded, "the card-landed sound"); }
void SoundManager::playDropRefused() { playOn(ADSEvents, ACProLimit, "the refused-drop sound"); }
void SoundManager::playLineScored() { playOn(ADSScore, ACLineScore, "the line sound"); }
// Same clip as ChipsToTable, but on ADSScore, where it replaces the clip of a line sound started
// just before.
void SoundManager::playTurnTotal() { playOn(ADSScore, ACChipsToTable, "the turn-total sound"); }
void SoundManager::playTurnStart() { playOn(ADSEvents, ACYourTurn, "the turn sound"); }
void SoundManager::playMatchResult(bool won) {
    playOn(ADSEvents, won ? ACYouWin : ACOtherWin, won ? "the win sound" : "the other-win sound");
}

void SoundManager::SetSoundStateMusic(bool value) {
    SoundStateMusic = value;
    engine::AudioListener::setVolume(value ? 1.0f : 0.0f);
    auto& prefs = engine::Engine::current().prefs();
    prefs.setInt(SoundStateMusicKey, value ? 1 : 0);
    prefs.save();
}

void SoundManager::SetSoundStateBG(bool value) {
    // Without a live instance only the switch is recorded. The source is muted, not paused.
    if (Instance && Instance->BG) Instance->BG->volume = value ? 1.0f : 0.0f;
    SoundStateBG = value;
}

void SoundManager::StoreSoundStateBG(bool value) {
    SetSoundStateBG(value);
    auto& prefs = engine::Engine::current().prefs();
    prefs.setInt(SoundStateBGKey, value ? 1 : 0);
    prefs.save();
}

bool SoundManager::Sounds() {
    // Reading also refreshes the mirror, which otherwise stays at its initial true whatever is
    // stored.
    sounds = engine::Engine::current().prefs().getInt("_sounds", 1) != 0;
    return sounds;
}

void SoundManager::Sounds(bool value) {
    auto& prefs = engine::Engine::current().prefs();
    prefs.setInt("_sounds", value ? 1 : 0);
    sounds = value;
    prefs.save();
}
