#pragma once
// Opens the audio track of an MP4 file (.m4a, .m4b, .mp4, .3gp ...): walks the
// top-level boxes of the file, reads the movie box into memory and hands it
// to read_movie_box (movie_box.h).
//
// The file is recognised by its content alone: its first box must be a file
// type box ('ftyp'), or one of the boxes old QuickTime-style files start with
// ('moov', 'mdat', 'free', 'skip', 'wide'), of a plausible size. Anything else
// is not_audio, so the next reader may try it. Image files of the same
// family (HEIF, AVIF brands) are not_audio too.
//
// A box whose size runs past the end of the file ends the walk (a file cut
// short keeps what lies before); a movie box that does so, or one larger than
// kMaxMovieBytes, is damaged. In a fragmented file the walk goes on behind
// the movie box, through the movie fragments that hold the samples.
#include <cstdint>

#include "audio/mp4/movie_box.h"

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

constexpr uint32_t kMaxMovieBytes = 256u << 20;

Mp4Result read_mp4_file(platform::InputStream& file);

// Whether the first bytes of a file (at least 12) start like an MP4 file.
bool looks_like_mp4(const uint8_t* head, uint32_t size);

}  // namespace audio
