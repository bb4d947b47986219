#pragma once
// What the fragment playback is doing for the panel in view, which decides
// what its 0.1 s tick does at the end of the file or of the fragment.
namespace app {

enum class PlaybackMode {
    idle,           // nothing is being marked or previewed
    marking_start,  // the file plays while START is marked
    marking_end,    // the file plays on while END is marked
    fragment,       // the fragment plays once, from START to END
    preview_start,  // the 4 s from START loop, fading out
    preview_end,    // the 4 s before END loop, fading in
};

}  // namespace app
