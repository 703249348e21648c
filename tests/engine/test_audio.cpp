/*
 * Takes one AudioSource through one-shot, pause, resume, loop and deactivation on a headless
 * engine's clock, each step building on the state the last one left, and checks the range of the
 * listener's volume separately.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/headless_runner.h"

using namespace engine;

TEST(AudioSourceTest, OneShotEndsAfterItsLengthLoopsDoNotAndPauseHoldsThePlace) {
    Engine engine;
    HeadlessRunner run(engine);
    auto& source = engine.createObject("speaker").addComponent<AudioSource>();
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "nothing to play without a clip";

    source.clip = std::make_shared<AudioClip>(AudioClip{"tap", 0.5f});
    source.play();
    const auto firstPlay = source.playCount();
    run.runFor(0.3f);
    EXPECT_TRUE(source.isPlaying());
    source.pause();
    run.runFor(1.0f);
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.playbackTime(), 0.3f, 0.02f);
    source.unPause();
    // The 0.3 s before the pause and these 0.3 s make 0.6 s, past the clip's 0.5 s; the paused
    // second does not count.
    run.runFor(0.3f);
    EXPECT_FALSE(source.isPlaying()) << "a one-shot ends after its length";

    source.loop = true;
    source.play();
    EXPECT_GT(source.playCount(), firstPlay) << "a restart is visible to the backend";
    run.runFor(2.0f);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying()) << "a disabled source falls silent";
}

TEST(AudioListenerTest, VolumeIsClampedToZeroToOne) {
    // The volume is static and outlasts this test, so it is put back at the end.
    const float before = AudioListener::volume();
    for (auto [in, out] : {std::pair{-1.0f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}}) {
        AudioListener::setVolume(in);
        EXPECT_FLOAT_EQ(AudioListener::volume(), out);
    }
    AudioListener::setVolume(before);
}
