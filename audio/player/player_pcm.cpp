#include "audio/player/player_pcm.h"

#include <algorithm>
#include <cstring>

#include "host/window/message_queue.h"
#include "platform/services/log.h"

namespace audio {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int32_t kPullFrames = 16384;
constexpr int kBufferMilliseconds = 200;

}  // namespace

PlayerPcm::PlayerPcm() : thread_(*this) {
    thread_.set_priority(1);  // above normal: the device must never wait for us
    if (!thread_.start()) {
        // Without a thread nothing can play; play() then fails instead of waiting.
        platform::get_log() << "PlayerPcm::PlayerPcm thread start failed\n";
        ready_.set();
    }
}

PlayerPcm::~PlayerPcm() {
    ready_.wait();
    thread_.request_stop();
    post_command();
    thread_.wait_for_end();
}

void PlayerPcm::on_data(const Block&) {
    platform::report_fatal_error(u"PlayerPcm::on_data",
                                 u"on_data unexpected - player is active object");
}

bool PlayerPcm::play() {
    ready_.wait();
    {
        Guard guard(lock());
        play_requested_ = true;
        play_posted_ = true;
        finished_ = false;
    }
    return host::post_thread_message(thread_id_, host::WM_USER, 0, 0);
}

void PlayerPcm::stop() {
    ready_.wait();
    {
        Guard guard(lock());
        play_requested_ = false;
        finished_ = true;
        reset_requested_ = true;
    }
    post_command();
}

bool PlayerPcm::is_finished() const {
    Guard guard(lock());
    return finished_;
}

int64_t PlayerPcm::queued_frames() const {
    Guard guard(lock());
    uint64_t played = 0;
    if (!device_ || !device_->position(played)) return 0;
    return std::max<int64_t>(total_ - static_cast<int64_t>(played), 0);
}

void PlayerPcm::post_command() {
    if (thread_id_ != 0) host::post_thread_message(thread_id_, host::WM_USER, 0, 0);
}

void PlayerPcm::run() {
    host::ensure_message_queue();
    thread_id_ = host::current_thread_id();
    ready_.set();
    host::Message message;
    while (!thread_.stop_requested() && host::get_message(message)) {
        Guard guard(lock());
        handle(message);
    }
    Guard guard(lock());
    give_up_device();
}

void PlayerPcm::handle(const host::Message& message) {
    if (message.message == host::WM_USER) return on_command();
    // Messages of a device given up earlier are stale: its buffers are ours again.
    if (!device_ || message.wparam != device_->handle()) return;
    switch (message.message) {
        case host::MM_WOM_OPEN:
            return on_opened();
        case host::MM_WOM_DONE:
            return on_done(reinterpret_cast<host::WaveHeader*>(message.lparam));
        case host::MM_WOM_CLOSE:
            return on_closed();
    }
}

void PlayerPcm::on_command() {
    play_posted_ = false;
    if (play_requested_ && reset_requested_) {
        reset_requested_ = false;
        if (state_ == draining) {
            // A new play while the old output still drains: drop the old output
            // and start again from whatever upstream gives now.
            give_up_device();
            post_command();
        }
    }
    if (play_requested_ && state_ == idle) {
        if (pending_.empty()) pull_pending();
        if (!pending_.empty()) {
            channels_ = pending_.channels;
            bits_ = pending_.bits_per_sample;
            rate_ = pending_.sample_rate;
            state_ = playing;
            open_device();
        } else if (all_free()) {
            finished_ = true;
        }
    } else if (!play_requested_ && state_ != idle && device_) {
        // A stop also cuts short the tail of a stream that is already draining.
        state_ = draining;
        device_->reset();
        pending_ = Block{};
    }
}

