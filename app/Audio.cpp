#include "app/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <system_error>

#include "app/Synth.h"
#include "engine/engine.h"
#include "engine/shared_library.h"

namespace app {

// SDL_mixer's calls the sound needs. On the desktop the library, with the
// thirty-odd codec libraries it brings, is loaded when the sound device
// opens (after the first frame) rather than by the loader before main();
// the browser's build links it.
struct MixerApi {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_HookMusic) hookMusic = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 16;

#ifdef __EMSCRIPTEN__
MixerApi loadMixer(std::string&) {
    return {&Mix_OpenAudioDevice, &Mix_AllocateChannels, &Mix_HookMusic,  &Mix_QuickLoad_RAW,
            &Mix_HaltChannel,     &Mix_FreeChunk,        &Mix_CloseAudio, &Mix_PlayChannelTimed,
            &Mix_Pause,           &Mix_Resume,           &Mix_Volume};
}
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Every call or none: a library without one of them is not used. It is
// kept for the process's life.
MixerApi loadMixer(std::string& why) {
    engine::SharedLibrary library(kMixerLibrary);
    MixerApi api;
    library.take(api.openAudioDevice, "Mix_OpenAudioDevice");
    library.take(api.allocateChannels, "Mix_AllocateChannels");
    library.take(api.hookMusic, "Mix_HookMusic");
    library.take(api.quickLoadRaw, "Mix_QuickLoad_RAW");
    library.take(api.haltChannel, "Mix_HaltChannel");
    library.take(api.freeChunk, "Mix_FreeChunk");
    library.take(api.closeAudio, "Mix_CloseAudio");
    library.take(api.playChannelTimed, "Mix_PlayChannelTimed");
    library.take(api.pause, "Mix_Pause");
    library.take(api.resume, "Mix_Resume");
    library.take(api.volume, "Mix_Volume");
    if (library.complete()) return api;
    why = library.why();
    return {};
}
#endif

// Loaded once for the process; nothing when it cannot be (`why` says why).
const MixerApi* mixer(std::string& why) {
    static std::string failure;
    static const MixerApi api = loadMixer(failure);
    if (!api.openAudioDevice) {
        why = failure;
        return nullptr;
    }
    return &api;
}
} // namespace

