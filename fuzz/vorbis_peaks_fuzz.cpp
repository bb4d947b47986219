// The overview's Ogg Vorbis path on arbitrary files: our Ogg packet reader,
// the headers handed to libavcodec, and the decode of two parts, the second
// found by bisecting the pages and placed by their granule positions.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/ffmpeg/avcodec_decoder.h"
#include "audio/ogg_page/ogg_page.h"
#include "audio/peaks/vorbis_peaks.h"
#include "fuzz/audio_fuzz_support.h"
#include "platform/services/file_stream.h"

namespace {

// The input with the checksum of every page in it made right, so that
// mutations reach the packets instead of ending at the pages' checksums.
std::vector<uint8_t> with_page_checksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t at = 0; at < bytes.size();) {
        audio::OggPageHeader page;
        const size_t left = bytes.size() - at;
        if (!audio::parse_ogg_page_header(bytes.data() + at, left, page) ||
            size_t{page.header_bytes} + page.body_bytes > left) {
            ++at;
            continue;
        }
        const size_t whole = size_t{page.header_bytes} + page.body_bytes;
        const uint32_t crc = audio::ogg_page_crc(bytes.data() + at, whole);
        for (int i = 0; i < 4; ++i) bytes[at + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
        at += whole;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every other input keeps its checksums as they are.
    const std::vector<uint8_t> fixed =
        size % 2 == 0 ? with_page_checksums(data, size) : std::vector<uint8_t>(data, data + size);
    const std::u16string path = fuzz_input_file(fixed.data(), fixed.size());
    std::optional<audio::VorbisSong> song;
    {
        platform::FileStream file(path, platform::FileStream::mode_read);
        song = audio::read_vorbis_song(file);
    }
    if (!song) return 0;
    // The reader's length normally; a file without one is read to its end.
    const int64_t length =
        song->last_granule > 0 ? std::min<int64_t>(song->last_granule, 1 << 24) : int64_t{1} << 24;
    const audio::PeakScale scale = audio::PeakScale::of(song->rate, 100, false);
    const std::atomic<bool> stop{false};
    for (const int64_t from : {int64_t{0}, length / 2}) {
        audio::AvcodecDecoder decoder;
        std::string reason;
        if (!audio::open_vorbis_decoder(*song, decoder, reason)) return 0;
        audio::PeakBins bins(scale, from);
        audio::decode_vorbis_peaks(path, *song, decoder, from, from == 0 ? length / 2 : length,
                                   bins, stop, {});
        if (bins.first_pair() + int64_t(bins.ranges().size()) > scale.pairs_for(length) + 1)
            __builtin_trap();
    }
    return 0;
}
