/*
 * Tests the Microsoft ADPCM and GSM WAV paths. It first runs the adpcm block arithmetic and
 * decoder on hand-made blocks. It then decodes whole files made by sox and ffmpeg through
 * open_audio_source and compares them with those tools' own decodes. Further cases write headers
 * byte by byte, or alter tool output, to check which files the readers refuse, that length is
 * bounded by the data, and that probing goes by content. The file fixture shares one temporary
 * folder and needs sox, ffmpeg and lame installed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio/source/open_audio_source.h"
#include "audio/wav/adpcm_block.h"
#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"
#include "audio/wav/wav_adpcm_reader.h"
#include "audio/wav/wav_gsm_reader.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

// Little-endian, as WAV headers store integers: le16(0x1234) gives 0x34 then 0x12.
std::string le16(int v) {
    return {char(v & 255), char((v >> 8) & 255)};
}
std::string le32(uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A Microsoft ADPCM WAV written byte by byte, for the header cases no tool makes.
std::string adpcm_wav(int channels, int block_align, int coefficient_count, uint32_t fact,
                      const std::string& data) {
    // Samples per block: two come from the header and the rest from 4-bit nibbles after 7 header
    // bytes per channel; mono 256 gives (256 − 7) * 2 + 2 = 500.
    const int spb = (block_align - 7 * channels) * 2 / channels + 2;
    // Fields in WAVEFORMATEX order: format tag 2, channels, rate, byte rate, block align, 4 bits,
    // extra size, then samples per block and coefficient count; each coefficient pair adds 4
    // bytes.
    std::string fmt = le16(2) + le16(channels) + le32(8000) + le32(4000) + le16(block_align) +
                      le16(4) + le16(4 + 4 * coefficient_count) + le16(spb) +
                      le16(coefficient_count);
    const int coefs[8][2] = {{256, 0}, {512, -256}, {0, 0},      {192, 64},
                             {240, 0}, {460, -208}, {392, -232}, {0, 0}};
    // Counts above 8 reuse the pairs cyclically through i % 8.
    for (int i = 0; i < coefficient_count; ++i)
        fmt += le16(coefs[i % 8][0]) + le16(coefs[i % 8][1]);
    // The data chunk size is the true size of data while fact is whatever the caller passes, so a
    // test can make them disagree.
    std::string body = "WAVEfmt " + le32(static_cast<uint32_t>(fmt.size())) + fmt + "fact" +
                       le32(4) + le32(fact) + "data" + le32(static_cast<uint32_t>(data.size())) +
                       data;
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(AdpcmBlock, FramesPerBlock) {
    // Mono 256 is the 500 of the formula above; stereo 1024 gives (1024 − 14) * 2 / 2 + 2 = 1012.
    EXPECT_EQ(audio::adpcm::frames_per_block(1, 4, 256), 500);
    EXPECT_EQ(audio::adpcm::frames_per_block(2, 4, 1024), 1012);
    EXPECT_EQ(audio::adpcm::frames_per_block(2, 4, 13), 0);  // no room for the stereo header
    // Zero also for three channels and for 0 bits per sample.
    EXPECT_EQ(audio::adpcm::frames_per_block(3, 4, 1024), 0);
    EXPECT_EQ(audio::adpcm::frames_per_block(1, 0, 256), 0);
}

TEST(AdpcmBlock, DecodesHeaderSamplesThenNibbles) {
    // Mono, predictor 0 (256, 0), delta 16, sample1 100, sample2 50, then 0x70:
    // code 7 gives 100 + 16 * 7 = 212, code 0 gives 212.
    const uint8_t block[8] = {0, 16, 0, 100, 0, 50, 0, 0x70};
    int16_t out[4] = {};
    // frames_per_block(1, 4, 8) is 4: two header samples plus the two nibbles of the one data
    // byte.
    audio::adpcm::decode_block(block, 1, 8, audio::adpcm::frames_per_block(1, 4, 8), out);
    // The header samples come out sample2 (50) before sample1 (100), then the high nibble before
    // the low.
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 212);
    EXPECT_EQ(out[3], 212);
    // A predictor index above 6 leaves the block silent.
    const uint8_t bad[8] = {7, 16, 0, 100, 0, 50, 0, 0x70};
    int16_t silent[4] = {};
    audio::adpcm::decode_block(bad, 1, 8, 4, silent);
    for (int16_t v : silent) EXPECT_EQ(v, 0);
}

TEST(AdpcmBlock, StepSizeStaysBoundedOnARunOfLoudCodes) {
    // Twelve codes 8 triple the step size each time, past what an int holds;
    // the two codes 7 behind them must still jump to the top, not restart small.
    const uint8_t block[14] = {0, 16, 0, 0, 0, 0, 0, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x77};
    int16_t out[16] = {};
    audio::adpcm::decode_block(block, 1, 14, audio::adpcm::frames_per_block(1, 4, 14), out);
    EXPECT_EQ(out[13], -32768);
    EXPECT_EQ(out[14], 32767);
    EXPECT_EQ(out[15], 32767);
}

class AdpcmGsmFiles : public testing::Test {
protected:
    // Runs once for the whole fixture; each ASSERT_TRUE stops the setup at the first tool command
    // that fails.
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        ASSERT_TRUE(make_wav(file("m8.wav"), 8000, 1, 2));
        ASSERT_TRUE(make_wav(file("s22.wav"), 22050, 2, 2));
        ASSERT_TRUE(run("sox " + q("m8.wav") + " -e ms-adpcm " + q("adpcm_m8.wav")));
        ASSERT_TRUE(
            run("ffmpeg -nostdin -y -i " + q("s22.wav") + " -c:a adpcm_ms " + q("adpcm_s22.wav")));
        ASSERT_TRUE(run("sox " + q("m8.wav") + " -e gsm-full-rate " + q("gsm.wav")));
        ASSERT_TRUE(run("sox " + q("s22.wav") + " -e gsm-full-rate " + q("gsm22.wav")));
    }
    static void TearDownTestSuite() { delete dir_; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }
    // Single quotes keep a path with spaces as one shell word.
    static std::string q(const std::string& name) { return "'" + file(name).string() + "'"; }

    // sox's own decode of a file, as 16-bit samples.
    static std::vector<int16_t> sox_decode(const std::string& name) {
        // The raw file stays beside the input in the temporary folder; an odd trailing byte is
        // dropped by the division.
        if (!run("sox " + q(name) + " -t raw -e signed -b 16 " + q(name + ".raw"))) return {};
        const std::string bytes = read_bytes(file(name + ".raw"));
        std::vector<int16_t> samples(bytes.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Made in SetUpTestSuite and deleted in TearDownTestSuite, so every test of the fixture sees
    // the same files.
    static inline testing_support::TempDir* dir_ = nullptr;
};

TEST_F(AdpcmGsmFiles, AdpcmDecodesLikeSoxAndFfmpeg) {
    struct Case {
        const char* name;
        int channels, rate, frames_per_block;
        int64_t length;
        std::vector<int16_t> reference;
    };
    Case cases[] = {
        // sox: 256-byte mono blocks, exact fact count 16000 -> 32 whole blocks.
        {"adpcm_m8.wav", 1, 8000, 500, 32, sox_decode("adpcm_m8.wav")},
        // ffmpeg: 1024-byte stereo blocks, fact padded to whole blocks.
        {"adpcm_s22.wav", 2, 22050, 1012, 44, ffmpeg_decode(file("adpcm_s22.wav"))},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = audio::open_audio_source(device_path(file(c.name)));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->format_name(), u"ADPCM");
        audio::AudioReader& r = *source->reader();
        EXPECT_EQ(r.channels(), c.channels);
        EXPECT_EQ(r.sample_rate(), c.rate);
        EXPECT_EQ(r.bits_per_sample(), 16);
        // length() counts blocks, not samples: 16000 samples / 500 = 32, and ffmpeg's 44100 stereo
        // frames padded to whole 1012-frame blocks give 44.
        EXPECT_EQ(r.length(), c.length);
        // Asking for far more frames than a block holds still returns one block, hence
        // frames_per_block.
        const audio::Block one = source->output()->pull(100000);
        EXPECT_EQ(audio::frames(one), c.frames_per_block);
        // The single pull moved the reader, so it returns to the start before the full decode.
        r.seek(0);
        const Pulled pcm = pull_all(*source->output(), 4096);
        ASSERT_FALSE(c.reference.empty());
        const std::vector<int16_t> ours(pcm.samples.begin(), pcm.samples.end());
        EXPECT_EQ(ours.size(), static_cast<size_t>(c.length) * c.frames_per_block * c.channels);
        // Allows one step of difference against the reference decode.
        EXPECT_LE(max_difference(c.reference, ours), 1);
    }
}

TEST_F(AdpcmGsmFiles, GsmDecodesExactlyLikeSox) {
    auto source = audio::open_audio_source(device_path(file("gsm.wav")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format_name(), u"GSM");
    audio::AudioReader& r = *source->reader();
    // 50 blocks over 2 s at 8000 Hz is 320 samples a block, so one second is 25 units.
    EXPECT_EQ(r.length(), 50);
    EXPECT_DOUBLE_EQ(r.duration_seconds(), 2.0);
    EXPECT_EQ(r.units_from_seconds(1.0), 25);
    const Pulled pcm = pull_all(*source->output(), 1000);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sample_rate, 8000);
    // Unlike ADPCM, GSM must match sox sample for sample.
    EXPECT_EQ(pcm.samples, sox_decode("gsm.wav"));
    EXPECT_TRUE(r.at_end());
}

TEST_F(AdpcmGsmFiles, SeekByBlocks) {
    // Used without a decoder, the reader yields the raw 65-byte blocks.
    audio::WavGsmReader r(device_path(file("gsm.wav")));
    const audio::Block all = r.pull(1000);
    ASSERT_EQ(all.length(), 50u * 65);
    // Once all blocks are read, a pull returns an empty block.
    EXPECT_TRUE(r.pull(1).empty());
    r.seek(20);
    EXPECT_EQ(r.position(), 20);
    r.seek(20);  // the current block: nothing moves
    const audio::Block b = r.pull(3);
    ASSERT_EQ(b.length(), 3u * 65);
    // The three blocks read after seek(20) are the same bytes as blocks 20 to 22 of the first
    // read.
    EXPECT_EQ(std::memcmp(b.data.data(), all.data.data() + 20 * 65, b.length()), 0);
    EXPECT_EQ(r.position(), 23);
    // A seek past the end stops at the block count, 50.
    r.seek(1000);
    EXPECT_EQ(r.position(), 50);
    EXPECT_TRUE(r.at_end());
}

TEST_F(AdpcmGsmFiles, RefusesHeadersOutsideTheFormat) {
    const std::string data(4 * 256, '\0');
    write_bytes(file("seven.wav"), adpcm_wav(1, 256, 7, 2000, data));
    write_bytes(file("eight.wav"), adpcm_wav(1, 256, 8, 2000, data));
    // A stereo block align of 10 cannot hold the 14 header bytes.
    write_bytes(file("tiny_blocks.wav"), adpcm_wav(2, 10, 7, 2000, data));
    std::string no_fact = read_bytes(file("gsm.wav"));
    // Renaming the chunk id hides the fact chunk from the reader.
    no_fact.replace(no_fact.find("fact"), 4, "junk");
    write_bytes(file("gsm_no_fact.wav"), no_fact);

    // Seven coefficients open while eight are refused; GSM at 22050 Hz and each reader on the
    // other's format are refused too.
    EXPECT_TRUE(audio::WavAdpcmReader(device_path(file("seven.wav"))).is_open());
    EXPECT_FALSE(audio::WavAdpcmReader(device_path(file("eight.wav"))).is_open());
    EXPECT_FALSE(audio::WavAdpcmReader(device_path(file("tiny_blocks.wav"))).is_open());
    EXPECT_FALSE(audio::WavGsmReader(device_path(file("gsm_no_fact.wav"))).is_open());
    EXPECT_FALSE(audio::WavGsmReader(device_path(file("gsm22.wav"))).is_open());  // 22050 Hz
    EXPECT_FALSE(audio::WavGsmReader(device_path(file("adpcm_m8.wav"))).is_open());
    EXPECT_FALSE(audio::WavAdpcmReader(device_path(file("gsm.wav"))).is_open());
}

TEST_F(AdpcmGsmFiles, LengthNeverPromisesMoreThanTheData) {
    // A fact count of a million samples over 4 blocks of data.
    write_bytes(file("bogus_fact.wav"), adpcm_wav(1, 256, 7, 1000000, std::string(4 * 256, '\0')));
    audio::WavAdpcmReader r(device_path(file("bogus_fact.wav")));
    ASSERT_TRUE(r.is_open());
    // length follows the data, 4 blocks, not 1000000 / 500 = 2000.
    EXPECT_EQ(r.length(), 4);
    audio::DecoderAdpcm stage;
    audio::connect(r, &stage);
    EXPECT_EQ(pull_all(stage, 500).samples.size(), 4u * 500);
    EXPECT_TRUE(r.at_end());
}

TEST_F(AdpcmGsmFiles, ProbingGoesByContentNotByName) {
    // lame writes an MP3 under a .wav name; the next two copies put GSM and ADPCM under .mp3 and
    // .ogg names.
    ASSERT_TRUE(run("lame --quiet -t -b 32 " + q("m8.wav") + " " + q("song.wav")));  // an MP3
    codec_support::write_bytes(file("speech.mp3"), read_bytes(file("gsm.wav")));
    codec_support::write_bytes(file("music.ogg"), read_bytes(file("adpcm_m8.wav")));
    const std::pair<const char*, const char16_t*> cases[] = {
        {"song.wav", u"mp3"}, {"speech.mp3", u"GSM"}, {"music.ogg", u"ADPCM"}, {"m8.wav", u"PCM"}};
    for (const auto& [name, format] : cases) {
        auto source = audio::open_audio_source(device_path(file(name)));
        ASSERT_TRUE(source) << name;
        EXPECT_EQ(source->format_name(), format) << name;
        // The display name is the file name whatever format was found.
        EXPECT_EQ(source->display_name(), host::w(name));
    }
    codec_support::write_bytes(file("nothing.wav"), std::string(100, '\0'));
    // 100 zero bytes match no format, so no source is made.
    EXPECT_FALSE(audio::open_audio_source(device_path(file("nothing.wav"))));
}

}  // namespace
