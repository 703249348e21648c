#pragma once
// Makes the engine's audio state heard through SDL_mixer, which (on the
// desktop) is loaded only when the sound device opens. The short clips
// are synthesised on a worker thread once the mixer opens, so that nothing
// waits for them; a clip is heard from the first frame after it is ready.
// The background music is made as it plays, a block at a time on the sound
// device's own thread, and is never held whole. Every frame sync() maps each
// audio source's state (clip, playing, paused, loop, volume, mute, restarts)
// onto a mixer channel of its own (the music onto the mixer's music hook),
// and the listener volume onto all of them. Without a sound device the game
// runs silent.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/Synth.h"
#include "engine/audio.h"
#include "engine/object.h"

struct Mix_Chunk;

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace app {

struct MixerApi;

class Audio {
public:
    // Opens the default sound device; logs a line and stays silent when
    // there is none.
    explicit Audio(engine::Log& log);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool available() const { return open_; }
    void sync(engine::Engine& engine);
    // Waits until every clip is synthesised (for measurements and tests).
    void waitForClips();

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        int channel = -1;
        std::uint64_t playCount = 0;
        const Mix_Chunk* chunk = nullptr;
        bool paused = false;
        bool seen = false;
    };

    // What the sound device's thread reads to play the music; the main
    // thread only writes the atomics.
    struct Music {
        explicit Music(int rate) : stream(rate) {}
        MusicStream stream;             // the device's thread only
        std::uint64_t restartsSeen = 0; // the device's thread only
        std::atomic<bool> playing{false};
        std::atomic<bool> loop{true};
        std::atomic<float> gain{0.0f};
        std::atomic<std::uint64_t> restarts{0}; // raised to start from the beginning
    };
    static void fillMusic(void* music, std::uint8_t* stream, int bytes);

    int channelFor();
    void release(Voice& voice);
    void syncMusic(engine::AudioSource& source, float listener);
    // Makes mixer chunks of the clips the worker has finished.
    void takeReadyClips();
    // Where no worker runs: synthesises the next clip on this thread.
    void synthesizeNextHere();

    engine::Log& log_;
    const MixerApi* mix_ = nullptr; // SDL_mixer, loaded when the device opens
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    // The chunks' samples, one per clip name, owned here. The worker writes
    // entry i and then raises `synthesized_` past i; the main thread reads
    // only the entries below it.
    std::vector<std::vector<std::int16_t>> pcm_;
    std::atomic<std::size_t> synthesized_{0};
    std::size_t chunked_ = 0;
    std::map<const engine::AudioSource*, Voice> voices_;
    std::vector<bool> channelBusy_;
    Music music_;
    engine::Ref<engine::AudioSource> musicSource_;
    std::uint64_t musicPlayCount_ = 0;
    // Asks the worker to stop after the clip it is making.
    std::atomic<bool> stopSynthesis_{false};
    // A thread joined when it is destroyed (the browser's standard library has
    // no std::jthread).
    struct JoiningThread {
        std::thread thread;
        JoiningThread() = default;
        JoiningThread(JoiningThread&&) = default;
        JoiningThread& operator=(JoiningThread&&) = default;
        ~JoiningThread() {
            if (thread.joinable()) thread.join();
        }
        bool joinable() const { return thread.joinable(); }
        void join() { thread.join(); }
    };
    JoiningThread worker_; // last: it stops and joins before the samples go
};

} // namespace app