void PlayerPcm::open_device() {
    if (device_) return;
    std::string note;
    const auto format = host::WaveFormat::pcm(channels_, bits_, rate_);
    device_ = host::WaveOut::open(format, thread_id_, &note);
    if (!note.empty()) platform::get_log() << "PlayerPcm::open_device " << note << "\n";
    if (!device_) {
        // Nothing would ever play or finish: end as after the end of the data.
        platform::get_log() << "PlayerPcm::open_device failed channels=" << channels_
                            << " bits=" << bits_ << " rate=" << rate_ << "\n";
        state_ = idle;
        pending_ = Block{};
        channels_ = bits_ = rate_ = 0;
        finished_ = true;
        return;
    }
    const size_t size = size_t(format.block_align) * (size_t(rate_) * kBufferMilliseconds / 1000);
    if (size != buffer_size_) {
        buffer_size_ = size;
        for (OutputBuffer& b : buffers_) b.bytes.assign(size, 0);
    }
    for (OutputBuffer& b : buffers_) b.header = {b.bytes.data(), 0, 0, 0};
    // The block already taken counts as taken since the opening, or the heard
    // position would run ahead by it.
    total_ = frames(pending_);
}

void PlayerPcm::on_opened() {
    const auto level = static_cast<uint32_t>(volume_ * 65535);
    device_->set_volume(level | level << 16);
    on_done(nullptr);
}

void PlayerPcm::on_done(host::WaveHeader* header) {
    for (OutputBuffer& b : buffers_) {
        if (&b.header != header) continue;
        b.header.user = 0;
        device_->unprepare(b.header);
    }
    if (state_ == playing) {
        if (!fill_and_queue()) state_ = draining;
    } else if (state_ == draining && all_free()) {
        device_->close();
    }
}

void PlayerPcm::on_closed() {
    if (state_ != draining) return;
    device_.reset();
    state_ = idle;
    total_ = 0;
    channels_ = bits_ = rate_ = 0;
    if (play_requested_ && !pending_.empty()) {
        // The stream changed its format: open again for the new one.
        post_command();
    } else if (!(play_requested_ && play_posted_)) {
        // Not when a play() came while the old output drained: its command is
        // on the way and starts playing again, so the player never looks
        // finished while it is about to play.
        finished_ = true;
    }
}

void PlayerPcm::give_up_device() {
    if (!device_) return;
    device_->reset();
    for (OutputBuffer& b : buffers_) {
        device_->unprepare(b.header);
        b.header.user = 0;
    }
    device_->close();
    device_.reset();
    state_ = idle;
    total_ = 0;
}

bool PlayerPcm::fill_and_queue() {
    for (OutputBuffer& b : buffers_) {
        if (b.header.user != 0) continue;
        const bool full = fill(b);
        device_->prepare(b.header);
        // A failed write leaves the buffer marked queued; it is not retried.
        if (!device_->write(b.header))
            platform::get_log() << "PlayerPcm::fill_and_queue write failed\n";
        b.header.user = 1;
        if (!full) return false;
    }
    return true;
}

bool PlayerPcm::fill(OutputBuffer& buffer) {
    size_t filled = 0;
    while (filled < buffer_size_) {
        if (pending_.empty()) pull_pending();
        if (pending_.empty() || !matches_device(pending_)) break;
        const size_t n = std::min(buffer_size_ - filled, pending_.length());
        std::memcpy(buffer.bytes.data() + filled, pending_.data.data(), n);
        filled += n;
        pending_.data = pending_.data.slice(n, pending_.length() - n);
        if (pending_.empty()) pending_ = Block{};
    }
    buffer.header.buffer_length = static_cast<uint32_t>(filled);
    return filled == buffer_size_;
}

void PlayerPcm::pull_pending() {
    pending_ = pull_upstream(*this, kPullFrames);
    total_ += frames(pending_);
}

bool PlayerPcm::matches_device(const Block& block) const {
    return block.channels == channels_ && block.bits_per_sample == bits_ &&
           block.sample_rate == rate_;
}

bool PlayerPcm::all_free() const {
    return std::all_of(buffers_.begin(), buffers_.end(),
                       [](const OutputBuffer& b) { return b.header.user == 0; });
}

}  // namespace audio
