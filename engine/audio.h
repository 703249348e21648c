#pragma once
// Audio as the game sees it: clips (named sounds the app synthesises or loads),
// sources that play one clip at a time, and the global listener volume. The
// engine only keeps state; the app's audio backend reads it every frame and
// makes the sound, so tests can check what would be heard.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f; // seconds; lets a headless run tell when a one-shot ends
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    bool mute = false;

    // Starts `clip` from its beginning; whatever this source played is cut off.
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Bumped by every play(), so the backend can tell a restart of the same clip.
    std::uint64_t playCount() const { return playCount_; }
    // Seconds since the current clip started, in unscaled time.
    float playbackTime() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::uint64_t playCount_ = 0;
};

// Process-wide listener volume, 0 to 1.
class AudioListener {
public:
    static float volume() { return volume_; }
    static void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    static inline float volume_ = 1.0f;
};

} // namespace engine
