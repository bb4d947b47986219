/*
 * Turns an MP4 track's edit list or iTunes gapless record into a priming and a duration at the
 * decoder's output rate, for gapless_trim to cut the decoded stream. Every timescale conversion
 * goes through rescale, whose results are capped at a quarter of INT64_MAX.
 */
#include "audio/aac/track_timing.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace audio {

int64_t rescale(uint64_t value, uint32_t from, int32_t to) {
    if (from == 0) return 0;
    // The long double product keeps value * to from overflowing 64 bits; for example 44100 ticks
    // at 44100 per second become 48000 at 48000.
    const long double scaled = static_cast<long double>(value) * to / from;
    if (scaled >= static_cast<long double>(INT64_MAX / 4)) return INT64_MAX / 4;
    return std::llround(scaled);
}

TrackTiming track_timing(const Mp4AudioTrack& t, int32_t rate) {
    TrackTiming timing;
    const auto media_rest = [&](int64_t media_time) -> std::optional<int64_t> {
        // A media time at or past the media's duration gives no duration at all, not zero.
        if (t.media_duration <= static_cast<uint64_t>(media_time)) return std::nullopt;
        return rescale(t.media_duration - static_cast<uint64_t>(media_time), t.media_timescale,
                       rate);
    };
    const auto from_edit = [&](const EditTrim& e) {
        timing.priming = rescale(static_cast<uint64_t>(e.media_time), t.media_timescale, rate);
        // An edit's duration counts in the movie timescale, not the media's; a zero duration or
        // movie timescale falls back to the rest of the media after the edit's start.
        timing.duration = e.duration && t.movie_timescale
                              ? rescale(e.duration, t.movie_timescale, rate)
                              : media_rest(e.media_time);
    };
    // An edit list that skips priming says the most; a plain one (media time
    // 0) may stand beside an iTunes record that knows better.
    if (t.edit && t.edit->media_time > 0) {
        from_edit(*t.edit);
    } else if (t.itunes) {
        // The iTunes record is already in frames, so it is only capped, not rescaled.
        timing.priming = static_cast<int64_t>(std::min<uint64_t>(t.itunes->delay, INT64_MAX / 4));
        timing.duration = static_cast<int64_t>(std::min<uint64_t>(t.itunes->length, INT64_MAX / 4));
    } else if (t.edit) {
        from_edit(*t.edit);
    } else {
        timing.priming = 0;
        timing.duration = media_rest(0);
    }
    return timing;
}

}  // namespace audio
