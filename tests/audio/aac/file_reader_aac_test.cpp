#include "audio/aac/file_reader_aac.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";

// The first frame whose sample on either channel passes 3000 in magnitude.
int64_t onset(const std::vector<int16_t>& samples, int channels) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 3000) return static_cast<int64_t>(i) / channels;
    return -1;
}

std::string box(const std::string& type, const std::string& body) {
    const uint32_t size = static_cast<uint32_t>(body.size() + 8);
    std::string out{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return out + type + body;
}

// Puts an iTunes gapless record into the movie box, as its first child (so it
// is the udta found first). The movie box must follow the media data, so no
// chunk offset moves.
std::string with_itunes_gapless(std::string mp4, const std::string& record) {
    const std::string zero4(4, '\0');
    const std::string item =
        box("----", box("mean", zero4 + "com.apple.iTunes") + box("name", zero4 + "iTunSMPB") +
                        box("data", std::string("\0\0\0\1", 4) + zero4 + record));
    const std::string udta = box("udta", box("meta", zero4 + box("ilst", item)));
    const size_t moov = mp4.find("moov") - 4;
    const uint32_t size = (uint8_t(mp4[moov]) << 24 | uint8_t(mp4[moov + 1]) << 16 |
                           uint8_t(mp4[moov + 2]) << 8 | uint8_t(mp4[moov + 3])) +
                          static_cast<uint32_t>(udta.size());
    EXPECT_EQ(moov + size, mp4.size() + udta.size()) << "the movie box must come last";
    mp4.replace(moov, 4,
                std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)});
    mp4.insert(moov + 8, udta);
    return mp4;
}

// Fixtures are made on first use, once per test program.
class AacFiles : public testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = new testing_support::TempDir; }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }

    // The fixture `name`, made when it is missing.
    static fs::path fixture(const std::string& name) {
        if (!fs::exists(file(name))) make(name);
        EXPECT_TRUE(fs::exists(file(name))) << name;
        return file(name);
    }

private:
    static void make(const std::string& name) {
        const std::string ff = "ffmpeg -nostdin -v error -y ";
        const std::string aac = " -c:a aac -b:a 128k -fflags +bitexact ";
        if (name == "onset.wav") {
            // 1 s of silence, 8 s of 1 kHz at -6 dBFS, 1 s of silence.
            // (Without dither, so every run encodes the same file.)
            run("sox -D -n -r 44100 -c 2 -b 16 " + q(name) + " synth 8 sine 1000 vol 0.5 pad 1 1");
        } else if (name == "edit_list.m4a") {
            run(ff + "-i " + q(fixture("onset.wav").filename()) + aac + q(name));
        } else if (name == "plain.m4a") {
            run(ff + "-i " + q(fixture("onset.wav").filename()) + aac + "-use_editlist 0 " +
                q(name));
        } else if (name == "exact.m4a" || name == "exact.aac") {
            run(ff + "-i " + q(fixture("onset.wav").filename()) + aac + "-aac_pns 0 " + q(name));
        } else if (name == "fragmented.m4a") {
            // A fragment every half second.
            run(ff + "-i " + q(fixture("onset.wav").filename()) + aac +
                "-movflags +frag_keyframe+empty_moov -frag_duration 500000 " + q(name));
        } else if (name == "onset.aac") {
            run(ff + "-i " + q(fixture("onset.wav").filename()) + aac + "-f adts " + q(name));
        } else if (name == "itunes.m4a") {
            // Priming 1024, padding 344, 441000 frames of music.
            write_bytes(file(name), with_itunes_gapless(
                                        read_bytes(fixture("plain.m4a")),
                                        " 00000000 00000400 00000158 000000000006BAA8 00000000"));
        } else if (name == "m22.m4a") {
            make_wav(file("m22.wav"), 22050, 1, 3);
            run(ff + "-i " + q("m22.wav") + aac + q(name));
        } else if (name == "s96.m4a") {
            make_wav(file("s96.wav"), 96000, 2, 2);
            run(ff + "-i " + q("s96.wav") + aac + q(name));
        } else if (name == "surround.m4a") {
            run(ff + "-f lavfi -i sine=f=440:d=2:r=48000 -ac 6" + aac + q(name));
        }
    }
    static inline testing_support::TempDir* dir_ = nullptr;
};

