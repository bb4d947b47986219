#pragma once
// Opens an audio file by probing its contents with each reader in a fixed
// order; the file name's extension plays no part.
#include <memory>
#include <string>

#include "audio/source/audio_source.h"

namespace audio {

// The first source whose reader accepts the file, or null when none does.
// Each refused attempt is destroyed before the next one is made.
std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path);
// The same, and when no reader accepts the file, why, as telling as the
// readers can say: damaged or unsupported from a reader that recognised its
// format beats not_audio; unreadable when the file cannot be opened at all.
// `why` (may be null) is none when a source is returned.
std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path, OpenFailure* why);

}  // namespace audio
