/*
 * Checks a sound manager that stays alive across scene loads and is reached through its static
 * Instance. The fixture registers two scenes and loads the title scene, whose builder creates a
 * manager with its audio sources and clips; the tests then call the manager and read back the
 * sources, the stored preferences, the listener volume or the log. The builder runs again on a
 * reload, which is how a second manager comes to compete with the first. Clips are told apart by
 * name, so each clip field gets a name of its own.
 */
#include <memory>

#include "game/shell/SoundManager.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

engine::AudioClipPtr clip(const char* name, float length = 2.0f) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
}

// Title scene (0) carrying the sound manager as the designers set it up, and an empty match scene (1).
struct SoundManagerTest : ShellTest {
    SoundManagerTest() {
        engine.registerScene(0, "title", [](engine::Engine& e) {
            auto& root = e.createObject("SoundManager");
            auto source = [&](const char* name) {
                return engine::Ref<engine::AudioSource>(
                    &e.createObject(name, &root).addComponent<engine::AudioSource>());
            };
            auto& sm = root.addComponent<SoundManager>();
            sm.ADSButtons = source("Buttons");
            sm.ADSSling = source("Sling");
            sm.ADSExtra = source("Extra");
            sm.BG = source("BG");
            sm.BG->clip = clip("music", 120);
            sm.BG->loop = true;
            sm.ClickSounds = clip("tap", 0.2f);
            sm.ACChipsToTable = clip("chips");
            sm.ACTimer = clip("timer");
            sm.ACPack = clip("pack");
            sm.ACCall = clip("call");
            sm.ACYourTurn = clip("your_turn");
            sm.ACYouWin = clip("you_win");
            sm.ACOtherWin = clip("other_win");
            sm.ACProLimit = clip("pro_limit");
        });
        // An empty scene: a manager found after loading it can only have come from the title
        // scene.
        engine.registerScene(1, "match", [](engine::Engine&) {});
        run.loadScene(0);
    }
    SoundManager& sm() { return SoundManager::Instance.checked(); }
    int managers() {
        int n = 0;
        // Each object adds 0 or 1. One already marked destroyed is left out, so a discarded
        // duplicate does not count even if the engine still lists it.
        engine.forEachObject([&](engine::SceneObject& o) { n += o.getComponent<SoundManager>() && !o.isDestroyed(); });
        return n;
    }
};

TEST_F(SoundManagerTest, StartsMusicOnceAndSurvivesSceneLoads) {
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_TRUE(sm().BG->isPlaying());
    EXPECT_EQ(sm().BG->playCount(), 1u);
    SoundManager* first = &sm();

    run.loadScene(1);
    run.loadScene(0); // the reloaded title scene brings a second copy
    run.frame();
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(managers(), 1);
    // The count tells a restart from music that simply went on; isPlaying() is true in both cases.
    EXPECT_EQ(sm().BG->playCount(), 1u) << "the music restarted";
    EXPECT_TRUE(sm().BG->isPlaying());
}

TEST_F(SoundManagerTest, SoundSwitchSetsListenerVolumeAndIsStored) {
    // Off, on, off: whatever the starting state, both directions of the switch are exercised.
    for (bool on : {false, true, false}) {
        SoundManager::SetSoundStateMusic(on);
        EXPECT_EQ(SoundManager::SoundStateMusic, on);
        EXPECT_EQ(engine::AudioListener::volume(), on ? 1.0f : 0.0f);
        // The fallback of -1 is neither 0 nor 1, so a value that was never stored fails here.
        EXPECT_EQ(prefs().getInt("SoundStateMusic", -1), on ? 1 : 0);
    }
    SoundManager::SetSoundStateBG(false);
    EXPECT_EQ(sm().BG->volume, 0.0f);
    EXPECT_FALSE(SoundManager::SoundStateBG);
}

TEST_F(SoundManagerTest, SoundsPreferenceDefaultsToOn) {
    // Has to come before the first write, as only an unset preference shows the default.
    EXPECT_TRUE(SoundManager::Sounds());
    SoundManager::Sounds(false);
    EXPECT_EQ(prefs().getInt("_sounds", -1), 0);
    EXPECT_FALSE(SoundManager::Sounds());
    EXPECT_FALSE(SoundManager::sounds);
}

TEST_F(SoundManagerTest, TapCutsTheWinSoundButNotTheTimerOrTheMusic) {
    sm().TimerSoundOn();
    sm().YouWin();
    // The win sound is still playing after these frames, so the tap interrupts it. Both use
    // ADSButtons, where the new clip replaces the old; the timer loops on ADSExtra and is not
    // affected.
    run.frames(5);
    EXPECT_EQ(sm().ADSButtons->clip->name, "you_win");
    EXPECT_TRUE(sm().ADSButtons->isPlaying());

    sm().PlayTapSound();
    EXPECT_EQ(sm().ADSButtons->clip->name, "tap");
    EXPECT_TRUE(sm().ADSExtra->isPlaying());
    EXPECT_TRUE(sm().ADSExtra->loop);
    EXPECT_EQ(sm().ADSExtra->clip->name, "timer");
    EXPECT_TRUE(sm().BG->isPlaying());

    sm().TimerSoundoff();
    EXPECT_TRUE(sm().ADSExtra->isPaused());
    EXPECT_TRUE(sm().BG->isPlaying());
}

TEST_F(SoundManagerTest, EventSoundsUseTheirSources) {
    struct Case {
        void (SoundManager::*play)();
        const char* clipName;
        bool sling;
    };
    const Case cases[] = {{&SoundManager::ChipsToTable, "chips", true},  {&SoundManager::Pack, "pack", false},
                          {&SoundManager::Call, "call", false},          {&SoundManager::YourTurn, "your_turn", false},
                          {&SoundManager::OtherWin, "other_win", false}, {&SoundManager::ProLimit, "pro_limit", false}};
    for (const auto& c : cases) {
        (sm().*c.play)();
        auto& source = c.sling ? *sm().ADSSling : *sm().ADSButtons;
        EXPECT_EQ(source.clip->name, c.clipName);
        EXPECT_TRUE(source.isPlaying()) << c.clipName;
    }
}

TEST_F(SoundManagerTest, MissingSourceIsLoggedNotDereferenced) {
    sm().ADSButtons.reset();
    // Entries logged during set-up lie before this index, so the one new entry must come from the
    // tap.
    const auto before = engine.log().nextIndex();
    EXPECT_NO_THROW(sm().PlayTapSound());
    ASSERT_EQ(engine.log().since(before).size(), 1u);
    EXPECT_EQ(engine.log().since(before)[0].level, engine::LogLevel::Error);
}

} // namespace
