// Measures the playback chain (source, fade window, player) on the headless
// sound output:
//   player_bench latency FILE [RUNS]  ms from play() to the first sound at the device
//   player_bench cpu FILE [SPEED]     CPU seconds per minute of audio while playing FILE
//                                     (SPEED 0: as fast as the device takes it; 1: real time)
//   player_bench decode FILE          the same for decoding alone, without fade window and player
//   player_bench peer CMD ARGS...     CPU seconds of another program, for comparison
// FILE is a host path.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/player/fade_window.h"
#include "audio/player/player_pcm.h"
#include "audio/source/open_audio_source.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "host/waveout/headless/headless_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds user and system time from getrusage for RUSAGE_SELF or RUSAGE_CHILDREN. Seconds and
// microseconds are summed apart, so a microsecond sum above 1e6 still comes out right: 1 s 600000
// µs user plus 0 s 500000 µs system gives 1 + 1.1 = 2.1 s.
double cpu_seconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<audio::AudioSource> open_file(const std::filesystem::path& path) {
    const auto absolute = std::filesystem::absolute(path);
    host::mount(u"\\Bench", absolute.parent_path());
    auto source =
        audio::open_audio_source(u"\\Bench\\" + host::utf8_to_utf16(absolute.filename().string()));
    if (!source) std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return source;
}

// Polls every 20 ms, so the wall time in cpu mode can run up to 20 ms past the real end.
void wait_finished(const audio::PlayerPcm& player) {
    while (!player.is_finished()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The tap stores the clock count only while first_sound is still 0, so each run keeps just the
// first block that reaches the device. It is cleared before play() to arm the next run.
int latency(const std::filesystem::path& path, int runs) {
    std::atomic<int64_t> first_sound{0};
    host::HeadlessAudio options;  // real time, as a listener hears it
    options.tap = [&](const host::WaveFormat&, std::span<const uint8_t>) {
        int64_t none = 0;
        first_sound.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    };
    host::set_headless_audio(options);
    auto source = open_file(path);
    if (!source) return 1;
    audio::FadeWindow fade;
    audio::PlayerPcm player;
    audio::connect(*source->output(), &fade);
    audio::connect(fade, &player);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // Rewinds the reader and then resets the source, so every run starts from the first frame
        // rather than where the last stop left it.
        source->reader()->seek(0);
        source->reset();
        first_sound = 0;
        const auto start = Clock::now();
        player.play();
        while (first_sound == 0) std::this_thread::yield();
        // Turns the stored steady_clock tick count back into a time_point on the same clock as
        // start.
        const Clock::time_point heard{Clock::duration(first_sound.load())};
        ms.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
        player.stop();
        wait_finished(player);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // let the device close
    }
    // After sorting, the median is ms[size / 2]: with 20 runs it is ms[10], the upper of the two
    // middle values.
    std::sort(ms.begin(), ms.end());
    std::printf(
        "latency play->first sound (headless, real time), %d runs: min %.2f ms, median %.2f ms, "
        "max %.2f ms\n",
        runs, ms.front(), ms[ms.size() / 2], ms.back());
    return 0;
}

// The tap counts every byte delivered and the format's avg_bytes_per_sec, and audio seconds is
// bytes divided by that rate. For example, 10,584,000 bytes at 176,400 B/s (44.1 kHz stereo
// 16-bit) is 60 s. The timing includes opening the file.
int cpu(const std::filesystem::path& path, double speed) {
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint32_t> bytes_per_second{0};
    host::HeadlessAudio options;
    options.speed = speed;
    options.tap = [&](const host::WaveFormat& f, std::span<const uint8_t> b) {
        bytes += b.size();
        bytes_per_second = f.avg_bytes_per_sec;
    };
    host::set_headless_audio(options);
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    const auto start = Clock::now();
    auto source = open_file(path);
    if (!source) return 1;
    audio::FadeWindow fade;
    audio::PlayerPcm player;
    audio::connect(*source->output(), &fade);
    audio::connect(fade, &player);
    player.play();
    wait_finished(player);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double used = cpu_seconds(RUSAGE_SELF) - cpu_before;
    // If the tap never ran, the rate stays 0 and both the audio time and the per-minute figure
    // print as 0 instead of dividing by zero.
    const double audio = bytes_per_second ? double(bytes) / bytes_per_second : 0;
    std::printf("%s: %.2f s of audio, %.3f s CPU, %.3f s wall: %.3f CPU s per minute of audio\n",
                path.filename().c_str(), audio, used, wall, audio > 0 ? used * 60 / audio : 0);
    return 0;
}

// Pulls blocks until an empty one ends the stream, counting frames and taking the rate from the
// last block. With no fade window, player or device, the CPU time is decoding alone.
int decode(const std::filesystem::path& path) {
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    auto source = open_file(path);
    if (!source) return 1;
    uint64_t frames_out = 0;
    int rate = 0;
    for (audio::Block b = source->output()->pull(16384); !b.empty();
         b = source->output()->pull(16384)) {
        frames_out += uint64_t(audio::frames(b));
        rate = b.sample_rate;
    }
    const double used = cpu_seconds(RUSAGE_SELF) - cpu_before;
    const double audio = rate ? double(frames_out) / rate : 0;
    std::printf("%s decoded alone: %.2f s of audio, %.3f s CPU: %.3f CPU s per minute of audio\n",
                path.filename().c_str(), audio, used, audio > 0 ? used * 60 / audio : 0);
    return 0;
}

int peer(char** argv) {
    const pid_t child = fork();
    // In the child, exec the peer command. If exec fails, 127 becomes the exit status shown.
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    // RUSAGE_CHILDREN counts only children that have been waited for, so it is read after waitpid.
    // A child killed by a signal shows exit -1.
    waitpid(child, &status, 0);
    std::printf("%s: %.3f s CPU (exit %d)\n", argv[0], cpu_seconds(RUSAGE_CHILDREN),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any mode opens audio, so every mode plays through the headless output. A missing
    // RUNS defaults to 20 and a missing SPEED to 0. Any other command line prints the usage and
    // returns 2.
    setenv("TUNELATHE_AUDIO", "headless", 1);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "latency" && argc > 2) return latency(argv[2], argc > 3 ? std::atoi(argv[3]) : 20);
    if (mode == "cpu" && argc > 2) return cpu(argv[2], argc > 3 ? std::atof(argv[3]) : 0);
    if (mode == "decode" && argc > 2) return decode(argv[2]);
    if (mode == "peer" && argc > 2) return peer(argv + 2);
    std::fprintf(
        stderr,
        "usage: player_bench latency FILE [RUNS] | cpu FILE [SPEED] | decode FILE | peer CMD...\n");
    return 2;
}
