/*
 * Checks a requested cut against the reader's length and turns its two times into reader units by
 * seeking to each. Both ends therefore fall where the reader can actually land, and the reader is
 * left wherever the last seek put it.
 */
#include "tools/tunelathe_cut/fragment.h"

#include "audio/flow/audio_reader.h"
#include "tools/tunelathe_cut/time_text.h"

namespace cut {

namespace {

// The units and the exact time at which a seek to `seconds` lands.
void land(audio::AudioReader& reader, double seconds, int64_t& units, double& at) {
    reader.seek_seconds(seconds);
    units = reader.position();
    at = reader.position_seconds();
}

}  // namespace

bool locate_fragment(audio::AudioReader& reader, double start, double end,
                     const std::string& shown_name, Fragment& fragment, std::string& error) {
    if (!(start < end)) {
        error = "the start (" + format_seconds(start) + ") must come before the end (" +
                format_seconds(end) + ")";
        return false;
    }
    const double length = reader.duration_seconds();
    // An end up to 0.0005 s past the length is accepted. For a 29.9996 s file, an end of 30.000
    // passes here and is then pinned to the end just below.
    if (end > length + 0.0005) {
        error = "the end (" + format_seconds(end) + ") lies beyond the end of " + shown_name +
                ", which is " + format_seconds(length) + " long";
        return false;
    }
    land(reader, start, fragment.start, fragment.start_seconds);
    // An end at or past the length is not seeked to but pinned to the reader's full length in
    // units, with the file's own duration as its time.
    if (end >= length) {
        fragment.end = reader.length();
        fragment.end_seconds = length;
    } else {
        land(reader, end, fragment.end, fragment.end_seconds);
    }
    // Both ends can land on the same unit when the times lie close together, for example within
    // one MP3 frame, which leaves nothing to cut.
    if (fragment.start >= fragment.end) {
        error = "the fragment is shorter than the smallest step the input can be cut at";
        return false;
    }
    return true;
}

}  // namespace cut
