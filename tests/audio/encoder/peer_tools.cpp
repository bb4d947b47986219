/*
 * Implements the peers helpers. These run shell commands through popen, quote paths for the shell,
 * look up tools, and write WAV and sine fixtures. inspect_mp3 combines three sources into one
 * Mp3Facts: ffprobe's stream fields, an mpg123 decode, and its own walk over the MP3 frame
 * headers. run and quote underlie the tool calls, and have lets tests skip when a tool is absent.
 */
#include "audio/encoder/peer_tools.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace peers {

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return out;
    }
    // The whole output is read in 64 KiB chunks until end of file before pclose waits for the
    // child.
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    int raw = pclose(pipe);
    // Only a normal exit yields its status; a child ended by a signal gives -1.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string quote(const std::filesystem::path& path) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so each ' becomes '\'' (close,
    // escaped quote, reopen). For example, it's becomes 'it'\''s'.
    for (char c : path.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool have(const std::string& tool) {
    int status = 0;
    // command -v exits with 0 only when it finds the tool; all output is discarded.
    run("command -v " + tool + " >/dev/null 2>&1", &status);
    return status == 0;
}

namespace {
// Writes little-endian, as the RIFF header requires.
void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

void write_wav(const std::filesystem::path& path, int channels, int rate, int bits,
               const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t v : samples) {
        // An 8-bit sample keeps only its low byte, so callers pass 0..255.
        if (bits == 8)
            data += char(uint8_t(v));
        else
            put16(data, uint16_t(v));
    }
    // Block align is bytes per frame, for example 2 channels x 16 bits = 4, giving a byte rate of
    // 44100 x 4 = 176400.
    const int align = channels * bits / 8;
    std::string file = "RIFF";
    // The RIFF size excludes its first 8 bytes: "WAVE" (4), the fmt chunk (24) and the data header
    // (8) make 36, plus the data.
    put32(file, uint32_t(36 + data.size()));
    file += "WAVEfmt ";
    // 16 is the fmt chunk's size, and the 1 that follows marks plain PCM.
    put32(file, 16);
    put16(file, 1);
    put16(file, channels);
    put32(file, rate);
    put32(file, rate * align);
    put16(file, align);
    put16(file, bits);
    file += "data";
    put32(file, uint32_t(data.size()));
    file += data;
    std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
}

std::vector<int16_t> sine(int channels, int rate, int bits, double seconds, double hz,
                          double amplitude) {
    // n counts frames; each value is pushed once per channel.
    const int64_t n = std::llround(seconds * rate);
    std::vector<int16_t> out;
    out.reserve(size_t(n * channels));
    for (int64_t i = 0; i < n; ++i) {
        double v = amplitude * std::sin(2 * M_PI * hz * double(i) / rate);
        int16_t s =
            bits == 8 ? int16_t(std::lround(128 + v * 127)) : int16_t(std::lround(v * 32767));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Frame length and bitrate of an MPEG audio layer III header at p, or 0.
int frame_length(const uint8_t* p, int* kbps) {
    // This requires the 11 sync bits and layer bits 01, which mean layer III.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0 || (p[1] & 0x06) != 0x02) return 0;
    static const int rates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int rates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int hz[] = {44100, 48000, 32000};
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int bri = p[2] >> 4, sri = (p[2] >> 2) & 3, pad = (p[2] >> 1) & 1;
    // Rejects the reserved version 1, free-format bitrate 0, bad index 15 and the reserved rate
    // index 3.
    if (version == 1 || bri == 0 || bri == 15 || sri == 3) return 0;
    const bool mpeg1 = version == 3;
    *kbps = mpeg1 ? rates1[bri] : rates2[bri];
    // The base rate is halved for MPEG-2 and quartered for MPEG-2.5, so index 0 gives 44100, 22050
    // or 11025.
    const int rate = hz[sri] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    // For example, MPEG-1 at 128 kbit/s and 44100 Hz without padding gives 144000 x 128 / 44100 =
    // 417 bytes. MPEG-2 uses 72000.
    return (mpeg1 ? 144000 : 72000) * *kbps / rate + pad;
}

}  // namespace

std::vector<int16_t> decode_mp3(const std::filesystem::path& path) {
    std::string raw = run("mpg123 -q -s " + quote(path) + " 2>/dev/null");
    // mpg123 -s writes raw 16-bit samples to stdout; they are copied as host-order int16, and an
    // odd trailing byte is dropped.
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

Mp3Facts inspect_mp3(const std::filesystem::path& path) {
    Mp3Facts f;
    std::istringstream probe(
        run("ffprobe -v error -select_streams a:0 -show_entries "
            "stream=codec_name,sample_rate,channels -of default=nw=1 " +
            quote(path)));
    for (std::string line; std::getline(probe, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name") f.codec = value;
        if (key == "sample_rate") f.sample_rate = std::atoi(value.c_str());
        if (key == "channels") f.channels = std::atoi(value.c_str());
    }
    const std::vector<int16_t> pcm = decode_mp3(path);
    // Sample count and duration need both ffprobe fields; otherwise they stay 0, with no division
    // by zero.
    if (f.channels > 0 && f.sample_rate > 0) {
        f.samples = int64_t(pcm.size()) / f.channels;
        f.duration = double(f.samples) / f.sample_rate;
    }
    // Dividing by 32768 maps -32768 to exactly 1.0.
    for (int16_t s : pcm) f.peak = std::max(f.peak, std::abs(double(s)) / 32768.0);

    const std::string bytes = read_all(path);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    f.id3v2 = bytes.compare(0, 3, "ID3") == 0;
    // An ID3v1 tag is a fixed 128-byte trailer that starts with "TAG".
    f.id3v1 = bytes.size() >= 128 && bytes.compare(bytes.size() - 128, 3, "TAG") == 0;
    std::set<int> rates;
    size_t at = 0;
    // The walk starts at byte 0 and stops at the first bytes that are not a frame header. A
    // leading ID3v2 tag therefore yields zero frames.
    while (at + 4 <= bytes.size()) {
        int kbps = 0;
        int length = frame_length(p + at, &kbps);
        if (length <= 0) break;
        if (f.frames == 0) {
            // Only the first frame is searched for a Xing or Info marker.
            std::string first = bytes.substr(at, size_t(length));
            f.info_tag =
                first.find("Xing") != std::string::npos || first.find("Info") != std::string::npos;
        }
        rates.insert(kbps);
        ++f.frames;
        at += size_t(length);
    }
    // True only if the frames end exactly at the file's end. Trailing tag bytes, or a last frame
    // running past the end, make it false.
    f.bare_frames = f.frames > 0 && at == bytes.size();
    f.bitrates.assign(rates.begin(), rates.end());
    return f;
}

}  // namespace peers
