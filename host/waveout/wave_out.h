#pragma once
// The waveform output: an open sound device that plays PCM buffers in the order
// they are written and reports to its owner through messages.
//
// The owner thread opens a device with a PCM format, prepares its buffers,
// writes them, and receives on its thread message queue:
//   MM_WOM_OPEN   once, right after open          wparam = handle()
//   MM_WOM_DONE   per buffer played or reset       wparam = handle(), lparam = the WaveHeader*
//   MM_WOM_CLOSE  once, after a successful close   wparam = handle()
// Handles are unique for the life of the process, so a message from a device the
// owner has already given up can always be told apart from its current one.
//
// Two backends play the buffers: "sdl" (a real sound device through SDL2 audio)
// and "headless" (consumes buffers at a configurable pace and can record what it
// played; see headless_audio.h). TUNELATHE_AUDIO picks one; "sdl" is the default
// and falls back to "headless" when no sound device can be opened.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "host/waveout/wave_format.h"
#include "host/window/message.h"

namespace host {

inline constexpr uint32_t MM_WOM_OPEN = 0x3BB;
inline constexpr uint32_t MM_WOM_CLOSE = 0x3BC;
inline constexpr uint32_t MM_WOM_DONE = 0x3BD;

// Header flags, kept by the device.
inline constexpr uint32_t WHDR_DONE = 0x1;      // returned by the device
inline constexpr uint32_t WHDR_PREPARED = 0x2;  // between prepare and unprepare
inline constexpr uint32_t WHDR_INQUEUE = 0x10;  // written and not yet returned

// One buffer handed to the device. The owner keeps it and its bytes alive and
// untouched from write until the device returns it (MM_WOM_DONE or reset).
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t buffer_length = 0;  // bytes to play; 0 is allowed and returns at once
    uintptr_t user = 0;          // the owner's own field; the device never touches it
    uint32_t flags = 0;          // WHDR_*; written by the device
};

class WaveBackend;

class WaveOut {
public:
    // Delivers one message to the owner: (message, wparam, lparam).
    using Notify = std::function<void(uint32_t, uintptr_t, intptr_t)>;

    // Opens a device on the output TUNELATHE_AUDIO names, whose messages are
    // posted to the thread `owner_thread`. Null when it cannot be opened, with
    // the reason in `note`; a fallback to the headless output is told there too.
    static std::unique_ptr<WaveOut> open(const WaveFormat& format, ThreadId owner_thread,
                                         std::string* note = nullptr);
    // Opens a device on the backend named ("sdl" or "headless"); its messages
    // go to `notify`, called on the owner's thread for MM_WOM_OPEN and on the
    // output's thread otherwise. Returns null when the format is not playable
    // or no output could start, with the reason in `note`. When the sound card
    // could not be opened and the device plays headless instead, `note` says so.
    static std::unique_ptr<WaveOut> open_with(const std::string& backend, const WaveFormat& format,
                                              Notify notify, std::string* note = nullptr);

    // Resets and closes a device that is still open.
    ~WaveOut();
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    uintptr_t handle() const { return handle_; }
    const WaveFormat& format() const { return format_; }
    // "sdl" or "headless": the output that actually plays.
    const char* backend_name() const;

    // Owner side. Each returns false on misuse (wrong flags, closed device).
    bool prepare(WaveHeader& header);
    bool unprepare(WaveHeader& header);  // false while the header is queued
    bool write(WaveHeader& header);      // needs a prepared header not in the queue
    // Stops at once and returns every queued buffer (MM_WOM_DONE each, posted
    // before reset returns); the position goes back to 0. After reset the
    // device no longer reads any returned buffer.
    void reset();
    // False while buffers are queued. Otherwise stops the output and posts MM_WOM_CLOSE.
    bool close();
    // Sample frames played since open or the last reset.
    bool position(uint64_t& samples) const;
    // Low word left, high word right, 0xFFFF = full level.
    void set_volume(uint32_t volume);
    uint32_t volume() const;

    // Backend side: copies up to `bytes` of queued PCM (whole frames) into `out`,
    // returns the count, and returns the buffers it used up. `played` sees the
    // bytes before their buffers are reported done.
    size_t render(uint8_t* out, size_t bytes,
                  const std::function<void(std::span<const uint8_t>)>& played = {});
    // Backend side, unpaced: plays what is left of the front buffer into `out`
    // (resized to fit) and returns it; false when nothing is queued.
    bool render_buffer(std::vector<uint8_t>& out,
                       const std::function<void(std::span<const uint8_t>)>& played = {});
    // Whether any buffer is queued (for backends that sleep while idle).
    bool has_queued() const;

private:
    WaveOut(const WaveFormat& format, Notify notify);
    void complete_front();  // device lock held
    void apply_volume(uint8_t* data, size_t bytes) const;

    const uintptr_t handle_;
    const WaveFormat format_;
    Notify notify_;

    mutable std::mutex lock_;
    std::deque<WaveHeader*> queue_;
    size_t front_offset_ = 0;    // bytes of the front buffer already played
    uint64_t played_bytes_ = 0;  // since open or reset
    uint32_t volume_ = 0xFFFFFFFF;
    bool closed_ = false;
    // Last, so it is gone (its thread stopped) before the queue and lock it reads.
    std::unique_ptr<WaveBackend> backend_;
};

// The backend TUNELATHE_AUDIO names: "sdl" (also when unset) or "headless".
std::string wave_out_backend_name();

}  // namespace host
