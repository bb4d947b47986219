/*
 * Plays a WaveOut without a sound card on its own thread and hands every played byte to the
 * process-wide WAV recording and to the optional tap. Options come from set_headless_audio or,
 * until then, from the environment, and each start takes one copy for that device. The thread
 * waits for queued data, then renders either whole buffers at once (speed 0) or 10 ms chunks at a
 * fixed pace, and goes back to waiting when the queue is empty. stop sets stopping_ and joins;
 * wake sets woken_; both notify the one condition variable the thread waits on.
 */
#include "host/waveout/headless/headless_wave_backend.h"

#include <cstdlib>
#include <vector>

#include "host/core/environment.h"
#include "host/waveout/headless/wav_recording.h"
#include "host/waveout/wave_out.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// The process's options, and the recording that outlives single devices so
// that stop and play again continue one file.
struct Shared {
    // Also taken by record, which runs on every device's playing thread.
    std::mutex lock;
    // Whether set_headless_audio overrides the environment.
    bool set = false;
    HeadlessAudio options;
    WavRecording recording;
    std::filesystem::path recording_base;  // the path as asked for
    // 1 for the base file; each format change while the base stays the same moves to the next
    // part.
    int recording_part = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

HeadlessAudio from_environment() {
    HeadlessAudio options;
    const std::string speed = environment("TUNELATHE_AUDIO_SPEED");
    if (!speed.empty()) {
        char* end = nullptr;
        // Text that is not a number or is negative keeps 1; "2x" reads as 2, and "0" selects the
        // unpaced mode.
        const double value = std::strtod(speed.c_str(), &end);
        if (end != speed.c_str() && value >= 0) options.speed = value;
    }
    // An empty path means no recording: played skips record for it.
    options.record_path = environment("TUNELATHE_AUDIO_RECORD");
    return options;
}

// For example base "out/take.wav" and part 3 give "out/take-3.wav"; part 1 is the base itself.
std::filesystem::path part_path(const std::filesystem::path& base, int part) {
    if (part <= 1) return base;
    std::filesystem::path p = base;
    p.replace_filename(base.stem().string() + "-" + std::to_string(part) +
                       base.extension().string());
    return p;
}

void record(const std::filesystem::path& base, const WaveFormat& format,
            std::span<const uint8_t> bytes) {
    Shared& s = shared();
    std::lock_guard guard(s.lock);
    // A new base path or a closed recording (after set or reset, or a failed open) starts again at
    // the base file and truncates it.
    if (s.recording_base != base || !s.recording.is_open()) {
        s.recording_base = base;
        s.recording_part = 1;
        s.recording.open(base, format);
    } else if (!(s.recording.format() == format)) {
        s.recording.open(part_path(base, ++s.recording_part), format);
    }
    s.recording.append(bytes);
}

}  // namespace

void set_headless_audio(HeadlessAudio options) {
    Shared& s = shared();
    std::lock_guard guard(s.lock);
    s.options = std::move(options);
    s.set = true;
    // The next record call reopens from part 1, truncating the base file.
    s.recording.close();
}

void reset_headless_audio() {
    Shared& s = shared();
    std::lock_guard guard(s.lock);
    s.options = HeadlessAudio{};
    s.set = false;
    s.recording.close();
}

HeadlessAudio headless_audio() {
    Shared& s = shared();
    std::lock_guard guard(s.lock);
    // The environment is read anew on every call until options are set.
    return s.set ? s.options : from_environment();
}

bool HeadlessWaveBackend::start(WaveOut& device, std::string& reason) {
    // Later set_headless_audio calls do not reach a device that is already playing.
    options_ = headless_audio();
    stopping_ = false;
    try {
        thread_ = std::thread([this, &device] { run(device); });
    } catch (const std::system_error& e) {
        reason = e.what();
        return false;
    }
    return true;
}

void HeadlessWaveBackend::wake() {
    std::lock_guard guard(lock_);
    woken_ = true;
    changed_.notify_one();
}

void HeadlessWaveBackend::stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        changed_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
}

bool HeadlessWaveBackend::wait_for_data(WaveOut& device) {
    std::unique_lock guard(lock_);
    while (!stopping_) {
        // lock_ is released around the device call; a wake in that gap leaves woken_ set, so the
        // wait below returns at once and the queue is checked again.
        woken_ = false;
        guard.unlock();
        const bool queued = device.has_queued();
        guard.lock();
        if (queued) return true;
        changed_.wait(guard, [this] { return stopping_ || woken_; });
    }
    return false;
}

bool HeadlessWaveBackend::stop_requested() {
    std::lock_guard guard(lock_);
    return stopping_;
}

bool HeadlessWaveBackend::sleep_until(Clock::time_point when) {
    std::unique_lock guard(lock_);
    // True when the time passed, false as soon as stopping_ is seen.
    return !changed_.wait_until(guard, when, [this] { return stopping_; });
}

void HeadlessWaveBackend::played(std::span<const uint8_t> bytes) {
    if (!options_.record_path.empty()) record(options_.record_path, format_, bytes);
    if (options_.tap) options_.tap(format_, bytes);
}

void HeadlessWaveBackend::run(WaveOut& device) {
    const auto sink = [this](std::span<const uint8_t> bytes) { played(bytes); };
    std::vector<uint8_t> chunk;
    if (options_.speed <= 0) {
        // Unpaced: each buffer plays whole the moment it comes.
        while (wait_for_data(device))
            while (!stop_requested() && device.render_buffer(chunk, sink)) {
            }
        return;
    }
    // Paced: a period of 10 ms of audio at a time, taken at its start as a
    // sound card takes its next period.
    const size_t frames = std::max<size_t>(1, format_.samples_per_sec / 100);
    chunk.resize(frames * format_.block_align);
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(frames) / format_.samples_per_sec / options_.speed));
    while (wait_for_data(device)) {
        // next advances by whole periods from the moment data arrived, so time spent rendering
        // does not make the pace drift.
        Clock::time_point next = Clock::now();
        // Keeps the clock running while the queue holds data even if this render gave nothing;
        // only when both are empty does it wait for data again.
        while (device.render(chunk.data(), chunk.size(), sink) > 0 || device.has_queued()) {
            next += period;
            if (!sleep_until(next)) return;
        }
    }
}

}  // namespace host
