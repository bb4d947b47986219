#pragma once
// The sound output without a sound card: a thread takes the queued PCM at the
// configured pace (headless_audio.h) and, when asked, records it to a WAV file.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/waveout/headless/headless_audio.h"
#include "host/waveout/wave_backend.h"

namespace host {

class HeadlessWaveBackend : public WaveBackend {
public:
    explicit HeadlessWaveBackend(const WaveFormat& format) : format_(format) {}
    ~HeadlessWaveBackend() override { stop(); }

    const char* name() const override { return "headless"; }
    bool start(WaveOut& device, std::string& reason) override;
    void wake() override;
    void stop() override;

private:
    void run(WaveOut& device);
    // Waits until a buffer is written or a stop is requested; false on stop.
    bool wait_for_data(WaveOut& device);
    // Sleeps until `when` unless a stop is requested; false on stop.
    bool sleep_until(std::chrono::steady_clock::time_point when);
    bool stop_requested();
    void played(std::span<const uint8_t> bytes);

    const WaveFormat format_;
    HeadlessAudio options_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool woken_ = false;
    bool stopping_ = false;
};

}  // namespace host
