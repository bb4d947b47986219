#pragma once
namespace audio {

// OpenFailure: why a file could not be opened as audio, as far as the reader
// that looked at it can tell. The file browser's message names the reason.
enum class OpenFailure {
    none,         // it opened
    unreadable,   // the file could not be opened or read at all
    not_audio,    // no reader recognised it
    unsupported,  // a container we know holding a codec or variant we do not
                  // read (ALAC in MP4, encrypted samples, a video-only MP4,
                  // an unknown Opus mapping family, a WAV codec we lack)
    damaged,      // recognised, but its headers or data are broken
};

}  // namespace audio
