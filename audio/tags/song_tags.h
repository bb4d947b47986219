#pragma once
// The title and artist of a song, from the tags in its file (ID3v2, ID3v1 and
// APE in MP3; Vorbis comments in Ogg Vorbis, Opus and FLAC; FLAC's own; MP4
// items; Musepack's APE; WAV's INFO and ID3 chunks), read through TagLib.
//
// Bounded: the file is read once, without its audio properties; a file that
// starts with a tag larger than kMaxTagBytes is not handed to the library at
// all. Each text keeps at most kMaxChars UTF-16 units and loses its control
// characters and surrounding spaces, so a malformed or hostile tag can
// neither stall the caller nor spoil a one-line label.
//
// Threads: any thread, each call on its own file object. The library's global
// settings are made once, on the first call or by init_song_tags().
#include <string>

namespace audio {

struct SongTags {
    std::u16string title;   // never empty: without a title tag, the file's name
    std::u16string artist;  // empty when the file names none
    bool tagged = false;    // the title came from a tag
};

// The tags of the file at a device path. Fallback: when the file has no title
// (or cannot be read), the title is the file name without its extension.
SongTags read_song_tags(const std::u16string& path);

// Makes the library's global settings (its diagnostics silenced). Call it on
// the main thread before starting workers; later calls do nothing.
void init_song_tags();

// Drops control characters, trims spaces and cuts the text to max_chars
// (never inside a surrogate pair). Exposed for tests.
std::u16string clean_tag_text(std::u16string text, size_t max_chars);

constexpr size_t kMaxChars = 256;
constexpr long long kMaxTagBytes = 64ll * 1024 * 1024;

}  // namespace audio
