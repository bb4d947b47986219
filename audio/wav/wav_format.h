#pragma once
// WavFormat: the parsed header of a RIFF WAVE file, and the parse itself.
//
// The parse is shared by every WAV-based reader. A format subclass reads its
// own fields behind the 16 basic bytes of the fmt chunk (read_extension) and
// anything it needs between the fmt and data chunks, such as a fact chunk
// (read_chunks); the parse then finds the data chunk. All values in the file
// are little-endian. Bytes come from the file and are untrusted: every read is
// checked, and a failure only refuses the file, with the reason in `failure`.
#include <cstdint>

#include "audio/flow/open_failure.h"

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

struct WavFormat {
    uint16_t format_tag = 0;
    int32_t channels = 0;
    uint32_t sample_rate = 0;
    uint32_t average_bytes_per_second = 0;
    // Bytes per sample frame for PCM, bytes per compressed block otherwise.
    uint16_t block_align = 0;
    int32_t bits_per_sample = 0;
    uint32_t riff_size = 0;
    uint32_t fmt_size = 0;
    // The data chunk's size field as stored (0 or negative in some files).
    int32_t data_size = 0;
    // File offset of the first byte of the data chunk's contents.
    uint32_t data_start = 0;
    // The data size of an RF64 file's ds64 chunk; 0 in a RIFF file.
    uint64_t ds64_data_size = 0;

    // Why parse() refused the file: not_audio when it is no RIFF WAVE file,
    // unsupported when the subclass set `unsupported`, damaged otherwise.
    OpenFailure failure = OpenFailure::none;
    // Set by read_extension() or read_chunks() when refusing a WAV whose codec
    // or variant this format does not read (rather than a broken header).
    bool unsupported = false;

    virtual ~WavFormat() = default;

    // Reads the fields that follow the 16 basic bytes and checks the format
    // tag; adds the bytes read to `bytes_read`. False refuses the file. The
    // base accepts every format and reads nothing.
    virtual bool read_extension(platform::InputStream& file, uint32_t& bytes_read);
    // Reads what the format needs after the fmt chunk (a fact chunk, say) and
    // validates itself. The file stands right behind the fmt chunk. False
    // refuses the file. The base needs nothing.
    virtual bool read_chunks(platform::InputStream& file);
    // Whether the parse also takes RF64 / BW64 files (a ds64 chunk first,
    // holding the 64-bit sizes) and chunks before "fmt ". The base does not.
    virtual bool lenient() const { return false; }

    // Parses the file from its start: "RIFF", size, "WAVE", "fmt " and its
    // size in that order, the basic fields, the extension, the rest of the fmt
    // chunk skipped, read_chunks(), then the "data" chunk. Leaves the file at
    // data_start. False when any step fails.
    bool parse(platform::InputStream& file);

private:
    bool parse_header(platform::InputStream& file);
    bool read_ds64(platform::InputStream& file);
};

// Moves through the chunks from the current position until the one named `id`
// (4 characters) and leaves the file at its first content byte, with its size
// in `size`. A chunk of odd size is followed by a pad byte, which is skipped.
// False when a header cannot be read or a chunk reaches past 4 GiB.
bool find_chunk(platform::InputStream& file, const char* id, uint32_t& size);

// Little-endian reads; false on a short read.
bool read_u16(platform::InputStream& file, uint16_t& value);
bool read_u32(platform::InputStream& file, uint32_t& value);

}  // namespace audio
