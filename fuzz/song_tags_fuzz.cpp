// Tag reading through our entry point on arbitrary files: the first byte
// picks the file name's extension (TagLib chooses its parser by it), the rest
// is the file. Nothing may crash, hang or leave a title that is empty, too
// long or holds control characters.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/tags/song_tags.h"
#include "host/core/text.h"

using audio::kMaxChars;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kExtensions[] = {".mp3", ".ogg", ".opus", ".flac", ".m4a",
                                              ".mpc", ".wav", ".ape",  ".oga",  ".aac"};
    if (size == 0) return 0;
    const std::string path = "/dev/shm/tl_tags_fuzz_" + std::to_string(getpid()) +
                             kExtensions[data[0] % (sizeof(kExtensions) / sizeof(*kExtensions))];
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    const audio::SongTags tags = audio::read_song_tags(host::utf8_to_utf16(path));
    std::remove(path.c_str());
    if (tags.title.empty() || tags.title.size() > kMaxChars || tags.artist.size() > kMaxChars)
        __builtin_trap();
    for (char16_t c : tags.title + tags.artist)
        if (c < 0x20) __builtin_trap();
    return 0;
}
