#include "app/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace app {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A tone of one pitch: a sine with a little of its octave, under an attack,
// an exponential decay and a short fade at its end.
struct SteadyTone {
    float length, freq, gain, decay, attack, octave;
};

// Adds samples [i0, i1) of `tone` (counted from its start) to out[0 .. i1 - i0).
// The sine is a turning phasor and the decay a factor per sample, so there is
// no sine and no exponential per sample; both are set right at the first
// sample and every 1,024 samples of the tone, so that rounding cannot build
// up and any piece of a tone comes out as the whole tone has it.
void addSteadyTone(float* out, std::size_t i0, std::size_t i1, const SteadyTone& tone, int rate) {
    const float r = static_cast<float>(rate);
    const float step = kTwoPi * tone.freq / r;
    const float turnC = std::cos(step), turnS = std::sin(step);
    const float fall = std::exp(-tone.decay / r);
    float c = 1, s = 0, decayed = 1;
    for (std::size_t i = i0; i < i1; ++i) {
        if (i == i0 || (i & 1023) == 0) {
            const float p = kTwoPi * tone.freq * static_cast<float>(i + 1) / r;
            c = std::cos(p);
            s = std::sin(p);
            decayed = std::exp(-tone.decay * static_cast<float>(i) / r);
        }
        const float t = static_cast<float>(i) / r;
        const float env = std::min(1.0f, t / tone.attack) * decayed *
                          std::min(1.0f, (tone.length - t) / 0.01f); // no click at the end
        // sin 2x = 2 sin x cos x: the octave comes from the same phasor.
        *out++ += tone.gain * env * (s + tone.octave * 2 * s * c);
        decayed *= fall;
        const float nc = c * turnC - s * turnS;
        s = s * turnC + c * turnS;
        c = nc;
    }
}

// Soft limit of the mix to 16 bits.
std::int16_t limited(float v) { return static_cast<std::int16_t>(std::lround(std::tanh(v) * 30000.0f)); }

// A mono buffer of float samples mixed into, then written out as 16-bit.
struct Track {
    int rate;
    std::vector<float> samples;
    Track(int sampleRate, float seconds)
        : rate(sampleRate),
          samples(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(sampleRate))), 0.0f) {}

    // A tone from `start` for `length` seconds: the wave shape is a sine with
    // a little of its octave, under an attack and exponential decay.
    void tone(float start, float length, float freq, float gain, float decay = 6.0f, float attack = 0.005f,
              float octave = 0.25f, float slideTo = 0) {
        const int first = static_cast<int>(start * static_cast<float>(rate));
        const int count = static_cast<int>(length * static_cast<float>(rate));
        if (count <= 0) return;
        if (!(slideTo > 0)) {
            // In pieces that end where the buffer wraps round.
            const SteadyTone steady{length, freq, gain, decay, attack, octave};
            std::size_t done = 0, at = static_cast<std::size_t>(first) % samples.size();
            while (done < static_cast<std::size_t>(count)) {
                const std::size_t n = std::min(static_cast<std::size_t>(count) - done, samples.size() - at);
                addSteadyTone(samples.data() + at, done, done + n, steady, rate);
                done += n;
                at = (at + n) % samples.size();
            }
            return;
        }
        float phase = 0;
        const float fall = std::exp(-decay / static_cast<float>(rate));
        float decayed = 1;
        std::size_t at = static_cast<std::size_t>(first) % samples.size();
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float f = freq + (slideTo - freq) * (t / length);
            phase += kTwoPi * f / static_cast<float>(rate);
            const float c = std::cos(phase), s = std::sin(phase);
            const float env = std::min(1.0f, t / attack) * decayed *
                              std::min(1.0f, (length - t) / 0.01f); // no click at the end
            samples[at] += gain * env * (s + octave * 2 * s * c);
            decayed *= fall;
            if (++at == samples.size()) at = 0;
        }
    }

    void noise(float start, float length, float gain, float decay, unsigned seed) {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<float> d(-1, 1);
        const int first = static_cast<int>(start * static_cast<float>(rate));
        const int count = static_cast<int>(length * static_cast<float>(rate));
        float last = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(first + i) % samples.size();
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            last = 0.6f * last + 0.4f * d(gen); // softened white noise
            samples[at] += gain * std::exp(-decay * t) * last * std::min(1.0f, (length - t) / 0.005f);
        }
    }

    std::vector<std::int16_t> mono() const {
        std::vector<std::int16_t> out;
        out.reserve(samples.size());
        for (float s : samples) out.push_back(limited(s));
        return out;
    }
};

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

