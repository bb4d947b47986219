// Every WAV file of the shared test data through open_audio_source, judged by
// its manifest row: a valid file of a codec we read opens with at most two
// channels at an encoder rate and the length ffprobe saw; a valid file of a
// codec we lack is refused as unsupported; a broken one is refused with a
// reason or read to its end without a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "audio/convert/pcm_converter.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "manifest_rows.h"
#include "read_to_end.h"

namespace fs = std::filesystem;

namespace {

// The codecs of ours, by ffprobe's names (pcm_f24le is its name for 24 valid
// bits in a 4-byte integer container).
const std::set<std::string> kOurs = {"pcm_u8",    "pcm_s16le", "pcm_s24le",     "pcm_s32le",
                                     "pcm_f24le", "pcm_f32le", "pcm_f64le",     "pcm_alaw",
                                     "pcm_mulaw", "adpcm_ms",  "adpcm_ima_wav", "gsm_ms"};

TEST(WavTestdata, EveryWavIsJudgedByItsRow) {
    const auto rows = manifest::rows();
    if (rows.empty()) GTEST_SKIP() << "no shared test data at " << TL_TESTDATA_DIR;
    int converted = 0;
    for (const manifest::Row& row : rows) {
        if (!row.file.ends_with(".wav")) continue;
        SCOPED_TRACE(row.file + " [" + row.validity + "]");
        audio::OpenFailure why = audio::OpenFailure::none;
        auto source = audio::open_audio_source(
            codec_support::device_path(fs::path(TL_TESTDATA_DIR) / row.file), &why);
        auto probe = manifest::probe_of(row.what);
        if (probe && probe->container != "wav") probe.reset();
        const bool probed = probe.has_value();
        const std::string codec = probed ? probe->codec : "";
        const int channels = probed ? probe->channels : 0;
        const int rate = probed ? probe->rate : 0;
        const bool valid = row.valid();
        // GSM is read as the handheld wrote it: mono at 8000 Hz.
        const bool ours = kOurs.count(codec) && !(codec == "gsm_ms" && rate != 8000);

        if (!source) {
            EXPECT_NE(why, audio::OpenFailure::none);
            EXPECT_NE(why, audio::OpenFailure::unreadable);
            if (valid && ours) ADD_FAILURE() << "refused, " << int(why);
            if (valid && probed && !ours) {
                EXPECT_EQ(why, audio::OpenFailure::unsupported);
            }
            continue;
        }
        const manifest::Drive d = manifest::drive_to_end(*source->reader(), *source->output());
        const int64_t out_frames = d.frames;
        EXPECT_FALSE(d.stalled) << "the reader stopped short of its end without saying so";
        if (!valid || !ours) continue;

        const audio::AudioReader& r = *source->reader();
        const std::string format = host::utf16_to_utf8(source->format_name());
        const bool as_stored = format == "PCM" || format == "ADPCM" || format == "GSM";
        EXPECT_EQ(r.channels(), std::min(channels, 2)) << format;
        EXPECT_EQ(r.sample_rate(), as_stored ? rate : audio::PcmConverter::output_rate_for(rate))
            << format;
        if (probe->seconds) {
            EXPECT_NEAR(r.duration_seconds(), *probe->seconds, r.seconds_from_units(1) + 0.0015)
                << format;
        }
        if (!as_stored) {
            ++converted;
            // The converted output lasts exactly as long as the file's frames.
            EXPECT_EQ(out_frames, (r.length() * r.sample_rate() + rate / 2) / rate) << format;
        }
    }
    EXPECT_GT(converted, 10) << "the WAVs beyond 16-bit PCM were read";
}

}  // namespace