// The encoder's priming and padding go, however the file tells them: the
// music starts at the same frame as in the WAV it was made from, and the
// length is the WAV's. A raw ADTS file tells nothing: its length is what
// the decoder gives.
TEST_F(AacFiles, GaplessLengthAndOnsetMatchTheSource) {
    const std::vector<int16_t> wav = ffmpeg_decode(fixture("onset.wav"));
    const int64_t wav_onset = onset(wav, 2);
    ASSERT_GT(wav_onset, 44000);
    struct Case {
        const char* name;
        int64_t length;
    } cases[] = {{"edit_list.m4a", 441000},
                 {"itunes.m4a", 441000},
                 {"plain.m4a", 441000},
                 {"fragmented.m4a", 441000},
                 {"onset.aac", 431 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio::FileReaderAac r(device_path(fixture(c.name)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.channels(), 2);
        EXPECT_EQ(r.sample_rate(), 44100);
        EXPECT_EQ(r.length(), c.length);
        EXPECT_NEAR(r.bitrate(), 110000, 30000);  // 128 kbit/s, less in the silences
        const Pulled ours = pull_all(r, 4096);
        EXPECT_EQ(static_cast<int64_t>(ours.samples.size()), 2 * c.length);
        // The coder's pre-echo before so sudden a start may pass the threshold
        // a sample or two early; a priming left in or cut twice is 1024 off.
        EXPECT_NEAR(onset(ours.samples, 2), wav_onset, 2);
        EXPECT_TRUE(r.at_end());
        EXPECT_EQ(r.position(), r.length());
        // The same music as ffmpeg's decoder makes of it, trimmed the same way.
        std::vector<int16_t> theirs = ffmpeg_decode(file(c.name));
        const int64_t shift = onset(theirs, 2) - onset(ours.samples, 2);
        ASSERT_GE(shift, 0);
        theirs.erase(theirs.begin(), theirs.begin() + 2 * shift);
        EXPECT_GT(snr_db(theirs, ours.samples), 40.0);
    }
}

// A seek lands on the exact frame: what follows is what a decode from the
// start gives there, sample for sample. Only bands the encoder coded as
// noise may differ by a step or two of the least bit, as the decoder's noise
// generator cannot be wound back (files made without noise coding show it
// exact).
TEST_F(AacFiles, SeekEqualsTheLinearDecode) {
    struct Case {
        const char* name;
        int tolerance;
    } cases[] = {{"exact.m4a", 0},
                 {"exact.aac", 0},
                 {"edit_list.m4a", 4},
                 {"m22.m4a", 4},
                 {"fragmented.m4a", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio::FileReaderAac r(device_path(fixture(c.name)));
        ASSERT_TRUE(r.is_open());
        const int ch = r.channels();
        const std::vector<int16_t> linear = pull_all(r, 3000).samples;
        const int64_t length = r.length();
        ASSERT_EQ(static_cast<int64_t>(linear.size()), length * ch);
        for (int64_t p : {int64_t{0}, int64_t{1}, int64_t{1023}, int64_t{1024}, int64_t{2047},
                          int64_t{50001}, length / 2 + 7, length - 1500, length - 1}) {
            SCOPED_TRACE(p);
            r.seek(p);
            EXPECT_EQ(r.position(), p);
            const size_t want = std::min<size_t>(2500u * ch, linear.size() - p * ch);
            std::vector<int16_t> got;
            while (got.size() < want) {
                const audio::Block b = r.pull(std::min<int32_t>(700, (want - got.size()) / ch));
                if (b.empty()) break;
                const auto* s = reinterpret_cast<const int16_t*>(b.data.data());
                got.insert(got.end(), s, s + b.length() / 2);
            }
            ASSERT_EQ(got.size(), want);
            const std::vector<int16_t> there(linear.begin() + p * ch,
                                             linear.begin() + p * ch + want);
            EXPECT_LE(max_difference(got, there), c.tolerance);
            if (p < 1024) {
                EXPECT_EQ(got, there) << "from the first unit on, exactly";
            }
            EXPECT_EQ(r.position(), p + static_cast<int64_t>(want) / ch);
        }
        r.seek(length + 5);
        EXPECT_EQ(r.position(), length);
        EXPECT_TRUE(r.at_end());
        EXPECT_TRUE(r.pull(100).empty());
    }
}

// Mono stays mono (the library widens it to two equal channels), surround
// is mixed down to stereo, and a rate the encoder does not take is
// converted: positions then count converted frames.
TEST_F(AacFiles, ChannelsAndRatesComeOutAsTheChainTakesThem) {
    struct Case {
        const char* name;
        int channels, rate;
        double seconds;
    } cases[] = {{"m22.m4a", 1, 22050, 3}, {"surround.m4a", 2, 48000, 2}, {"s96.m4a", 2, 48000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio::FileReaderAac r(device_path(fixture(c.name)));
        ASSERT_TRUE(r.is_open());
        EXPECT_EQ(r.channels(), c.channels);
        EXPECT_EQ(r.sample_rate(), c.rate);
        EXPECT_NEAR(r.length(), c.seconds * c.rate, 2);
        const Pulled ours = pull_all(r, 5000);
        EXPECT_EQ(ours.channels, c.channels);
        EXPECT_EQ(ours.sample_rate, c.rate);
        EXPECT_LE(ours.max_block_frames, audio::FileReaderAac::kMaxPullFrames);
        EXPECT_EQ(static_cast<int64_t>(ours.samples.size()), r.length() * c.channels);
        EXPECT_TRUE(r.at_end());
        if (c.channels == 1) {
            EXPECT_GT(snr_db(ffmpeg_decode(file(c.name)), ours.samples), 40.0);
        }
    }
    // A seek in converted units lands where the decode from the start is.
    audio::FileReaderAac r(device_path(fixture("s96.m4a")));
    r.seek(48000);
    EXPECT_EQ(r.position(), 48000);
    EXPECT_EQ(static_cast<int64_t>(pull_all(r, 4096).samples.size()), 2 * (r.length() - 48000));
}

TEST_F(AacFiles, OpenAudioSourceNamesTheFormat) {
    for (const char* name : {"edit_list.m4a", "onset.aac"}) {
        auto source = audio::open_audio_source(device_path(fixture(name)));
        ASSERT_TRUE(source) << name;
        EXPECT_EQ(host::utf16_to_utf8(source->format_name()), "AAC");
    }
}

// The ringtone cut from an AAC song holds seconds 2 to 4 of it, found by
// their loudness, within 20 ms at both ends.
TEST_F(AacFiles, CutLiesWhereAsked) {
    if (!fs::exists(kCut)) GTEST_SKIP() << "tunelathe-cut is not built";
    ASSERT_TRUE(make_song(file("song.wav"), 8));
    ASSERT_TRUE(run("ffmpeg -nostdin -v error -y -i " + q("song.wav") + " -c:a aac -b:a 192k " +
                    q("song.m4a")));
    ASSERT_TRUE(run("ffmpeg -nostdin -v error -y -i " + q("song.wav") +
                    " -c:a aac -b:a 192k -f adts " + q("song.aac")));
    constexpr int kRate = 8000;
    const std::vector<int16_t> whole = ffmpeg_decode_mono(file("song.wav"), kRate);
    for (const char* name : {"song.m4a", "song.aac"}) {
        SCOPED_TRACE(name);
        fs::remove(file("ring.mp3"));
        ASSERT_TRUE(
            run("cd " + q("") + " && '" + kCut + "' " + name + " -s 2 -e 4 -q -o ring.mp3"));
        const std::vector<int16_t> ring = ffmpeg_decode_mono(file("ring.mp3"), kRate);
        const double found = find_in(whole, ring, kRate, 2, 1);
        EXPECT_NEAR(found, 2, 0.02);
        EXPECT_NEAR(found + double(ring.size()) / kRate, 4, 0.03);
    }
}

}  // namespace
