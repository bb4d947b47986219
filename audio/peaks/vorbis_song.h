#pragma once
// What libavcodec's Vorbis decoder needs of an Ogg Vorbis song to decode any
// part of it: the stream's serial, its format, and its three header packets
// laced together as the decoder takes them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

class AvcodecDecoder;

struct VorbisSong {
    uint32_t serial = 0;
    int32_t channels = 0;
    int32_t rate = 0;
    // The identification, comment and setup packets, Xiph-laced.
    std::vector<uint8_t> setup;
    // The granule position of the stream's last page: its length in samples
    // when the stream starts at granule 0.
    int64_t last_granule = -1;
};

// The song in `file` when the file starts with a Vorbis stream whose three
// headers are whole; nullopt otherwise.
std::optional<VorbisSong> read_vorbis_song(platform::InputStream& file);

// Opens `decoder` for the song; false when libavcodec cannot be loaded or
// refuses the headers (`reason` says which).
bool open_vorbis_decoder(const VorbisSong& song, AvcodecDecoder& decoder, std::string& reason);

}  // namespace audio