constexpr float kMusicSeconds = 16.0f;

// A note of the background tune: start and length in seconds, then the
// tone's pitch, gain, decay, attack and octave.
struct TuneNote {
    float start, length, freq, gain, decay, attack, octave;
};

// Eight bars of two seconds over I - vi - IV - V in C, twice: a soft pad, a
// plucked bass and a slow melody. Notes that run past the end wrap to the
// start, so the loop has no seam.
std::vector<TuneNote> backgroundTune() {
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}}; // C, Am, F, G
    const int bass[4] = {-33, -36, -28, -26};
    const int melody[16] = {3, 7, 10, 7, 3, 0, 3, 7, 0, 5, 8, 5, 2, 5, 7, 10};
    std::vector<TuneNote> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar) * 2.0f;
        const int c = bar % 4;
        for (int n : chords[c]) notes.push_back({at, 2.2f, note(n), 0.045f, 0.9f, 0.25f, 0.1f});
        notes.push_back({at, 0.9f, note(bass[c]), 0.12f, 3.0f, 0.01f, 0.5f});
        notes.push_back({at + 1.0f, 0.9f, note(bass[c]), 0.08f, 3.0f, 0.01f, 0.5f});
        for (int k = 0; k < 2; ++k)
            notes.push_back(
                {at + static_cast<float>(k), 1.0f, note(melody[(bar * 2 + k) % 16]), 0.05f, 2.5f, 0.02f, 0.15f});
    }
    return notes;
}

} // namespace

std::vector<std::int16_t> synthesizeClip(const std::string& name, int rate) {
    if (rate <= 0) return {};
    if (name == "tap") {
        Track t(rate, 0.08f);
        t.tone(0, 0.08f, 1300, 0.5f, 60.0f, 0.001f, 0.1f);
        t.noise(0, 0.02f, 0.2f, 200.0f, 1);
        return t.mono();
    }
    if (name == "chips") {
        Track t(rate, 0.6f);
        const float at[] = {0.0f, 0.07f, 0.13f, 0.22f, 0.3f, 0.41f};
        for (int i = 0; i < 6; ++i) {
            t.tone(at[i], 0.08f, 2400.0f + 300.0f * static_cast<float>(i % 3), 0.22f, 45.0f, 0.001f, 0.3f);
            t.noise(at[i], 0.05f, 0.25f, 90.0f, 10u + static_cast<unsigned>(i));
        }
        return t.mono();
    }
    if (name == "timer") {
        // One second that loops: a tick and a softer tock.
        Track t(rate, 1.0f);
        t.tone(0, 0.05f, 1900, 0.35f, 80.0f, 0.001f, 0.2f);
        t.tone(0.5f, 0.05f, 1500, 0.22f, 80.0f, 0.001f, 0.2f);
        return t.mono();
    }
    if (name == "pack") {
        Track t(rate, 0.5f);
        t.tone(0, 0.45f, note(-5), 0.35f, 5.0f, 0.005f, 0.3f, note(-17));
        return t.mono();
    }
    if (name == "call") {
        Track t(rate, 0.5f);
        t.tone(0, 0.2f, note(3), 0.3f, 8.0f);
        t.tone(0.16f, 0.3f, note(10), 0.3f, 6.0f);
        return t.mono();
    }
    if (name == "your_turn") {
        Track t(rate, 0.8f);
        const int n[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) t.tone(0.09f * static_cast<float>(i), 0.5f, note(n[i]), 0.22f, 5.0f);
        return t.mono();
    }
    if (name == "you_win") {
        Track t(rate, 1.8f);
        const int n[] = {3, 7, 10, 15, 10, 15};
        const float at[] = {0, 0.14f, 0.28f, 0.42f, 0.7f, 0.84f};
        for (int i = 0; i < 6; ++i) t.tone(at[i], i == 5 ? 0.9f : 0.4f, note(n[i]), 0.22f, i == 5 ? 2.5f : 5.0f);
        for (int c : {3, 7, 10}) t.tone(0.84f, 0.95f, note(c - 12), 0.1f, 2.5f);
        return t.mono();
    }
    if (name == "other_win") {
        Track t(rate, 1.8f);
        const int n[] = {10, 6, 3, -2};
        for (int i = 0; i < 4; ++i)
            t.tone(0.3f * static_cast<float>(i), i == 3 ? 0.85f : 0.45f, note(n[i]), 0.22f, 3.0f);
        return t.mono();
    }
    if (name == "pro_limit") {
        Track t(rate, 0.8f);
        for (int i = 0; i < 2; ++i) t.tone(0.3f * static_cast<float>(i), 0.22f, 220, 0.3f, 4.0f, 0.005f, 0.8f);
        return t.mono();
    }
    if (name == "card_landed") {
        // A soft knock: a short low thump under a brush of noise.
        Track t(rate, 0.25f);
        t.tone(0, 0.18f, 150, 0.45f, 22.0f, 0.002f, 0.4f, 95);
        t.noise(0, 0.06f, 0.25f, 70.0f, 31);
        return t.mono();
    }
    if (name == "line_score") {
        // Two bright rising notes over a short shimmer.
        Track t(rate, 0.7f);
        t.tone(0, 0.35f, note(10), 0.24f, 7.0f, 0.003f, 0.35f);
        t.tone(0.11f, 0.55f, note(17), 0.24f, 5.0f, 0.003f, 0.35f);
        t.tone(0.11f, 0.5f, note(29), 0.06f, 8.0f, 0.003f, 0.1f);
        return t.mono();
    }
    if (name == kMusicClip) {
        Track t(rate, kMusicSeconds);
        for (const TuneNote& n : backgroundTune())
            t.tone(n.start, n.length, n.freq, n.gain, n.decay, n.attack, n.octave);
        return t.mono();
    }
    return {};
}

