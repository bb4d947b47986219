/*
 * Reads title and artist through TagLib, with the library's debug output silenced once per
 * process. A leading ID3v2 tag that claims more than kMaxTagBytes keeps the file from the library,
 * and each text is cut in UTF-8 before cleaning. Without a usable title, the file name's stem
 * stands in.
 */
#include "audio/tags/song_tags.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>

#include <fstream>
#include <mutex>

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/services/file_system.h"

namespace audio {

namespace {

class QuietListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

// The size an ID3v2 tag at the file's start claims; 0 without one.
long long leading_tag_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[10] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof(h))) return 0;
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3') return 0;
    // The size is synchsafe, seven bits per byte: header bytes 00 00 02 01 give 2<<7 | 1 = 257.
    return (static_cast<long long>(h[6] & 0x7F) << 21) | ((h[7] & 0x7F) << 14) |
           ((h[8] & 0x7F) << 7) | (h[9] & 0x7F);
}

std::u16string text_of(const TagLib::String& s) {
    // Cut the UTF-8 long before it is cleaned: a hostile tag may be megabytes.
    std::string utf8 = s.to8Bit(true);
    // A UTF-8 sequence is at most 4 bytes, so the 1024 bytes kept still hold at least 256
    // characters.
    if (utf8.size() > kMaxChars * 4) utf8.resize(kMaxChars * 4);
    return clean_tag_text(host::utf8_to_utf16(utf8), kMaxChars);
}

bool is_control(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool is_space(char16_t c) {
    return c == u' ' || c == 0x00A0 || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

void init_song_tags() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, because TagLib keeps the pointer for every later call.
        static QuietListener listener;
        TagLib::setDebugListener(&listener);
    });
}

std::u16string clean_tag_text(std::u16string text, size_t max_chars) {
    std::u16string out;
    out.reserve(std::min(text.size(), max_chars));
    for (char16_t c : text) {
        if (is_control(c)) continue;
        out.push_back(c);
    }
    size_t begin = 0;
    while (begin < out.size() && is_space(out[begin])) ++begin;
    size_t end = out.size();
    while (end > begin && is_space(out[end - 1])) --end;
    out = out.substr(begin, end - begin);
    if (out.size() > max_chars) {
        // With max_chars 4 and "abc" followed by a surrogate pair, the cut falls just after the
        // high surrogate, so 3 units remain.
        size_t cut = max_chars;
        // A high surrogate whose partner would be cut off goes too.
        if (cut > 0 && out[cut - 1] >= 0xD800 && out[cut - 1] <= 0xDBFF) --cut;
        out.resize(cut);
    }
    return out;
}

SongTags read_song_tags(const std::u16string& path) {
    init_song_tags();
    SongTags tags;
    const std::filesystem::path file = host::to_host_path(path);
    std::error_code ec;
    // The error_code overload reports a missing or inaccessible path as false instead of throwing,
    // and the title then falls back to the file name.
    if (std::filesystem::is_regular_file(file, ec) && leading_tag_bytes(file) <= kMaxTagBytes) {
        TagLib::FileRef ref(file.c_str(), /*readAudioProperties=*/false);
        if (!ref.isNull() && ref.tag() != nullptr) {
            tags.title = text_of(ref.tag()->title());
            tags.artist = text_of(ref.tag()->artist());
        }
    }
    // Judged after cleaning: a title made only of spaces or control characters counts as untagged.
    tags.tagged = !tags.title.empty();
    if (!tags.tagged)
        tags.title =
            clean_tag_text(platform::without_extension(platform::file_name_part(path)), kMaxChars);
    return tags;
}

}  // namespace audio
