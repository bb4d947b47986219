// tunelathe-sample-tune: writes a sample tune as a 16-bit PCM WAV file, so the
// demo and the benchmarks need no other program.
//
//   tunelathe-sample-tune FILE [SECONDS [RATE [CHANNELS]]]
//
// The tune: a melody with overtones over a bass line and a little noise, at
// about half of full scale, repeating every 8 seconds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Writes the low 16 bits little-endian, low byte first, as WAV fields are stored.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Equal temperament: +12 semitones doubles the pitch, so 12 gives 880 Hz and -12 gives 220 Hz.
double note_hz(int semitones_from_a4) {
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 for usage and argument errors, 1 for a failed write.
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "Usage: tunelathe-sample-tune FILE [SECONDS [RATE [CHANNELS]]]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
    const int rate = argc > 3 ? std::atoi(argv[3]) : 44100;
    const int channels = argc > 4 ? std::atoi(argv[4]) : 2;
    // A non-numeric argument reads as 0 through atof or atoi and is refused here; the negated
    // comparison also refuses a NaN length.
    if (!(seconds > 0 && seconds < 36000) || rate < 1000 || rate > 192000 || channels < 1 ||
        channels > 2) {
        std::fprintf(stderr, "tunelathe-sample-tune: bad length, rate or channel count\n");
        return 2;
    }
    // Eight beats of a quarter second per bar; melody and bass in semitones from A4.
    const int melody[] = {3, 7, 10, 15, 14, 10, 7, 5, 3, 7, 10, 12, 10, 7, 3, -2,
                          0, 3, 7,  12, 10, 7,  3, 2, 0, 3, 5,  7,  5,  3, 0, -2};
    const int bass[] = {-21, -21, -16, -16, -18, -18, -14, -14};
    // The default 20 s at 44100 Hz gives 882000 frames, and beat is 11025 frames.
    const int64_t frames = std::llround(seconds * rate);
    const int beat = rate / 4;

    std::vector<uint8_t> data;
    data.reserve(size_t(frames) * channels * 2);
    uint32_t noise = 12345;
    double phase_melody = 0, phase_bass = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const int64_t step = i / beat;
        const double in_beat = double(i % beat) / beat;
        // 32 quarter-second melody beats make 8 s; each bass note holds four beats, so the bass
        // also repeats every 8 s.
        const double melody_hz = note_hz(melody[step % 32]);
        const double bass_hz = note_hz(bass[(step / 4) % 8]);
        // Phases accumulate instead of being computed from i, so a change of note keeps the wave
        // continuous.
        phase_melody += 2 * M_PI * melody_hz / rate;
        phase_bass += 2 * M_PI * bass_hz / rate;
        // A rise over the first 1/200 of a beat (about 55 frames at 44100 Hz), then decay to e^-3
        // at the beat's end.
        const double envelope = std::exp(-3.0 * in_beat) * std::min(1.0, in_beat * 200);
        const double voice = envelope * (std::sin(phase_melody) + 0.4 * std::sin(2 * phase_melody) +
                                         0.2 * std::sin(3 * phase_melody));
        // A fixed seed makes every run write the same samples; the top 24 bits become hiss within
        // ±0.02.
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.04;
        const double left = 0.28 * voice + 0.18 * std::sin(phase_bass) + hiss;
        const double right = 0.22 * voice + 0.2 * std::sin(phase_bass) + hiss;
        for (int c = 0; c < channels; ++c) {
            const double v = channels == 1 ? (left + right) / 2 : (c == 0 ? left : right);
            // Cast through int16 so put16 receives the two's-complement bits.
            put16(data, uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
        }
    }

    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes: "WAVE", the 24-byte fmt chunk and the 8-byte
    // data header make 36.
    put32(file, uint32_t(36 + data.size()));
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) file.push_back(uint8_t(c));
    put32(file, 16);
    // Format 1 is integer PCM; byte rate and block align count 2 bytes a sample per channel.
    put16(file, 1);
    put16(file, channels);
    put32(file, rate);
    put32(file, rate * channels * 2);
    put16(file, channels * 2);
    put16(file, 16);
    for (char c : {'d', 'a', 't', 'a'}) file.push_back(uint8_t(c));
    put32(file, uint32_t(data.size()));
    file.insert(file.end(), data.begin(), data.end());

    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out)) {
        std::fprintf(stderr, "tunelathe-sample-tune: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
