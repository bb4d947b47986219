// Decodes a whole file to nothing, two ways, to measure what our reader and
// stage chain costs over the bare library:
//   tunelathe-decode-bench chain FILE   open_audio_source, then pull PCM to the end
//   tunelathe-decode-bench bare FILE    the format's library in its plain loop
// Prints the sample frames decoded and a checksum, so both can be compared.
//   tunelathe-decode-bench seek FILE N  N times: open_audio_source, seek to the
//                                       middle, pull the first block; prints
//                                       the median and the slowest in ms
#include <FLAC/stream_decoder.h>
#include <gsm.h>
#include <mad.h>
#include <mpc/mpcdec.h>
#include <neaacdec.h>
#include <opusfile.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/mp4/mp4_file.h"
#include "audio/source/open_audio_source.h"
#include "audio/wav/adpcm_block.h"
#include "host/core/text.h"
#include "platform/services/file_stream.h"

using audio::frames;

namespace {

// Counts decoded frames and a sampled checksum, so the chain and bare runs of the same file can be
// compared.
struct Tally {
    int64_t frames = 0;
    uint64_t sum = 0;
    void add(const int16_t* s, size_t n, int channels) {
        // n counts interleaved samples, so 4096 stereo samples add 2048 frames.
        frames += static_cast<int64_t>(n) / channels;
        // Every 97th sample of the buffer, counted from its first, is added as an unsigned 16-bit
        // value; the sum wraps modulo 2^64.
        for (size_t i = 0; i < n; i += 97) sum += static_cast<uint16_t>(s[i]);
    }
};

// Reads a whole file into memory.
std::vector<uint8_t> slurp(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end (ate) makes tellg the file size; the max with 0 turns a failed open's -1
    // into an empty vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Saturates to the int16 range: 40000 becomes 32767, and -40000 becomes -32768.
int16_t clip(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// Device paths start at the root; the default root is the host's "/".
std::u16string device_path(const char* path) {
    // Device paths are made absolute and then converted from UTF-8 to UTF-16.
    return host::utf8_to_utf16(std::filesystem::absolute(path).string());
}

// Decodes through the program's own source and stage chain until an empty block ends the stream;
// it fails only when the file cannot be opened.
bool chain(const char* path, Tally& t) {
    auto source = audio::open_audio_source(device_path(path));
    if (!source) return false;
    for (audio::Block b = source->output()->pull(4096); !b.empty();
         b = source->output()->pull(4096))
        t.add(reinterpret_cast<const int16_t*>(b.data.data()), b.length() / 2, b.channels);
    return true;
}

// Takes the bytes by value because it appends to them.
void bare_mp3(std::vector<uint8_t> bytes, Tally& t) {
    // libmad needs MAD_BUFFER_GUARD zero bytes after the data to decode the last frame.
    bytes.resize(bytes.size() + MAD_BUFFER_GUARD, 0);
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, bytes.data(), bytes.size());
    // 1152 samples is the largest MPEG audio frame, and there are at most two channels.
    std::vector<int16_t> pcm(1152 * 2);
    for (;;) {
        if (mad_frame_decode(&frame, &stream) != 0) {
            // Recoverable errors, such as a bad frame, are skipped. Any other error ends the loop,
            // including running out of buffer at the end of the file.
            if (MAD_RECOVERABLE(stream.error)) continue;
            break;
        }
        mad_synth_frame(&synth, &frame);
        const int n = synth.pcm.length, ch = synth.pcm.channels;
        for (int c = 0; c < ch; ++c)
            for (int i = 0; i < n; ++i)
                pcm[i * ch + c] = clip(synth.pcm.samples[c][i] >> (MAD_F_FRACBITS - 15));
        t.add(pcm.data(), static_cast<size_t>(n) * ch, ch);
    }
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
}

// Vorbis through Tremor's file API; a file that fails to open leaves the tally empty.
void bare_ogg(const char* path, Tally& t) {
    OggVorbis_File vf;
    FILE* f = std::fopen(path, "rb");
    if (!f || ov_open(f, &vf, nullptr, 0) != 0) return;
    const int ch = ov_info(&vf, -1)->channels;
    std::vector<char> buf(8192 * 2 * ch);
    int link = 0;
    // ov_read returns bytes, so dividing by 2 gives 16-bit samples; it returns 0 at the end and a
    // negative value on error, and either ends the loop.
    for (long got; (got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), &link)) > 0;)
        t.add(reinterpret_cast<int16_t*>(buf.data()), static_cast<size_t>(got) / 2, ch);
    ov_clear(&vf);
}

