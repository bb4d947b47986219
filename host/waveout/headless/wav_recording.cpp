/*
 * Writes a WAV file that stays readable while it grows: open truncates it and writes a header with
 * zero data bytes, and each append writes its bytes at the end, then rewrites the header with the
 * new sizes and flushes. close leaves the stream with cleared error flags for the next open.
 */
#include "host/waveout/headless/wav_recording.h"

#include <array>
#include <limits>

namespace host {

namespace {

constexpr uint32_t header_bytes = 44;

// Little-endian, as the header fields are stored.
void put_u16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
    put_u16(p, v & 0xFFFF);
    put_u16(p + 2, v >> 16);
}

std::array<uint8_t, header_bytes> make_header(const WaveFormat& f, uint32_t data_bytes) {
    std::array<uint8_t, header_bytes> h{'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                        'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    // The RIFF size counts everything after its first 8 bytes: 1000 data bytes give 1036.
    put_u32(&h[4], header_bytes - 8 + data_bytes);
    put_u16(&h[20], f.format_tag);
    put_u16(&h[22], f.channels);
    put_u32(&h[24], f.samples_per_sec);
    put_u32(&h[28], f.avg_bytes_per_sec);
    put_u16(&h[32], f.block_align);
    put_u16(&h[34], f.bits_per_sample);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    put_u32(&h[40], data_bytes);
    return h;
}

}  // namespace

bool WavRecording::open(const std::filesystem::path& path, const WaveFormat& format) {
    close();
    // in together with out lets append seek back to rewrite the header; trunc makes that mode
    // create a missing file.
    file_.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    if (!file_) return false;
    format_ = format;
    data_bytes_ = 0;
    const auto header = make_header(format_, 0);
    file_.write(reinterpret_cast<const char*>(header.data()), header.size());
    file_.flush();
    if (!file_) close();
    return is_open();
}

bool WavRecording::append(std::span<const uint8_t> bytes) {
    if (!is_open()) return false;
    // Keeps the RIFF size (header_bytes - 8 + data) within uint32; a refused append writes
    // nothing.
    if (bytes.size() > std::numeric_limits<uint32_t>::max() - header_bytes - data_bytes_)
        return false;
    file_.seekp(0, std::ios::end);
    file_.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    data_bytes_ += static_cast<uint32_t>(bytes.size());
    const auto header = make_header(format_, data_bytes_);
    file_.seekp(0);
    file_.write(reinterpret_cast<const char*>(header.data()), header.size());
    file_.flush();
    return static_cast<bool>(file_);
}

void WavRecording::close() {
    if (file_.is_open()) file_.close();
    // clear drops fail flags left by a failed open or write.
    file_.clear();
}

}  // namespace host
