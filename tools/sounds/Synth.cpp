#include "tools/sounds/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sounds {

float Noise::Next() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * SampleRate));
}

// A sine whose frequency glides from one value to another over the sound (Hz), with an exponential
// decay (per second) and a short attack so it does not click.
Samples Glide(float seconds, float fromHz, float toHz, float decay, float attack = 0.004f) {
    Samples out(static_cast<std::size_t>(Frames(seconds)));
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / SampleRate;
        float progress = t / seconds;
        float hz = fromHz * std::pow(toHz / fromHz, progress);
        phase += Tau * hz / SampleRate;
        float envelope = std::exp(-decay * t) * std::min(1.0f, t / attack);
        out[i] = std::sin(phase) * envelope;
    }
    return out;
}

// Noise through a one-pole low-pass (cutoff in Hz), decaying.
Samples Burst(float seconds, float cutoffHz, float decay, std::uint32_t seed) {
    Samples out(static_cast<std::size_t>(Frames(seconds)));
    Noise noise(seed);
    float smoothing = 1.0f - std::exp(-Tau * cutoffHz / SampleRate);
    float filtered = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / SampleRate;
        filtered += smoothing * (noise.Next() - filtered);
        out[i] = filtered * std::exp(-decay * t);
    }
    return out;
}

// A bell-like note: a few partials (ratios to the fundamental) each decaying at its own rate.
Samples Bell(float seconds, float hz, std::initializer_list<std::pair<float, float>> partials, float decay) {
    Samples out(static_cast<std::size_t>(Frames(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / SampleRate;
        float value = 0.0f;
        int index = 0;
        for (const auto& [ratio, level] : partials) {
            value += level * std::sin(Tau * hz * ratio * t) * std::exp(-decay * (1.0f + 0.6f * index) * t);
            ++index;
        }
        out[i] = value * std::min(1.0f, t / 0.003f);
    }
    return out;
}

// A soft square (odd harmonics up to the fifth), for retro tones.
float SoftSquare(float phase) {
    return std::sin(phase) + std::sin(3.0f * phase) / 3.0f + std::sin(5.0f * phase) / 5.0f;
}

Samples Tone(float seconds, float hz, float decay) {
    Samples out(static_cast<std::size_t>(Frames(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / SampleRate;
        out[i] = 0.7f * SoftSquare(Tau * hz * t) * std::exp(-decay * t) * std::min(1.0f, t / 0.003f);
    }
    return out;
}

// Adds b into a, starting at offset seconds, scaled.
void Mix(Samples& a, const Samples& b, float offset = 0.0f, float level = 1.0f) {
    std::size_t start = static_cast<std::size_t>(Frames(offset));
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) a[start + i] += b[i] * level;
}

// Scales to a peak and fades the last few milliseconds to silence.
Samples Finish(Samples samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    const std::size_t fade = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(Frames(0.006f)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= scale;
        std::size_t fromEnd = samples.size() - 1 - i;
        if (fromEnd < fade) samples[i] *= static_cast<float>(fromEnd) / static_cast<float>(fade);
    }
    return samples;
}

float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace

std::vector<Sound> Effects() {
    std::vector<Sound> sounds;
    {  // an axe in wood: a dull knock over a short crack of filtered noise
        Samples s = Glide(0.18f, 190.0f, 90.0f, 28.0f);
        Mix(s, Burst(0.12f, 2500.0f, 45.0f, 11), 0.0f, 0.8f);
        sounds.push_back({"Chop", Finish(s, 0.8f)});
    }
    {  // a pick on stone: inharmonic ringing over a click
        Samples s = Bell(0.35f, 1150.0f, {{1.0f, 1.0f}, {2.41f, 0.6f}, {3.57f, 0.4f}}, 14.0f);
        Mix(s, Burst(0.03f, 6000.0f, 120.0f, 23), 0.0f, 0.9f);
        sounds.push_back({"Mine", Finish(s, 0.75f)});
    }
    sounds.push_back({"PickUp", Finish(Glide(0.12f, 600.0f, 1400.0f, 12.0f), 0.7f)});
    {  // two items becoming one: a rising pair of chimes
        Samples s = Bell(0.3f, NoteHz(76), {{1.0f, 1.0f}, {2.0f, 0.3f}}, 9.0f);
        Mix(s, Bell(0.35f, NoteHz(83), {{1.0f, 1.0f}, {2.0f, 0.3f}}, 8.0f), 0.08f);
        Mix(s, Bell(0.3f, NoteHz(88), {{1.0f, 0.8f}, {3.0f, 0.2f}}, 10.0f), 0.16f, 0.7f);
        sounds.push_back({"Merge", Finish(s, 0.7f)});
    }
    sounds.push_back({"Pop", Finish(Glide(0.08f, 900.0f, 220.0f, 30.0f, 0.002f), 0.8f)});
    {  // a blow landing: a thump and a slap
        Samples s = Glide(0.15f, 130.0f, 60.0f, 24.0f);
        Mix(s, Burst(0.08f, 4000.0f, 60.0f, 37), 0.0f, 0.9f);
        sounds.push_back({"Hit", Finish(s, 0.85f)});
    }
    {  // the player hurt: a falling, wavering tone
        Samples s(static_cast<std::size_t>(Frames(0.25f)));
        float phase = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / SampleRate;
            float hz = 480.0f * std::pow(0.5f, t / 0.25f) * (1.0f + 0.04f * std::sin(Tau * 28.0f * t));
            phase += Tau * hz / SampleRate;
            s[i] = 0.6f * SoftSquare(phase) * std::exp(-5.0f * t) * std::min(1.0f, t / 0.004f);
        }
        sounds.push_back({"Hurt", Finish(s, 0.7f)});
    }
    {  // a coin: a short high note, then a longer higher one
        Samples s = Tone(0.07f, NoteHz(83), 8.0f);
        Mix(s, Tone(0.25f, NoteHz(88), 10.0f), 0.07f);
        sounds.push_back({"Coin", Finish(s, 0.55f)});
    }
    sounds.push_back({"Button", Finish(Bell(0.05f, 1900.0f, {{1.0f, 1.0f}, {1.5f, 0.3f}}, 70.0f), 0.6f)});
    {  // a quest done: a major arpeggio ending on a held octave
        Samples s;
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            float length = i == 3 ? 0.6f : 0.3f;
            Mix(s,
                Bell(length, NoteHz(notes[i]), {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.15f}},
                     i == 3 ? 4.0f : 7.0f),
                0.11f * static_cast<float>(i));
        }
        sounds.push_back({"QuestComplete", Finish(s, 0.7f)});
    }
    return sounds;
}