// Musepack: each decoded frame is float PCM, scaled to 16 bits.
void bare_mpc(const char* path, Tally& t) {
    mpc_reader reader;
    if (mpc_reader_init_stdio(&reader, path) != MPC_STATUS_OK) return;
    if (mpc_demux* d = mpc_demux_init(&reader)) {
        mpc_streaminfo si;
        mpc_demux_get_info(d, &si);
        const int ch = static_cast<int>(si.channels);
        std::vector<MPC_SAMPLE_FORMAT> buf(MPC_DECODER_BUFFER_LENGTH);
        std::vector<int16_t> pcm(MPC_DECODER_BUFFER_LENGTH);
        for (;;) {
            mpc_frame_info fi;
            fi.buffer = buf.data();
            // fi.bits == -1 marks the end of the stream.
            if (mpc_demux_decode(d, &fi) != MPC_STATUS_OK || fi.bits == -1) break;
            const size_t n = static_cast<size_t>(fi.samples) * ch;
            // Full scale is ±1.0, so 1.0 * 32768 = 32768 clips to 32767.
            for (size_t i = 0; i < n; ++i) pcm[i] = clip(static_cast<int32_t>(buf[i] * 32768.0f));
            t.add(pcm.data(), n, ch);
        }
        mpc_demux_exit(d);
    }
    mpc_reader_exit_stdio(&reader);
}

// Called by libFLAC for each decoded frame; it reduces every sample to 16 bits and adds the frame
// to the Tally passed as client data.
FLAC__StreamDecoderWriteStatus flac_write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* data) {
    auto* t = static_cast<Tally*>(data);
    const int ch = static_cast<int>(frame->header.channels);
    const int n = static_cast<int>(frame->header.blocksize);
    // For example, 24-bit audio gives a shift of 8 (a right shift), and 8-bit audio gives -8
    // (multiplied by 256).
    const int shift = static_cast<int>(frame->header.bits_per_sample) - 16;
    // thread_local and static, so the buffer is reused across callbacks and grows only when a
    // frame is larger.
    static thread_local std::vector<int16_t> pcm;
    pcm.resize(static_cast<size_t>(n) * ch);
    for (int c = 0; c < ch; ++c)
        for (int i = 0; i < n; ++i)
            pcm[static_cast<size_t>(i) * ch + c] =
                clip(shift >= 0 ? buffer[c][i] >> shift : buffer[c][i] * (1 << -shift));
    t->add(pcm.data(), pcm.size(), ch);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}
// Ignores decoder errors, so decoding goes on where libFLAC can recover.
void flac_error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

void bare_flac(const char* path, bool ogg, Tally& t) {
    FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
    // Native FLAC and Ogg FLAC share one init signature, so one call handles both.
    const auto init = ogg ? FLAC__stream_decoder_init_ogg_file : FLAC__stream_decoder_init_file;
    if (init(d, path, flac_write, nullptr, flac_error, &t) == FLAC__STREAM_DECODER_INIT_STATUS_OK)
        FLAC__stream_decoder_process_until_end_of_stream(d);
    // Deleting also runs when init fails, so the decoder is freed either way.
    FLAC__stream_decoder_delete(d);
}

void bare_opus(const char* path, Tally& t) {
    int error = 0;
    OggOpusFile* of = op_open_file(path, &error);
    if (!of) return;
    // Mono is read as it is; any other channel count is downmixed by op_read_stereo to two
    // channels.
    const int ch = op_head(of, -1)->channel_count == 1 ? 1 : 2;
    // 5760 samples per channel is 120 ms at 48 kHz, the most one Opus packet decodes to, here for
    // two channels.
    std::vector<int16_t> buf(5760 * 2);
    // Both reads return samples per channel, so got is multiplied by ch.
    for (int got;
         (got = ch == 1 ? op_read(of, buf.data(), static_cast<int>(buf.size()), nullptr)
                        : op_read_stereo(of, buf.data(), static_cast<int>(buf.size()))) > 0;)
        t.add(buf.data(), static_cast<size_t>(got) * ch, ch);
    op_free(of);
}

