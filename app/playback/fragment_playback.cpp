/*
 * Plays the chosen file through a chain of source, fade window and player, and keeps START and END
 * in the reader's units, converting seconds with the reader. play_from replaces the source and
 * calls stop_playback when it fails; seek_to, nudge, key_seek, bar_seek and tick need an open
 * source. tick is polled with the current PlaybackMode: it loops the previews, ends the fragment
 * at END and hands the position bar fractions of the length through the host.
 */
#include "app/playback/fragment_playback.h"

#include <algorithm>

#include "app/playback/playback_host.h"
#include "audio/source/audio_source.h"
#include "audio/source/open_audio_source.h"
#include "host/power/idle_timer.h"

namespace app {

FragmentPlayback::FragmentPlayback(PlaybackHost& host) : host_(host) {
    // The fade window feeds the player for the object's whole life; only the source in front of it
    // changes.
    audio::connect(fade_, &player_);
}

FragmentPlayback::~FragmentPlayback() {
    // The player stops before the source is detached, so nothing is pulled during teardown.
    player_.stop();
    disconnect_source();
}

void FragmentPlayback::choose(const std::u16string& path, int64_t length) {
    file_ = path;
    // START -1 means unmarked; END covers the whole file.
    start_ = -1;
    end_ = length;
    fade_.set(0, 0, true);
}

int64_t FragmentPlayback::units(double seconds) const {
    // Without a source every span converts to 0.
    return source_ ? source_->reader()->units_from_seconds(seconds) : 0;
}

int64_t FragmentPlayback::length() const {
    return source_ ? source_->reader()->length() : 0;
}

// The player may be pulling through the fade window right now: detaching the
// source takes the fade window's lock, so once it returns nothing reads the
// old source and it can go.
void FragmentPlayback::disconnect_source() {
    if (!source_) return;
    audio::connect(*source_->output(), nullptr);
    source_.reset();
}

bool FragmentPlayback::play_from(const std::u16string& path, int64_t position) {
    host_.cancel_deferred_start();
    std::unique_ptr<audio::AudioSource> opened = audio::open_audio_source(path);
    if (!opened) {
        stop_playback();
        return false;
    }
    // The old chain is torn down only after the new file has opened; a failed open still stops it
    // through stop_playback.
    player_.stop();
    disconnect_source();
    source_ = std::move(opened);
    audio::connect(*source_->output(), &fade_);
    // The START of -1 that choose sets plays from the beginning.
    source_->reader()->seek(std::max<int64_t>(position, 0));
    if (!player_.play()) {
        stop_playback();
        return false;
    }
    host_.set_play_checked(true);
    return true;
}

void FragmentPlayback::stop_playback() {
    host_.cancel_deferred_start();
    player_.stop();
    disconnect_source();
    host_.set_play_checked(false);
}

void FragmentPlayback::seek_to(int64_t position) {
    if (!source_) return;
    source_->reset();
    source_->reader()->seek(std::max<int64_t>(position, 0));
}

int64_t FragmentPlayback::play_position() const {
    if (!source_) return 0;
    const audio::AudioReader& reader = *source_->reader();
    const int32_t rate = reader.sample_rate();
    int64_t position = reader.position();
    if (rate != 0) {
        // The reader runs ahead of what is heard by the frames queued in the player: at 44100 Hz,
        // 4410 queued frames subtract units_from_seconds(0.1). A rate of 0 skips the correction.
        position -= reader.units_from_seconds(double(player_.queued_frames()) / double(rate));
    }
    return position;
}

bool FragmentPlayback::fragment_long_enough() const {
    return start_ >= 0 && source_ && end_ - start_ > units(kMinimum);
}

void FragmentPlayback::mark_start() {
    // Clamped because the queued-frame correction can fall below 0 near the start of the file.
    start_ = std::max<int64_t>(play_position(), 0);
}

void FragmentPlayback::mark_end() {
    end_ = std::max<int64_t>(play_position(), 0);
}

bool FragmentPlayback::preview_fragment() {
    fade_.set(0, 0, true);
    return play_from(file_, start_);
}

bool FragmentPlayback::preview_start() {
    fade_.set(kFade, kPreview, false);
    return play_from(file_, start_);
}

void FragmentPlayback::confirm_start() {
    // The span needs the reader's units: a stopped preview is opened again first.
    if (!source_ && !play_from(file_, start_)) return;
    // The last kPreview of the fragment, never before START: with 4 s as 400 units, START 100 and
    // END 1000 give 600, while END 300 gives 100.
    const int64_t from = std::max(start_, end_ - units(kPreview));
    if (player_.is_finished()) {
        play_from(file_, from);
    } else {
        seek_to(from);
    }
    fade_.set(0, kFade, true);
}

void FragmentPlayback::nudge(Nudge which) {
    if (!source_) return;
    const int64_t step = units(kStep);
    const int64_t minimum = units(kMinimum);
    switch (which) {
        case Nudge::start_left:
            // With a step of 10 and START 5, START goes to 0.
            start_ = start_ - step < 1 ? 0 : start_ - step;
            break;
        case Nudge::start_right:
            // START stops kMinimum before END: with step 10, minimum 50 and END 170, START 110
            // moves to 120 and then stays there.
            start_ = start_ + step >= end_ - minimum ? end_ - minimum : start_ + step;
            break;
        case Nudge::end_left:
            // END stays at least kMinimum after START.
            end_ = start_ + minimum >= end_ - step ? start_ + minimum : end_ - step;
            break;
        case Nudge::end_right:
            end_ = end_ + step >= length() ? length() : end_ + step;
            break;
    }
}

void FragmentPlayback::key_seek(bool right) {
    if (!source_) return;
    const int64_t p = source_->reader()->position();
    const int64_t n = length();
    // Steps by one twentieth of the length, capped at the end going right and at START going left.
    // With START unmarked at -1, length 2000 and position 50, the target is -1, so playback stops
    // and the host's deferred start replays from the beginning.
    const int64_t target = right ? std::min(p + n / 20, n) : std::max(p - n / 20, start_);
    if (target < 0) {
        stop_playback();
        host_.arm_deferred_start();
    } else {
        seek_to(target);
    }
}

void FragmentPlayback::bar_seek(double fraction) {
    if (!source_) return;
    // Never seeks before START.
    seek_to(std::max(int64_t(double(length()) * fraction), start_));
}

bool FragmentPlayback::tick(PlaybackMode mode) {
    if (!source_) return false;
    host::reset_idle_timer();
    // Read before the switch because stop_playback drops the source, after which both the length
    // and the position would read 0.
    const int64_t n = length();
    const int64_t h = play_position();
    const int64_t preview = units(kPreview);
    const int64_t position = source_->reader()->position();
    bool ended = false;
    switch (mode) {
        case PlaybackMode::marking_start:
        case PlaybackMode::marking_end:
            if (player_.is_finished()) {
                stop_playback();
                ended = true;
            }
            break;
        case PlaybackMode::fragment:
            if (player_.is_finished()) {
                stop_playback();
            } else if (position > end_) {
                // The player plays out what it holds, then finishes.
                audio::connect(*source_->output(), nullptr);
            }
            break;
        case PlaybackMode::preview_start:
            if (player_.is_finished()) {
                fade_.reset();
                // The file ended before the preview did, so it reopens at START.
                play_from(file_, start_);
            } else if (fade_.elapsed() > kPreview) {
                // The preview has run its length: back to START with the fade restarted.
                seek_to(start_);
                fade_.reset();
            }
            break;
        case PlaybackMode::preview_end: {
            const int64_t from = std::max(start_, end_ - preview);
            if (player_.is_finished()) {
                fade_.reset();
                play_from(file_, from);
            } else if (position > end_) {
                seek_to(from);
                fade_.reset();
            }
            break;
        }
        case PlaybackMode::idle:
            break;
    }
    // Previews show the whole fragment; other modes show START (or the play position while START
    // is unmarked) up to the play position.
    if (mode == PlaybackMode::preview_start || mode == PlaybackMode::preview_end) {
        set_bar(start_, end_, n);
    } else {
        set_bar(start_ < 0 ? h : start_, h, n);
    }
    return ended;
}

void FragmentPlayback::set_bar(int64_t first, int64_t second, int64_t length) {
    // A zero length would divide by zero, so the bar shows nothing.
    if (length <= 0) {
        host_.set_bar(0, 0);
        return;
    }
    host_.set_bar(double(first) / double(length), double(second) / double(length));
}

}  // namespace app