MusicStream::MusicStream(int sampleRate) : rate_(std::max(1, sampleRate)) {
    const float r = static_cast<float>(rate_);
    length_ = static_cast<std::size_t>(std::max(1.0f, kMusicSeconds * r));
    for (const TuneNote& n : backgroundTune()) {
        const int count = static_cast<int>(n.length * r);
        if (count <= 0) continue;
        notes_.push_back({static_cast<std::size_t>(static_cast<int>(n.start * r)) % length_,
                          std::min(static_cast<std::size_t>(count), length_), n.length, n.freq, n.gain, n.decay,
                          n.attack, n.octave});
    }
}

void MusicStream::mixNote(const Note& n, std::size_t from, std::size_t to, std::size_t into) {
    // Samples [from, to) of the note go to block_[into ...].
    addSteadyTone(block_.data() + into, from, to, SteadyTone{n.length, n.freq, n.gain, n.decay, n.attack, n.octave},
                  rate_);
}

void MusicStream::generate(std::int16_t* out, std::size_t count) {
    constexpr std::size_t kBlock = 4096;
    while (count > 0) {
        const std::size_t begin = position_;
        const std::size_t n = std::min({count, length_ - begin, kBlock});
        const std::size_t end = begin + n;
        block_.assign(n, 0.0f);
        // In the tune's order, as the whole loop sums them: the same sum.
        for (const Note& note : notes_) {
            // Where the note lies in the loop, and the part of it that ran
            // past the end and sounds from the start again.
            const std::size_t noteEnd = note.first + note.count;
            if (const std::size_t a = std::max(begin, note.first), b = std::min(end, noteEnd); a < b)
                mixNote(note, a - note.first, b - note.first, a - begin);
            if (noteEnd > length_) {
                const std::size_t wrappedEnd = noteEnd - length_;
                if (const std::size_t b = std::min(end, wrappedEnd); begin < b)
                    mixNote(note, begin + length_ - note.first, b + length_ - note.first, 0);
            }
        }
        for (std::size_t i = 0; i < n; ++i) out[i] = limited(block_[i]);
        out += n;
        count -= n;
        position_ = end == length_ ? 0 : end;
    }
}

} // namespace app
