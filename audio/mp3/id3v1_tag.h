#pragma once
// The 128-byte ID3v1 tag near the end of an MP3 file. Its title becomes the
// display name of the source; the other fields are read but not used.
#include <cstddef>
#include <cstdint>
#include <string>

namespace audio {

struct Id3v1Tag {
    // Narrow texts in the device's code page, cut after their last byte that
    // is neither 0 nor a space, and then at their first 0.
    std::string title, artist, album, year, comment;
    int track = 0;  // 0 when the comment has no track number
    int genre = 0;

    // Looks for the tag in `tail`, the last bytes of a file: the last "TAG"
    // that has its 125 bytes of fields behind it inside `tail`. False when
    // there is none.
    bool parse(const uint8_t* tail, size_t size);

    // Reads the tag of a file through its own handle: the last
    // min(file size, 1000) bytes are searched.
    bool read(const std::u16string& path);
};

}  // namespace audio
