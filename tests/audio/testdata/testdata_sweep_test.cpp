// Every real file of the shared test data through open_audio_source: valid
// files open with the format, channels, rate and length ffprobe saw; broken
// ones are refused or read to their end without a crash or a stall.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "audio/convert/pcm_converter.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "manifest_rows.h"
#include "read_to_end.h"

namespace fs = std::filesystem;

namespace {

// Our format name for what ffprobe saw, or "" for formats outside ours.
std::string expected_format(const manifest::Probe& p, const std::string& what) {
    if (p.codec == "mp3" || p.codec == "mp2" || p.codec == "mp1") return "mp3";
    if (p.codec == "vorbis") return "Vorbis";
    if (p.codec == "musepack7" || p.codec == "musepack8") return "MPC";
    if (p.codec == "adpcm_ms") return "ADPCM";
    if (p.codec == "gsm_ms") return "GSM";
    if ((p.codec == "pcm_s16le" || p.codec == "pcm_u8") &&
        what.find("tag=0x0001") != std::string::npos)
        return "PCM";
    // FLAC native or in Ogg, Opus in Ogg, AAC bare (ADTS) or in MP4; not in
    // other containers.
    if (p.codec == "flac" && (p.container == "flac" || p.container == "ogg")) return "FLAC";
    if (p.codec == "opus" && p.container == "ogg") return "Opus";
    if (p.codec == "aac" && (p.container == "aac" || p.container == "mov")) return "AAC";
    return "";
}

// The channels and rate a reader of that format gives for what ffprobe saw:
// the FLAC, Opus and AAC readers fold to stereo, FLAC at a rate the player
// takes, Opus decodes at 48 kHz.
int expected_channels(const std::string& format, const manifest::Probe& p) {
    const bool folded = format == "FLAC" || format == "Opus" || format == "AAC";
    return folded ? std::min(p.channels, 2) : p.channels;
}
int expected_rate(const std::string& format, const manifest::Probe& p) {
    if (format == "FLAC") return audio::PcmConverter::output_rate_for(p.rate);
    if (format == "Opus") return 48000;
    return p.rate;
}

// Files whose outcome differs from their label on purpose, and why. They are
// still opened, driven to their end and checked for stalls.
const std::map<std::string, std::string> kOnPurpose = {
    {"mutagen/multipage-setup.ogg",
     "Tremor refuses its setup header (ffmpeg reports an overread too)"},
    {"taglib/rf64.wav", "RF64 is read by the WAV codec reader, in frames, not as plain PCM"},
    {"tinytag/gsm_6_10.wav", "GSM is taken at 8000 Hz only"},
    {"minimp3/l3-he_mode.bit", "switches between mono and stereo; frames must match the first"},
    {"tinytag/no_audio_data_compressed.wav",
     "MP3 in WAV with an empty data chunk: no audio at all"},
    {"taglib/multiplex.ogg", "Theora with a Vorbis stream: its audio is read"},
    {"mutagen/sample_length.oggtheora", "Theora with a Vorbis stream: its audio is read"},
    {"mp4parse-rust/short-cenc.mp4", "encrypted AAC: refused rather than decoded as noise"},
};

// What one source gives when driven the way the conversion job drives it; a
// step that moves nothing while the reader is not at its end would hang the job.
manifest::Drive drive(audio::AudioSource& source) {
    return manifest::drive_to_end(*source.reader(), *source.output());
}

// Sample frames ffmpeg decodes from a file.
int64_t ffmpeg_frames(const fs::path& file, int channels) {
    return static_cast<int64_t>(codec_support::ffmpeg_decode(file).size()) / std::max(channels, 1);
}

// One frame of each format, in seconds.
double frame_seconds(const std::string& format, const audio::AudioReader& r) {
    const double rate = std::max(r.sample_rate(), 1);
    if (format == "Vorbis") return 2048 / rate;
    if (format == "MPC") return 1152 / rate;
    if (format == "FLAC") return 1 / rate;  // lengths count samples
    return r.seconds_from_units(1);         // ADPCM and GSM: one block; PCM: one byte
}

TEST(Testdata, EveryFileIsOpenedOrRefusedSoundly) {
    const auto rows = manifest::rows();
    ASSERT_GT(rows.size(), 300u) << "shared test data missing at " << TL_TESTDATA_DIR;
    int opened = 0, refused = 0;
    for (const manifest::Row& row : rows) {
        SCOPED_TRACE(row.file + " [" + row.validity + "]");
        const fs::path path = fs::path(TL_TESTDATA_DIR) / row.file;
        auto source = audio::open_audio_source(codec_support::device_path(path));
        const auto probe = manifest::probe_of(row.what);
        const std::string want = probe ? expected_format(*probe, row.what) : "";
        const bool valid = row.valid();

        if (!source) {
            ++refused;
            // Bare FLAC frames without the stream's header (a capture that
            // starts mid-stream) have no length to read them by.
            const bool headerless = want == "FLAC" && !probe->seconds;
            if (valid && !want.empty() && !headerless && !kOnPurpose.count(row.file))
                ADD_FAILURE() << "refused, expected " << want;
            continue;
        }
        ++opened;
        audio::AudioReader& r = *source->reader();
        const std::string format = host::utf16_to_utf8(source->format_name());
        const manifest::Drive d = drive(*source);
        EXPECT_FALSE(d.stalled) << "the reader stopped short of its end without saying so";
        if (kOnPurpose.count(row.file)) continue;
        if (row.validity == "no-audio" || row.other_codec()) {
            EXPECT_EQ(d.frames, 0) << "opened as " << format;
            continue;
        }
        if (!valid || want.empty()) continue;

        EXPECT_EQ(format, want);
        EXPECT_EQ(r.channels(), expected_channels(want, *probe));
        EXPECT_EQ(r.sample_rate(), expected_rate(want, *probe));
        if (!probe->seconds || format != want) continue;
        if (format == "Opus" || format == "AAC") {
            // ffprobe's duration of these still holds the Opus pre-skip, the
            // AAC priming an MP4's gapless record removes, or (bare AAC) a
            // guess from the bitrate; their own sweeps compare the lengths
            // with those taken into account. Here: every frame is delivered.
            EXPECT_EQ(d.frames, r.length()) << "frames delivered";
            continue;
        }
        if (format == "mp3") {
            // An MP3 length is file bytes at the average bitrate, and ffprobe's
            // duration of a file without an information frame is such an
            // estimate too: compare the decoded frames with ffmpeg's instead.
            // libmad cannot decode a first frame whose bit reservoir lies
            // before it, nor a last frame cut short; ffmpeg fills those in.
            const int64_t theirs = ffmpeg_frames(path, r.channels());
            EXPECT_NEAR(d.frames, theirs, 3 * 1152) << "decoded frames";
            continue;
        }
        EXPECT_NEAR(r.duration_seconds(), *probe->seconds, frame_seconds(format, r) + 0.0015);
    }
    EXPECT_GT(opened, 150);
    EXPECT_GT(refused, 50);
}

// Inputs that once crashed or hung a reader (ours or its library), kept in
// the project's own fixtures: each is refused or read to its end.
TEST(Testdata, RegressionFixturesOpenOrRefuseSoundly) {
    const fs::path folder = fs::path(TL_FIXTURES_DIR) / "audio";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++replayed;
        auto source = audio::open_audio_source(codec_support::device_path(entry.path()));
        if (!source) continue;
        source->reader()->bitrate();
        EXPECT_FALSE(drive(*source).stalled);
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