// The data chunk of a WAV file, found by a plain chunk walk.
bool wav_data(const std::vector<uint8_t>& b, size_t& at, size_t& size, int& channels, int& align) {
    // Little-endian 32-bit read; the top byte is widened to uint32_t before the 24-bit shift.
    auto u32 = [&](size_t p) {
        return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | uint32_t(b[p + 3]) << 24;
    };
    // Starts after the 12-byte RIFF/WAVE header. Each step skips the 8-byte chunk header, the
    // body, and one pad byte when the size is odd.
    for (size_t p = 12; p + 8 <= b.size(); p += 8 + u32(p + 4) + (u32(p + 4) & 1)) {
        if (!std::memcmp(&b[p], "fmt ", 4)) {
            // The fmt body's channel count is at byte 2; only its low byte is read.
            channels = b[p + 10];
            // Block align, at byte 12 of the fmt body.
            align = b[p + 20] | b[p + 21] << 8;
        }
        if (!std::memcmp(&b[p], "data", 4)) {
            at = p + 8;
            // The size is clamped to the bytes present, so a truncated file is read only up to its
            // end.
            size = std::min<size_t>(u32(p + 4), b.size() - at);
            return true;
        }
    }
    return false;
}

void bare_gsm(const std::vector<uint8_t>& b, Tally& t) {
    size_t at, size;
    int ch, align;
    if (!wav_data(b, at, size, ch, align)) return;
    gsm g = gsm_create();
    int one = 1;
    // WAV49 selects the WAV packing, in which 65 bytes hold two frames: the first is read at
    // offset 0 and the second at 33.
    gsm_option(g, GSM_OPT_WAV49, &one);
    int16_t pcm[320];
    // Only whole 65-byte blocks are decoded, each giving 2 × 160 = 320 samples, added as mono.
    for (size_t p = at; p + 65 <= at + size; p += 65) {
        gsm_decode(g, const_cast<gsm_byte*>(&b[p]), pcm);
        gsm_decode(g, const_cast<gsm_byte*>(&b[p + 33]), pcm + 160);
        t.add(pcm, 320, 1);
    }
    gsm_destroy(g);
}

void bare_adpcm(const std::vector<uint8_t>& b, Tally& t) {
    size_t at, size;
    int ch, align;
    if (!wav_data(b, at, size, ch, align)) return;
    // The frames per block follow from the channel count and the block align read from fmt.
    const int spb = audio::adpcm::frames_per_block(ch, 4, align);
    std::vector<int16_t> pcm(static_cast<size_t>(spb) * ch);
    // Decodes one block of align bytes at a time; a trailing partial block is not decoded.
    for (size_t p = at; p + align <= at + size; p += align) {
        audio::adpcm::decode_block(&b[p], ch, align, spb, pcm.data());
        t.add(pcm.data(), pcm.size(), ch);
    }
}

// AAC in MP4: the library reads no container, so our box reader places the
// access units; then the library's plain loop over them (no gapless trim).
void bare_aac(const char* path, const std::vector<uint8_t>& bytes, Tally& t) {
    platform::FileStream file(device_path(path), platform::FileStream::mode_read);
    const audio::Mp4Result mp4 = audio::read_mp4_file(file);
    if (mp4.failure != audio::OpenFailure::none) return;
    NeAACDecHandle h = NeAACDecOpen();
    NeAACDecConfigurationPtr c = NeAACDecGetCurrentConfiguration(h);
    c->outputFormat = FAAD_FMT_16BIT;
    // Asks FAAD to fold multichannel audio down to stereo.
    c->downMatrix = 1;
    NeAACDecSetConfiguration(h, c);
    // Copied because NeAACDecInit2 takes a non-const pointer.
    std::vector<uint8_t> config = mp4.track.decoder_config;
    unsigned long rate = 0;
    unsigned char channels = 0;
    if (NeAACDecInit2(h, config.data(), static_cast<unsigned long>(config.size()), &rate,
                      &channels) >= 0) {
        for (const audio::AccessUnit& u : mp4.track.samples) {
            NeAACDecFrameInfo fi;
            const auto* pcm = static_cast<const int16_t*>(
                NeAACDecDecode(h, &fi, const_cast<uint8_t*>(&bytes[u.offset]), u.size));
            // Frames with an error or no output are skipped; fi.samples counts all channels'
            // samples together.
            if (!fi.error && pcm && fi.samples) t.add(pcm, fi.samples, fi.channels);
        }
    }
    NeAACDecClose(h);
}