Audio::Audio(engine::Log& log) : log_(log), music_(kRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.info(std::string("Audio: no sound system (") + SDL_GetError() + "); the game runs silent.");
        return;
    }
    // No format changes allowed: SDL converts, so the synthesised samples
    // always match what the mixer was opened with. Every clip is mono, so the
    // mixer is too; SDL spreads it over the device's speakers.
    std::string why;
    mix_ = mixer(why);
    if (!mix_) {
        log_.info("Audio: no sound library (" + why + "); the game runs silent.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (mix_->openAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        log_.info(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    mix_->allocateChannels(kChannels);
    channelBusy_.assign(kChannels, false);
    mix_->hookMusic(&Audio::fillMusic, &music_);
    pcm_.resize(std::size(kClipNames));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const bool threads = false; // a browser build without threads: one clip a frame instead
#else
    const bool threads = true;
#endif
    if (threads) {
        try {
            worker_.thread = std::thread([this] {
                for (std::size_t i = 0; i < pcm_.size() && !stopSynthesis_.load(std::memory_order_relaxed); ++i) {
                    pcm_[i] = synthesizeClip(kClipNames[i], kRate);
                    synthesized_.store(i + 1, std::memory_order_release);
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: sync() makes one clip a frame.
        }
    }
}

void Audio::synthesizeNextHere() {
    const std::size_t next = synthesized_.load(std::memory_order_relaxed);
    if (next >= pcm_.size()) return;
    pcm_[next] = synthesizeClip(kClipNames[next], kRate);
    synthesized_.store(next + 1, std::memory_order_release);
}

void Audio::takeReadyClips() {
    const std::size_t ready = synthesized_.load(std::memory_order_acquire);
    for (; chunked_ < ready; ++chunked_) {
        auto& samples = pcm_[chunked_];
        if (samples.empty()) continue;
        Mix_Chunk* chunk = mix_->quickLoadRaw(reinterpret_cast<Uint8*>(samples.data()),
                                              static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
        if (chunk) chunks_[kClipNames[chunked_]] = chunk;
    }
}

void Audio::waitForClips() {
    if (worker_.joinable()) worker_.join();
    while (synthesized_.load() < pcm_.size()) synthesizeNextHere();
}

Audio::~Audio() {
    if (worker_.joinable()) {
        stopSynthesis_.store(true, std::memory_order_relaxed);
        worker_.join();
    }
    if (!open_) return;
    mix_->hookMusic(nullptr, nullptr); // returns once the device's thread is out of fillMusic
    mix_->haltChannel(-1);
    for (auto& [name, chunk] : chunks_) mix_->freeChunk(chunk);
    mix_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::fillMusic(void* data, std::uint8_t* stream, int bytes) {
    // The mixer hands over silence in its own format (mono, 16-bit) and adds
    // the channels on top of what is written here.
    auto& music = *static_cast<Music*>(data);
    if (const std::uint64_t restarts = music.restarts.load(std::memory_order_acquire); restarts != music.restartsSeen) {
        music.restartsSeen = restarts;
        music.stream.restart();
    }
    if (!music.playing.load(std::memory_order_acquire) || bytes <= 0) return;
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    if (!music.loop.load(std::memory_order_relaxed)) {
        // Played once: up to the loop's end, then silence.
        const std::size_t left = music.stream.loopLength() - music.stream.position();
        if (count >= left) {
            count = left;
            music.playing.store(false, std::memory_order_relaxed);
        }
    }
    music.stream.generate(out, count);
    const float gain = music.gain.load(std::memory_order_relaxed);
    if (gain < 1.0f)
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::lround(out[i] * gain));
}

void Audio::syncMusic(engine::AudioSource& source, float listener) {
    const bool playing = source.isPlaying() && !source.isPaused();
    if (playing && (musicSource_.get() != &source || musicPlayCount_ != source.playCount())) {
        // A new play starts the tune from its beginning; unpausing goes on.
        music_.restarts.fetch_add(1, std::memory_order_release);
        musicSource_ = &source;
        musicPlayCount_ = source.playCount();
    }
    music_.loop.store(source.loop, std::memory_order_relaxed);
    music_.gain.store(source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * listener, std::memory_order_relaxed);
    music_.playing.store(playing, std::memory_order_release);
}

int Audio::channelFor() {
    for (int c = 0; c < kChannels; ++c)
        if (!channelBusy_[static_cast<std::size_t>(c)]) {
            channelBusy_[static_cast<std::size_t>(c)] = true;
            return c;
        }
    return -1; // more sources than channels: this one stays silent
}

void Audio::release(Voice& voice) {
    if (voice.channel >= 0) {
        mix_->haltChannel(voice.channel);
        channelBusy_[static_cast<std::size_t>(voice.channel)] = false;
    }
    voice.channel = -1;
}

void Audio::sync(engine::Engine& engine) {
    if (!open_) return;
    if (chunked_ < pcm_.size()) {
        if (!worker_.joinable()) synthesizeNextHere();
        takeReadyClips();
    }
    for (auto& [key, voice] : voices_) voice.seen = false;
    const float listener = engine::AudioListener::volume();
    bool musicSeen = false;

    engine.forEachObject([&](engine::SceneObject& object) {
        for (engine::AudioSource* source : object.getComponents<engine::AudioSource>()) {
            if (source->clip && source->clip->name == kMusicClip) {
                syncMusic(*source, listener);
                musicSeen = true;
                continue;
            }
            auto [it, fresh] = voices_.try_emplace(source);
            Voice& v = it->second;
            if (!fresh && v.source.get() != source) {
                // The address was reused by a new source: start afresh.
                release(v);
                v = Voice{};
            }
            if (!v.source) v.source = source;
            v.seen = true;

            const Mix_Chunk* chunk = nullptr;
            if (source->clip)
                if (auto c = chunks_.find(source->clip->name); c != chunks_.end()) chunk = c->second;
            const bool paused = source->isPaused();
            const bool playing = source->isPlaying() && chunk;
            if (!playing && !paused) {
                if (v.channel >= 0 && v.chunk) {
                    mix_->haltChannel(v.channel);
                    v.chunk = nullptr;
                }
                v.playCount = source->playCount();
                continue;
            }
            if (v.channel < 0) v.channel = channelFor();
            if (v.channel < 0) continue;
            if (playing && (v.chunk != chunk || v.playCount != source->playCount())) {
                mix_->playChannelTimed(v.channel, const_cast<Mix_Chunk*>(chunk), source->loop ? -1 : 0, -1);
                v.chunk = chunk;
                v.playCount = source->playCount();
            }
            if (paused != v.paused) {
                if (paused) mix_->pause(v.channel);
                else mix_->resume(v.channel);
                v.paused = paused;
            }
            const float gain = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * listener;
            mix_->volume(v.channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        }
    });

    if (!musicSeen) {
        music_.playing.store(false, std::memory_order_release);
        musicSource_ = nullptr;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.seen || !it->second.source) {
            release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app
