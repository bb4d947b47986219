#include "audio/mp4/mp4_file.h"

#include <vector>

#include "audio/mp4/box.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

// Each top-level box moves a walk on by at least 8 bytes; the count bounds
// the reads a file of empty boxes can cost.
constexpr int kMaxTopBoxes = 1 << 20;

struct TopBox {
    uint32_t type = 0;
    uint64_t start = 0;  // where its header starts
    uint64_t body = 0;   // where the body starts
    uint64_t size = 0;   // of the body
};

// The header of the box at `at`. False when it is cut short or its size is
// smaller than its header; `past_end` when its size reaches past the file.
bool read_top_box(platform::InputStream& file, uint64_t at, uint64_t file_size, TopBox& box,
                  bool& past_end) {
    uint8_t h[16];
    if (at + 8 > file_size || !file.seek_to(static_cast<uint32_t>(at)) || file.read(h, 8) != 8)
        return false;
    ByteView v(h, 8);
    uint64_t size = v.u32();
    box.type = v.u32();
    uint64_t header = 8;
    if (size == 1) {
        if (at + 16 > file_size || file.read(h + 8, 8) != 8) return false;
        ByteView large(h + 8, 8);
        size = large.u64();
        header = 16;
    } else if (size == 0) {
        size = file_size - at;
    }
    if (size < header) return false;
    box.start = at;
    box.body = at + header;
    past_end = size > file_size - at;
    box.size = past_end ? file_size - box.body : size - header;
    return true;
}

bool image_brand(uint32_t brand) {
    for (uint32_t b : {box_type("heic"), box_type("heix"), box_type("mif1"), box_type("msf1"),
                       box_type("avif"), box_type("avis")}) {
        if (brand == b) return true;
    }
    return false;
}

// The movie fragments behind the movie box, from `at` on: each adds to the
// track's samples. A fragment that is cut short or broken ends the track
// there; a fragmented file without a sample is damaged.
void read_fragments(platform::InputStream& file, uint64_t at, uint64_t file_size,
                    Mp4Result& result) {
    FragmentSamples fragments;
    fragments.samples = std::move(result.track.samples);
    for (int boxes = 0; boxes < kMaxTopBoxes && !fragments.truncated; ++boxes) {
        TopBox box;
        bool past_end = false;
        if (!read_top_box(file, at, file_size, box, past_end) || past_end) break;
        at = box.body + box.size;
        if (box.type != box_type("moof")) continue;
        if (box.size > kMaxMovieBytes) break;
        std::vector<uint8_t> moof(static_cast<size_t>(box.size));
        if (!file.seek_to(static_cast<uint32_t>(box.body)) ||
            file.read(moof.data(), static_cast<uint32_t>(moof.size())) != moof.size())
            break;
        if (read_movie_fragment(ByteView(moof.data(), moof.size()), box.start, file_size,
                                result.fragment_defaults, fragments) != OpenFailure::none)
            break;
    }
    result.track.samples = std::move(fragments.samples);
    result.track.media_duration += fragments.duration;
    if (result.track.samples.empty()) result.failure = OpenFailure::damaged;
}

}  // namespace

bool looks_like_mp4(const uint8_t* head, uint32_t size) {
    if (size < 12) return false;
    ByteView v(head, size);
    const uint32_t box_size = v.u32();
    const uint32_t type = v.u32();
    if (box_size != 0 && box_size != 1 && box_size < 8) return false;
    if (type == box_type("ftyp")) return box_size >= 12 && !image_brand(v.u32());
    for (uint32_t t : {box_type("moov"), box_type("mdat"), box_type("free"), box_type("skip"),
                       box_type("wide")}) {
        if (type == t) return true;
    }
    return false;
}

Mp4Result read_mp4_file(platform::InputStream& file) {
    Mp4Result result;
    const uint64_t file_size = file.size();
    uint8_t head[12];
    if (file_size < 12 || !file.seek_to(0) || file.read(head, 12) != 12 ||
        !looks_like_mp4(head, 12)) {
        result.failure = OpenFailure::not_audio;
        return result;
    }
    uint64_t at = 0;
    for (int boxes = 0; boxes < kMaxTopBoxes; ++boxes) {
        TopBox box;
        bool past_end = false;
        if (!read_top_box(file, at, file_size, box, past_end)) break;
        if (box.type == box_type("moov")) {
            if (past_end || box.size > kMaxMovieBytes) break;
            std::vector<uint8_t> moov(static_cast<size_t>(box.size));
            if (!file.seek_to(static_cast<uint32_t>(box.body)) ||
                file.read(moov.data(), static_cast<uint32_t>(moov.size())) != moov.size())
                break;
            result = read_movie_box(ByteView(moov.data(), moov.size()), file_size);
            if (result.failure == OpenFailure::none && result.fragmented)
                read_fragments(file, box.body + box.size, file_size, result);
            return result;
        }
        if (past_end) break;
        at = box.body + box.size;
    }
    result.failure = OpenFailure::damaged;
    return result;
}

}  // namespace audio
