/*
 * Derives playback state from timestamps on the engine's unscaled clock. No sound is made here,
 * and a one-shot ends simply because isPlaying() finds that the clip's length has passed.
 */
#include "engine/audio.h"

#include "engine/engine.h"

namespace engine {

namespace {
double now() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().unscaledTimePrecise() : 0.0;
}
} // namespace

void AudioSource::play() {
    playing_ = clip != nullptr;
    paused_ = false;
    startedAt_ = now();
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    if (playing_ && !paused_) {
        paused_ = true;
        pausedAt_ = now();
    }
}

void AudioSource::unPause() {
    if (paused_) {
        // Moves the start forward by the length of the pause: started at 10, paused at 12 and
        // resumed at 15 gives 13, so playback continues from 2 seconds.
        startedAt_ += now() - pausedAt_;
        paused_ = false;
    }
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    if (loop) return true;
    return playbackTime() < clip->length;
}

float AudioSource::playbackTime() const { return static_cast<float>((paused_ ? pausedAt_ : now()) - startedAt_); }

void AudioSource::onEnable() {
    if (playOnAwake && !playing_) play();
}

void AudioSource::onDisable() { stop(); }

} // namespace engine
