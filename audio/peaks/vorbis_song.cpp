/*
 * Reads the first logical stream of an Ogg file and checks its three Vorbis headers. It takes
 * channels and rate from the identification header and joins the headers with Xiph lacing into the
 * blob that open_vorbis_decoder() hands to libavcodec. The last granule comes from a scan of the
 * stream's pages.
 */
#include "audio/peaks/vorbis_song.h"

#include <cstring>

#include "audio/ffmpeg/avcodec_decoder.h"
#include "audio/ogg_page/ogg_packet_reader.h"
#include "audio/ogg_page/ogg_page.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

// Reads a little-endian 32-bit value, the way Vorbis stores its header fields.
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A header packet starts with its type byte, followed by the word vorbis.
bool is_header(const OggPacketReader::Packet& packet, uint8_t type) {
    return packet.size >= 7 && packet.data[0] == type &&
           std::memcmp(packet.data + 1, "vorbis", 6) == 0;
}

// Xiph lacing writes one 255 byte per full 255 and then the rest: a 300-byte packet gives 255, 45,
// and a 255-byte one gives 255, 0.
void lace(size_t size, std::vector<uint8_t>& out) {
    for (; size >= 255; size -= 255) out.push_back(255);
    out.push_back(static_cast<uint8_t>(size));
}

}  // namespace

std::optional<VorbisSong> read_vorbis_song(platform::InputStream& file) {
    VorbisSong song;
    if (ogg_first_packet_head(file, 7, song.serial) != std::string("\x01vorbis", 7))
        return std::nullopt;
    OggPacketReader reader(file, song.serial);
    std::vector<uint8_t> headers[3];
    // Expects types 1, 3 and 5 in turn: identification, comment, setup.
    for (int i = 0; i < 3; ++i) {
        OggPacketReader::Packet packet;
        // The headers come first, one after another, nothing lost between them.
        if (!reader.next(packet) || (i > 0 && packet.after_gap) ||
            !is_header(packet, static_cast<uint8_t>(2 * i + 1)))
            return std::nullopt;
        headers[i].assign(packet.data, packet.data + packet.size);
    }
    const std::vector<uint8_t>& id = headers[0];
    // The identification header must be at least 30 bytes, and its version field must be 0.
    if (id.size() < 30 || le32(id.data() + 7) != 0) return std::nullopt;
    song.channels = id[11];
    song.rate = static_cast<int32_t>(le32(id.data() + 12));
    if (song.channels < 1 || song.rate < 1) return std::nullopt;
    // The lacing opens with the packet count less one. The last packet's size is implied, so only
    // the first two are laced.
    song.setup.push_back(2);
    lace(headers[0].size(), song.setup);
    lace(headers[1].size(), song.setup);
    for (const auto& header : headers)
        song.setup.insert(song.setup.end(), header.begin(), header.end());
    song.last_granule = ogg_last_granule(file, song.serial);
    return song;
}

bool open_vorbis_decoder(const VorbisSong& song, AvcodecDecoder& decoder, std::string& reason) {
    return decoder.open(AvcodecDecoder::Codec::vorbis, song.setup, reason);
}

}  // namespace audio
