/*
 * Plays PCM buffers through a pluggable backend. The owner prepares WaveHeader buffers and writes
 * them into a locked queue. The backend's thread pulls bytes out with render or render_buffer,
 * which scale them by the volume and return used-up buffers through the notify callback. One mutex
 * guards the queue, the offset into its front buffer, the played byte count, the volume and the
 * closed flag. Close succeeds only once reset or playback has emptied the queue, and the
 * destructor does both for a device still open.
 */
#include "host/waveout/wave_out.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/core/environment.h"
#include "host/waveout/wave_backend.h"
#include "host/window/message_queue.h"

namespace host {

namespace {

// Starts at 1 and only grows, so the first device gets 1 and handles are not reused within the
// process.
std::atomic<uintptr_t> next_handle{1};

}  // namespace

// Any value other than exactly "headless", including an unset variable, selects "sdl".
std::string wave_out_backend_name() {
    std::string name = environment("TUNELATHE_AUDIO");
    return name == "headless" ? name : "sdl";
}

WaveOut::WaveOut(const WaveFormat& format, Notify notify)
    : handle_(next_handle.fetch_add(1)), format_(format), notify_(std::move(notify)) {}

std::unique_ptr<WaveOut> WaveOut::open(const WaveFormat& format, ThreadId owner_thread,
                                       std::string* note) {
    auto post = [owner_thread](uint32_t message, uintptr_t wparam, intptr_t lparam) {
        post_thread_message(owner_thread, message, wparam, lparam);
    };
    return open_with(wave_out_backend_name(), format, post, note);
}

std::unique_ptr<WaveOut> WaveOut::open_with(const std::string& backend, const WaveFormat& format,
                                            Notify notify, std::string* note) {
    std::string reason;
    if (!format.playable()) {
        if (note) *note = "unplayable PCM format";
        return nullptr;
    }
    std::unique_ptr<WaveOut> device(new WaveOut(format, std::move(notify)));
    device->backend_ = make_wave_backend(backend, format);
    // On failure headless is tried once, unless headless was what failed; the failed name is taken
    // from the backend object, not the requested string.
    if (!device->backend_->start(*device, reason)) {
        std::string failed = device->backend_->name();
        device->backend_ = make_wave_backend("headless", format);
        std::string headless_reason;
        if (failed == "headless" || !device->backend_->start(*device, headless_reason)) {
            device->backend_.reset();
            // Marked closed with no backend so the destructor skips reset and close; the caller
            // gets the first backend's reason, not the headless one.
            device->closed_ = true;
            if (note) *note = reason;
            return nullptr;
        }
        const std::string told =
            failed + " sound output unavailable (" + reason + "), playing headless";
        // Told once on standard error too, so a person at a terminal knows why it is silent.
        static std::once_flag once;
        // The static flag limits this to one print per process however many devices fall back,
        // while note is still set every time.
        std::call_once(once, [&] { std::fprintf(stderr, "tunelathe: %s\n", told.c_str()); });
        if (note) *note = told;
    }
    // MM_WOM_OPEN goes straight through notify on the opening thread, before the caller holds the
    // pointer.
    device->notify_(MM_WOM_OPEN, device->handle_, 0);
    return device;
}

WaveOut::~WaveOut() {
    if (closed_) return;
    reset();
    close();
}

const char* WaveOut::backend_name() const {
    return backend_ ? backend_->name() : "";
}

bool WaveOut::prepare(WaveHeader& header) {
    std::lock_guard guard(lock_);
    if (header.flags & WHDR_INQUEUE) return false;
    header.flags |= WHDR_PREPARED;
    return true;
}

bool WaveOut::unprepare(WaveHeader& header) {
    std::lock_guard guard(lock_);
    if (header.flags & WHDR_INQUEUE) return false;
    header.flags &= ~WHDR_PREPARED;
    return true;
}

bool WaveOut::write(WaveHeader& header) {
    {
        std::lock_guard guard(lock_);
        if (closed_ || !(header.flags & WHDR_PREPARED) || (header.flags & WHDR_INQUEUE))
            return false;
        header.flags = (header.flags & ~WHDR_DONE) | WHDR_INQUEUE;
        queue_.push_back(&header);
    }
    backend_->wake();
    return true;
}

// Needs lock_ held and a non-empty queue. notify_ runs under that lock, so it must not call this
// device's locking methods, which would relock the non-recursive mutex.
void WaveOut::complete_front() {
    WaveHeader* header = queue_.front();
    queue_.pop_front();
    header->flags = (header->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    notify_(MM_WOM_DONE, handle_, reinterpret_cast<intptr_t>(header));
}

void WaveOut::reset() {
    std::lock_guard guard(lock_);
    while (!queue_.empty()) complete_front();
    front_offset_ = 0;
    played_bytes_ = 0;
}

bool WaveOut::close() {
    {
        std::lock_guard guard(lock_);
        // Once closed_ is set, write refuses, and the queue is already empty, so no MM_WOM_DONE
        // can follow MM_WOM_CLOSE.
        if (closed_ || !queue_.empty()) return false;
        closed_ = true;
    }
    // Without the lock: an SDL close waits for a running callback, which takes it.
    backend_->stop();
    notify_(MM_WOM_CLOSE, handle_, 0);
    return true;
}

bool WaveOut::position(uint64_t& samples) const {
    std::lock_guard guard(lock_);
    if (closed_) return false;
    // With block_align 4 (16-bit stereo), 17640 played bytes give 4410 frames.
    samples = played_bytes_ / format_.block_align;
    return true;
}

void WaveOut::set_volume(uint32_t volume) {
    std::lock_guard guard(lock_);
    volume_ = volume;
}

uint32_t WaveOut::volume() const {
    std::lock_guard guard(lock_);
    return volume_;
}

bool WaveOut::has_queued() const {
    std::lock_guard guard(lock_);
    return !queue_.empty();
}

size_t WaveOut::render(uint8_t* out, size_t bytes,
                       const std::function<void(std::span<const uint8_t>)>& played) {
    std::lock_guard guard(lock_);
    // Rounds the request down to whole frames, e.g. 1023 bytes with block_align 4 becomes 1020.
    bytes -= bytes % format_.block_align;
    size_t done = 0;
    size_t completed = 0;
    size_t offset = front_offset_;
    // Example: buffers of 100 and 300 bytes, front_offset_ 40, 200 bytes asked. The first gives
    // its last 60 bytes and counts as completed; the second gives 140 and leaves offset 140.
    for (WaveHeader* header : queue_) {
        const size_t left = header->buffer_length - offset;
        const size_t n = std::min(left, bytes - done);
        std::memcpy(out + done, header->data + offset, n);
        done += n;
        if (n < left) {
            offset += n;
            break;
        }
        ++completed;
        offset = 0;
    }
    apply_volume(out, done);
    if (played && done > 0) played(std::span<const uint8_t>(out, done));
    front_offset_ = offset;
    played_bytes_ += done;
    // Reported only now, so whoever hears of a finished buffer finds its bytes played.
    while (completed-- > 0) complete_front();
    return done;
}

bool WaveOut::render_buffer(std::vector<uint8_t>& out,
                            const std::function<void(std::span<const uint8_t>)>& played) {
    std::lock_guard guard(lock_);
    if (queue_.empty()) return false;
    const WaveHeader* header = queue_.front();
    // Takes the rest of the front buffer whatever its size, continuing from any offset render
    // left; a zero-length buffer gives an empty out and still completes.
    out.assign(header->data + front_offset_, header->data + header->buffer_length);
    apply_volume(out.data(), out.size());
    if (played && !out.empty()) played(out);
    played_bytes_ += out.size();
    front_offset_ = 0;
    complete_front();
    return true;
}

void WaveOut::apply_volume(uint8_t* data, size_t bytes) const {
    if (volume_ == 0xFFFFFFFF) return;
    // Left in level[0], right in level[1]; samples alternate by channel, so with mono every sample
    // uses the low word.
    const int64_t level[2] = {volume_ & 0xFFFF, volume_ >> 16};
    const size_t width = format_.bits_per_sample / 8;
    const bool unsigned_bytes = width == 1;  // 8-bit PCM is unsigned, 128 = silence
    for (size_t i = 0, n = 0; i + width <= bytes; i += width, ++n) {
        uint64_t raw = 0;
        for (size_t k = 0; k < width; ++k) raw |= uint64_t{data[i + k]} << (8 * k);
        const unsigned shift = static_cast<unsigned>(64 - 8 * width);
        // Wider samples are sign-extended by shifting to the top and back: width 2 gives shift 48,
        // so raw 0xFFFE becomes -2. 8-bit samples are offset by 128 instead.
        int64_t sample = unsigned_bytes ? static_cast<int64_t>(raw) - 128
                                        : static_cast<int64_t>(raw << shift) >> shift;
        // Integer scaling: a 16-bit sample 1000 at level 0x8000 becomes 32768000 / 65535 = 500.
        sample = sample * level[n % format_.channels] / 0xFFFF;
        if (unsigned_bytes) sample += 128;
        for (size_t k = 0; k < width; ++k) data[i + k] = static_cast<uint8_t>(sample >> (8 * k));
    }
}

}  // namespace host