// The bare loops pick the library by the file's first bytes, without our probe.
bool bare(const char* path, Tally& t) {
    std::vector<uint8_t> bytes = slurp(path);
    auto starts = [&](const char* magic) {
        // Requires at least 4 bytes even for the 3-byte "MP+".
        return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, std::strlen(magic)) == 0;
    };
    // Looks for a string anywhere in the first `within` bytes.
    auto has = [&](const char* magic, size_t within) {
        const auto end =
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(within, bytes.size()));
        return std::search(bytes.begin(), end, magic, magic + std::strlen(magic)) != end;
    };
    // The order matters: Ogg FLAC and Opus must be ruled out before any other OggS stream goes to
    // Vorbis.
    if (starts("fLaC")) {
        bare_flac(path, false, t);
    } else if (starts("OggS") && has("\x7F"
                                     "FLAC",
                                     64)) {
        bare_flac(path, true, t);
    } else if (starts("OggS") && has("OpusHead", 64)) {
        bare_opus(path, t);
    } else if (starts("OggS")) {
        bare_ogg(path, t);
    } else if (bytes.size() >= 8 && std::memcmp(&bytes[4], "ftyp", 4) == 0) {
        bare_aac(path, bytes, t);
    } else if (starts("MPCK") || starts("MP+")) {
        bare_mpc(path, t);
    } else if (starts("RIFF") && bytes.size() > 22) {
        // Reads the format tag at bytes 20–21, which assumes fmt is the first chunk. Tag 2 goes to
        // the ADPCM loop, tag 49 goes to GSM, and any other tag is reported as undecodable.
        const int tag = bytes[20] | bytes[21] << 8;
        if (tag == 2)
            bare_adpcm(bytes, t);
        else if (tag == 49)
            bare_gsm(bytes, t);
        else
            return false;
    } else {
        // Anything not matched above is handed to libmad as MP3.
        bare_mp3(std::move(bytes), t);
    }
    return true;
}

// Open, seek to the middle and the first block, `runs` times.
int seek(const char* path, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto source = audio::open_audio_source(device_path(path));
        if (!source) return 1;
        // Moves the reader to the middle of its length, then resets the source before the first
        // pull.
        source->reader()->seek(source->reader()->length() / 2);
        source->reset();
        // An open failure or an empty first block ends every run with code 1.
        if (source->output()->pull(4096).empty()) return 1;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    // ms.size() / 2 is the upper middle for an even count; for example, 4 runs report the
    // third-fastest.
    std::printf("median %.2f ms, slowest %.2f ms\n", ms[ms.size() / 2], ms.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "seek") == 0) {
        // atoi gives 0 for a non-number, so max makes at least one run.
        const int code = seek(argv[2], std::max(1, std::atoi(argv[3])));
        if (code != 0) std::fprintf(stderr, "cannot open and seek %s\n", argv[2]);
        return code;
    }
    // strcmp returns nonzero on a mismatch, so anything but "chain" or "bare" prints the usage and
    // returns 2.
    if (argc != 3 || (std::strcmp(argv[1], "chain") && std::strcmp(argv[1], "bare"))) {
        std::fprintf(stderr, "usage: tunelathe-decode-bench chain|bare FILE | seek FILE N\n");
        return 2;
    }
    Tally t;
    const bool ok = std::strcmp(argv[1], "chain") == 0 ? chain(argv[2], t) : bare(argv[2], t);
    if (!ok) {
        std::fprintf(stderr, "cannot decode %s\n", argv[2]);
        return 1;
    }
    // A file the bare loop only partly decodes still prints its totals here; only an unopenable
    // source or an unknown WAV tag fails.
    std::printf("%lld frames, checksum %llu\n", static_cast<long long>(t.frames),
                static_cast<unsigned long long>(t.sum));
    return 0;
}
