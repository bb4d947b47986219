#pragma once
// Listening from the command line: plays a fragment, or one of the two
// previews of the exact panels, through the chain the main form plays with
// (source, fade window, player) on the sound output TUNELATHE_AUDIO names.
// What plays ends on its exact last frame at any pace of the output, so a
// recording of the headless output holds exactly the fragment or the preview.
#include <cstdint>
#include <string>

namespace audio {
class AudioSource;
}  // namespace audio

namespace cut {

struct Fragment;

enum class Listen {
    fragment,       // START to END, as it is
    preview_start,  // the 4 s from START, fading out over its second half
    preview_end,    // the 4 s before END (never before START), fading in over its first half
};

// Plays once and returns the exit status: 0 when it has played, 1 when it
// could not play, 130 when a signal (Ctrl-C) stopped it. Says what it plays
// on standard output unless quiet.
int listen(audio::AudioSource& source, const Fragment& fragment, Listen what, bool quiet);

}  // namespace cut
