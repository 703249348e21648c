#pragma once
// Makes the engine's audio state heard through SDL_mixer. The clips are
// synthesised on a worker thread once the mixer opens, the short ones first,
// so that nothing waits for them; a clip is heard from the first frame after
// it is ready (the music starts then). Every frame sync() maps each audio
// source's state (clip, playing, paused, loop, volume, mute, restarts) onto a
// mixer channel of its own, and the listener volume onto all of them. The
// music clip plays on a reserved channel. Without a sound device the game
// runs silent.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

struct Mix_Chunk;

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace app {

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

    int channelFor(const engine::AudioSource& source, bool music);
    void release(Voice& voice);
    // Makes mixer chunks of the clips the worker has finished.
    void takeReadyClips();
    // Where no worker runs: synthesises the next clip on this thread.
    void synthesizeNextHere();

    engine::Log& log_;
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
