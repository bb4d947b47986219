#pragma once
// PlayerPcm: the tail of the playback chain. A thread of its own owns the
// sound device and pulls PCM from upstream whenever the device wants more;
// nothing may push into it.
//
// The user interface commands it with play() and stop(), which only set flags
// and post a message to the player thread; all device work happens there.
// Six buffers of 200 ms each keep up to 1.2 s of audio at the device.
//
// States: idle -> (play, data available) playing -> (stop, end of data or a
// format change) draining -> (all buffers back) device closed -> idle. After
// the end of data or a stop the player is finished; after a format change it
// opens the device again with the new format and plays on.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/flow/data_flow.h"
#include "host/waveout/wave_out.h"
#include "platform/scheduler/event.h"
#include "platform/scheduler/thread.h"

namespace audio {

class PlayerPcm : public DataSink {
public:
    // Starts the player thread.
    PlayerPcm();
    // Stops the thread (closing the device) and waits for it.
    ~PlayerPcm() override;

    // A programming error: the player pulls, nobody pushes into it.
    void on_data(const Block& block) override;

    // Starts (or goes on) pulling and playing; false when the command could not
    // be posted to the player thread.
    bool play();
    // Stops at once: the device drops what it holds and the player finishes.
    void stop();
    // True once playback has ended (initially true).
    bool is_finished() const;
    // Sample frames taken from upstream that have not been heard yet.
    int64_t queued_frames() const;

private:
    enum State { idle = 0, playing = 1, draining = 2 };

    struct OutputBuffer {
        host::WaveHeader header;  // header.user: 1 while queued at the device
        std::vector<uint8_t> bytes;
    };

    class PlayerThread : public platform::Thread {
    public:
        explicit PlayerThread(PlayerPcm& player) : player_(player) {}
        void run() override { player_.run(); }

    private:
        PlayerPcm& player_;
    };

    void run();
    void handle(const host::Message& message);
    void on_command();
    void on_opened();
    void on_done(host::WaveHeader* header);
    void on_closed();
    void open_device();
    void give_up_device();
    bool fill_and_queue();
    bool fill(OutputBuffer& buffer);
    void pull_pending();
    bool all_free() const;
    bool matches_device(const Block& block) const;
    void post_command();

    PlayerThread thread_;
    platform::Event ready_{true};   // set once the thread's queue exists
    host::ThreadId thread_id_ = 0;  // the player thread, for posting

    std::unique_ptr<host::WaveOut> device_;
    std::array<OutputBuffer, 6> buffers_;
    State state_ = idle;
    int32_t channels_ = 0;
    int32_t bits_ = 0;
    int32_t rate_ = 0;
    size_t buffer_size_ = 0;
    int64_t total_ = 0;  // frames taken from upstream since the device opened
    Block pending_;      // taken from upstream, not yet in a buffer
    const double volume_ = 1.0;

    bool play_requested_ = false;
    bool play_posted_ = false;  // a play() whose command has not been handled yet
    bool reset_requested_ = false;
    bool finished_ = true;
};

}  // namespace audio