Sound MusicLoop() {
    // Four bars of 4/4 at 100 beats a minute (9.6 s): a plucked melody over a soft bass, in C major.
    constexpr float Beat = 0.6f;  // seconds
    constexpr int Bars = 4;
    const float total = Beat * 4.0f * Bars;
    Samples s(static_cast<std::size_t>(Frames(total)), 0.0f);
    const int bass[Bars] = {48, 45, 41, 43};  // C, A, F, G
    const int chords[Bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Melody: a MIDI note per eighth (0 rests), two bars repeated with a different ending.
    const int melody[Bars * 8] = {72, 0, 76, 79, 76, 0, 74, 72, 72, 0, 69, 72, 76, 0, 74, 0,
                                  69, 0, 72, 77, 76, 0, 74, 72, 71, 0, 74, 79, 77, 0, 74, 71};
    auto pluck = [](float seconds, float hz, float decay) {
        Samples out(static_cast<std::size_t>(Frames(seconds)));
        for (std::size_t i = 0; i < out.size(); ++i) {
            float t = static_cast<float>(i) / SampleRate;
            float value = std::sin(Tau * hz * t) + 0.3f * std::sin(Tau * 2.0f * hz * t) * std::exp(-8.0f * t);
            out[i] = value * std::exp(-decay * t) * std::min(1.0f, t / 0.005f);
        }
        return out;
    };
    for (int bar = 0; bar < Bars; ++bar) {
        const float start = bar * 4.0f * Beat;
        for (int beat = 0; beat < 4; ++beat)
            Mix(s, pluck(Beat * 0.95f, NoteHz(bass[bar]), 3.0f), start + beat * Beat, 0.5f);
        for (int beat = 1; beat < 4; beat += 2)
            for (int note : chords[bar])
                Mix(s, pluck(Beat * 0.9f, NoteHz(note), 5.0f), start + beat * Beat, 0.12f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            int note = melody[bar * 8 + eighth];
            if (note) Mix(s, pluck(Beat * 0.9f, NoteHz(note), 4.0f), start + eighth * Beat * 0.5f, 0.35f);
        }
    }
    // Notes ringing past the end come round at the start, so the loop has no seam.
    const std::size_t length = static_cast<std::size_t>(Frames(total));
    for (std::size_t i = length; i < s.size(); ++i) s[i - length] += s[i];
    s.resize(length);
    float loudest = 0.0f;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    for (float& v : s) v *= 0.6f / loudest;
    return {"MusicLoop", std::move(s)};
}

namespace {
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void PutText(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}
std::int16_t ToPcm(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const Samples& samples) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    PutText(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataBytes);
    for (float sample : samples) Put16(out, static_cast<std::uint16_t>(ToPcm(sample)));
    return out;
}

std::vector<std::uint8_t> EncodeOgg(const Samples& samples) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.1 of -0.1..1: about 40 kbit/s for 22 kHz mono, fine for a quiet background loop.
    if (vorbis_encode_init_vbr(&info, 1, SampleRate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4D49534C);  // a fixed serial: the file's bytes depend on nothing else
    ogg_page page;
    ogg_packet packet;
    auto append = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    constexpr std::size_t Chunk = 1024;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        std::size_t count = std::min(Chunk, samples.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::memcpy(buffer[0], samples.data() + at, count * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        if (count == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace sounds
