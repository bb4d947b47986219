/*
 * Implements the shared test helpers: mapping host files to device paths, running shell tools,
 * making fixture WAVs with sox, and decoding with ffmpeg through a temporary raw file. It also
 * drains an output port into memory and compares two sample vectors over their common length.
 * Commands run through the shell with their output sent to /dev/null, so a POSIX shell and the
 * tools must be present.
 */
#include "codec_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace fs = std::filesystem;

namespace codec_support {

std::u16string device_path(const fs::path& host_file) {
    const fs::path absolute = fs::absolute(host_file);
    // An empty result means no existing mapping covers the path; the file's folder is then
    // mounted.
    std::u16string mapped = host::to_device_path(absolute);
    if (!mapped.empty()) return mapped;
    // Static, so each folder is mounted once per run; names follow the map's size, \codec0 for the
    // first folder, \codec1 for the next.
    static std::map<fs::path, std::u16string> mounts;
    const fs::path folder = absolute.parent_path();
    auto it = mounts.find(folder);
    if (it == mounts.end()) {
        const std::u16string name = u"\\codec" + host::w(std::to_string(mounts.size()));
        host::mount(name, folder);
        it = mounts.emplace(folder, name).first;
    }
    return it->second + u"\\" + host::w(absolute.filename().string());
}

bool run(const std::string& command) {
    // Only exit status 0 counts as success; the output is discarded, so a failure carries no
    // message.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool make_wav(const fs::path& out, int rate, int channels, double seconds) {
    std::ostringstream cmd;
    cmd << "sox -n -r " << rate << " -b 16 -c " << channels << " '" << out.string() << "' synth "
        << seconds << " sine 440 sine 1250 remix";
    // remix " 1,2" mixes both sines into the one channel; " 1 2" puts one sine on each channel.
    cmd << (channels == 1 ? " 1,2" : " 1 2") << " vol 0.45";
    return run(cmd.str());
}

std::vector<int16_t> ffmpeg_decode(const fs::path& file, const std::string& input_options) {
    const fs::path raw = file.string() + ".ffmpeg.raw";
    const std::string cmd = "ffmpeg -nostdin -v error -y " + input_options + " -i '" +
                            file.string() + "' -f s16le -acodec pcm_s16le '" + raw.string() + "'";
    if (!run(cmd)) return {};
    const std::string bytes = read_bytes(raw);
    // The raw file is removed once read; a failed command returns an empty vector.
    fs::remove(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

Pulled pull_all(audio::OutputPort& port, int32_t frames_per_pull, int64_t max_blocks) {
    Pulled result;
    for (int64_t i = 0; i < max_blocks; ++i) {
        const audio::Block block = port.pull(frames_per_pull);
        // An empty block ends the stream; max_blocks bounds a chain that never ends.
        if (block.empty()) break;
        ++result.blocks;
        result.channels = block.channels;
        result.sample_rate = block.sample_rate;
        result.max_block_frames = std::max(result.max_block_frames, audio::frames(block));
        // Block data is taken as 16-bit samples of two bytes each.
        const size_t n = block.length() / 2;
        const size_t at = result.samples.size();
        result.samples.resize(at + n);
        if (n) std::memcpy(result.samples.data() + at, block.data.data(), n * 2);
    }
    return result;
}

double snr_db(const std::vector<int16_t>& reference, const std::vector<int16_t>& test) {
    const size_t n = std::min(reference.size(), test.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = reference[i], d = r - test[i];
        signal += r * r;
        noise += d * d;
    }
    // Identical inputs, two empty ones included, give 200 instead of dividing by zero.
    if (noise == 0) return 200;
    return 10 * std::log10(signal / noise);
}

int max_difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    return worst;
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace codec_support
