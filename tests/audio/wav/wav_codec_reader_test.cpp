// The WAV codecs read through the PCM converter: files made by sox at test
// time, decoded by our reader and compared sample by sample with sox's own
// decode to 16 bits (no dither); exact seeks; and the headers refused, with
// the reason each refusal gives.
#include "audio/wav/wav_codec_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/wav/wav_bytes.h"
#include "codec_support.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

using audio::frames;

namespace fs = std::filesystem;

namespace {

using namespace wav_bytes;

// sox's decode of `file` to 16-bit interleaved samples, with `effects`.
std::vector<int16_t> sox_decode(const fs::path& file, const std::string& effects = "") {
    // The raw output sits beside the fixture. -D turns off sox's dither so the reference is a
    // plain conversion that can be compared within one or two steps.
    const fs::path raw = file.string() + ".raw";
    if (!codec_support::run("sox '" + file.string() + "' -D -b 16 -e signed-integer -t raw '" +
                            raw.string() + "' " + effects)) {
        // An empty vector is the failure signal, which callers check with
        // ASSERT_FALSE(reference.empty()).
        return {};
    }
    const std::string bytes = codec_support::read_bytes(raw);
    // Two bytes make one sample, so an odd trailing byte is dropped.
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return samples;
}

// A sweep and a tone per channel at about -4 dB, `seconds` long.
bool make_fixture(const fs::path& out, const std::string& encoding, int rate, int channels,
                  double seconds = 0.6) {
    // The first channel gets a 200 to 2500 Hz sweep and each further channel a tone at 300 + 170c
    // Hz, e.g. 470 Hz and 640 Hz for the second and third channels, so channels can't be mistaken
    // for each other.
    std::string tones = " sine 200-2500";
    for (int c = 1; c < channels; ++c) tones += " sine " + std::to_string(300 + 170 * c);
    // sox -n synthesises from nothing, and the encoding options before the output name decide the
    // file's codec. Returns false when the command fails, which callers turn into an assertion.
    return codec_support::run("sox -n -r " + std::to_string(rate) + " -c " +
                              std::to_string(channels) + " " + encoding + " '" + out.string() +
                              "' synth " + std::to_string(seconds) + tones + " gain -4");
}

// Each test writes into its own isolated home, and file() overwrites the same name on every call,
// so a case's bytes replace the previous case's.
class WavCodecReaderTest : public testing::Test {
protected:
    fs::path dir() const { return home_.root(); }
    std::u16string file(const std::string& bytes, const std::string& name = "t.wav") {
        testing_support::write_file(dir() / name, bytes);
        return codec_support::device_path(dir() / name);
    }
    testing_support::IsolatedHome home_;
};

// Each case builds a fresh fixture with sox, decodes it with sox as the reference, then checks the
// reader's reported format, length and every pulled sample against it.
TEST_F(WavCodecReaderTest, DecodesLikeSox) {
    if (!codec_support::run("sox --version")) GTEST_SKIP() << "no sox";
    struct Case {
        const char* encoding;
        int rate, channels;
        const char* format;
        int out_rate, out_channels;
        // The reference: sox's decode with these effects, and how close.
        const char* effects;
        int max_difference;
    } cases[] = {
        {"-b 24", 44100, 2, "PCM 24-bit", 44100, 2, "", 1},
        {"-b 32", 48000, 1, "PCM 32-bit", 48000, 1, "", 1},
        {"-e floating-point -b 32", 22050, 2, "Float 32-bit", 22050, 2, "", 1},
        {"-e floating-point -b 64", 8000, 1, "Float 64-bit", 8000, 1, "", 1},
        {"-e a-law", 8000, 1, "A-law", 8000, 1, "", 0},
        {"-e mu-law", 8000, 2, "mu-law", 8000, 2, "", 0},
        {"-e ima-adpcm", 22050, 1, "IMA ADPCM", 22050, 1, "", 0},
        {"-e ima-adpcm", 8000, 2, "IMA ADPCM", 8000, 2, "", 0},
        {"-b 8", 11025, 3, "PCM 8-bit", 11025, 2, "remix 1v0.5858,3v0.4142 2v0.5858,3v0.4142", 2},
        // Front pair at full level, centre and the back pair at -3 dB, LFE
        // dropped, scaled by one side's sum (1 + 2 x 0.7071).
        {"-b 16", 48000, 6, "PCM 16-bit", 48000, 2,
         "remix 1v0.4142,3v0.2929,5v0.2929 2v0.4142,3v0.2929,6v0.2929", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + std::to_string(c.rate) + " Hz " +
                     std::to_string(c.channels) + " ch");
        // The same path is reused by every case, so each make_fixture call replaces the previous
        // file.
        const fs::path path = dir() / "fixture.wav";
        ASSERT_TRUE(make_fixture(path, c.encoding, c.rate, c.channels));
        const std::vector<int16_t> reference = sox_decode(path, c.effects);
        ASSERT_FALSE(reference.empty());

        audio::WavCodecReader reader(codec_support::device_path(path));
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(reader.format_name(), host::w(c.format));
        EXPECT_EQ(reader.channels(), c.out_channels);
        EXPECT_EQ(reader.sample_rate(), c.out_rate);
        // The output is 16-bit in every case, whatever the stored depth or codec.
        EXPECT_EQ(reader.bits_per_sample(), 16);
        // sox writes 0.6 s exactly; its IMA decode runs on to the end of the
        // last block, which the fact chunk cuts.
        EXPECT_EQ(reader.length(), c.rate * 6 / 10);
        EXPECT_NEAR(reader.duration_seconds(), 0.6, 1e-9);

        const codec_support::Pulled out = codec_support::pull_all(reader, 1000);
        EXPECT_EQ(out.channels, c.out_channels);
        EXPECT_EQ(out.sample_rate, c.out_rate);
        // A downmix cuts channels but not frames: the 6-channel 48000 Hz case gives 28800 frames
        // times 2, or 57600 samples.
        EXPECT_EQ(out.samples.size(), size_t(reader.length()) * c.out_channels);
        // The 3-channel case weights each side 0.5858 and the third channel 0.4142, i.e. 1 and
        // 0.7071 divided by 1.7071. Tolerances are 0 for A-law, mu-law and IMA, 1 for PCM and
        // float rounding, and 2 for the downmixes.
        EXPECT_LE(codec_support::max_difference(out.samples, reference), c.max_difference);
        // Pulling until empty must leave the reader at its end with the position on the last frame
        // count.
        EXPECT_TRUE(reader.at_end());
        EXPECT_EQ(reader.position(), reader.length());
    }
}

// A rate the encoder does not take is resampled; the length follows the rate
// exactly and the signal stays what sox's own resampler makes of it.
TEST_F(WavCodecReaderTest, ResamplesRatesTheEncoderDoesNotTake) {
    if (!codec_support::run("sox --version")) GTEST_SKIP() << "no sox";
    struct Case {
        int rate, out_rate;
    } cases[] = {{96000, 48000}, {88200, 44100}, {6000, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const fs::path path = dir() / "fixture.wav";
        // One second of 24-bit stereo makes the file's length equal to its rate, e.g. 96000
        // frames.
        ASSERT_TRUE(make_fixture(path, "-b 24", c.rate, 2, 1.0));
        audio::WavCodecReader reader(codec_support::device_path(path));
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(reader.sample_rate(), c.out_rate);
        // Length and position count input frames, so a 96000 Hz file reports 96000 even though
        // 48000 frames come out.
        EXPECT_EQ(reader.length(), c.rate) << "units stay the file's frames";
        const codec_support::Pulled out = codec_support::pull_all(reader, 4096);
        // For example, 88200 Hz in gives 44100 stereo frames, 88200 samples; 6000 Hz is raised to
        // 8000.
        EXPECT_EQ(out.samples.size(), size_t(c.out_rate) * 2) << "exactly one second";
        const auto reference = sox_decode(path, "rate -h " + std::to_string(c.out_rate));
        // Two resamplers never agree sample for sample, so the signal is judged by a 40 dB
        // signal-to-noise floor against sox's high-quality rate effect.
        EXPECT_GT(codec_support::snr_db(reference, out.samples), 40);
        EXPECT_EQ(reader.position(), reader.length());
    }
}

// A seek lands on the very frame asked for, inside an IMA ADPCM block too,
// and pumping moves the position by the frames asked for.
TEST_F(WavCodecReaderTest, SeeksAreExact) {
    if (!codec_support::run("sox --version")) GTEST_SKIP() << "no sox";
    for (const char* encoding : {"-e ima-adpcm", "-b 24", "-e mu-law"}) {
        SCOPED_TRACE(encoding);
        const fs::path path = dir() / "fixture.wav";
        // 0.6 s at 8000 Hz stereo gives 4800 frames, the bound used below.
        ASSERT_TRUE(make_fixture(path, encoding, 8000, 2));
        const std::vector<int16_t> reference = sox_decode(path);
        audio::WavCodecReader reader(codec_support::device_path(path));
        ASSERT_TRUE(reader.is_open());
        // The frames come out of order, including 0 and the last frame 4799, so each seek must
        // work from wherever the previous one left the reader.
        for (int64_t frame : {int64_t{1234}, int64_t{505}, int64_t{0}, int64_t{4799}}) {
            reader.seek(frame);
            EXPECT_EQ(reader.position(), frame);
            const audio::Block b = reader.pull(300);
            ASSERT_FALSE(b.empty()) << frame;
            const auto* s = reinterpret_cast<const int16_t*>(b.data.data());
            // A pull may give back more than asked, so only the first 300 frames are checked. At
            // frame 4799 only 1 frame remains.
            const int64_t n = std::min<int64_t>(frames(b), 300);
            EXPECT_EQ(n, std::min<int64_t>(300, 4800 - frame));
            for (int64_t i = 0; i < n * 2; ++i) {
                // Samples interleave two channels, so frame f's first sample sits at index 2f in
                // the reference.
                ASSERT_NEAR(s[i], reference[size_t(frame * 2 + i)], 1) << frame << " + " << i / 2;
            }
            EXPECT_EQ(reader.position(), frame + n);
        }
        // A seek far past the end puts the reader at its end, where pulls give nothing.
        reader.seek(1 << 30);
        EXPECT_TRUE(reader.at_end());
        EXPECT_TRUE(reader.pull(10).empty());
        // Seeking back must reopen reading after the reader has hit the end.
        reader.seek(100);
        struct Count : audio::DataSink {
            int64_t frames = 0;
            void on_data(const audio::Block& b) override { frames += audio::frames(b); }
        } sink;
        audio::connect(reader, &sink);
        // From frame 100, pumping 2500 frames lands on 2600 and returns true because the full
        // count was sent.
        EXPECT_TRUE(reader.pump(2500));
        EXPECT_EQ(reader.position(), 2600);
        EXPECT_EQ(sink.frames, 2500);
        // Only 4800 - 2600 = 2200 frames remain, so the pump returns false and the sink's total
        // becomes 2500 + 2200 = 4700.
        EXPECT_FALSE(reader.pump(5000)) << "the data ends first";
        EXPECT_EQ(sink.frames, 4700);
        // The sink is declared after the reader and so is destroyed first; detaching here keeps
        // the reader from holding it past that.
        audio::connect(reader, nullptr);
    }
}

// Headers built byte by byte: what is taken, and why the rest is refused.
TEST_F(WavCodecReaderTest, HeadersAndRefusals) {
    // 600 bytes are 100 frames of 2 channels times 3 bytes. The byte value itself is irrelevant
    // because only lengths are checked.
    const std::string s24(600, '\x11');  // 100 frames of 24-bit stereo
    const std::string fmt24 = chunk("fmt ", fmt16(1, 2, 44100, 24));
    // The extensible header around sub-format `tag`.
    auto extensible = [](int tag, int channels, int bits) {
        // 16 basic bytes, a cbSize of 22, the valid bits, a channel mask of 3, the sub-format tag
        // as the GUID's first two bytes, then a fixed 14-byte tail: 40 bytes in all. The
        // unknown-GUID case keeps the first 26 bytes and swaps the tail for 16 other bytes, and
        // the cut-short case stops at 30.
        return fmt16(0xFFFE, channels, 44100, bits) + u16(22) + u16(bits) + u32(3) + u16(tag) +
               std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    };
    // Block align 36, 4 bits, cbSize 2, and 65 samples per block: a 4-byte header carries one
    // sample and 32 bytes of 4-bit codes carry 64. The data lengths below follow from that: 90
    // bytes is two blocks plus 18 bytes that add no frames (length 130), and 72 bytes is two whole
    // blocks that the fact chunk cuts to 60.
    const std::string ima_fmt =  // 36-byte mono blocks of 65 frames
        u16(0x11) + u16(1) + u32(8000) + u32(4000) + u16(36) + u16(4) + u16(2) + u16(65);
    // The RIFF size and the data size field are both 0xFFFFFFFF, so the 600-byte data length can
    // only come from the ds64 chunk. Its seven u32s are a 64-bit RIFF size, a 64-bit data size, a
    // 64-bit sample count and a table length.
    const std::string rf64 =
        "RF64" + u32(0xFFFFFFFF) + "WAVE" +
        chunk("ds64", u32(0) + u32(0) + u32(600) + u32(0) + u32(0) + u32(0) + u32(0)) + fmt24 +
        chunk("data", s24, 0xFFFFFFFF);
    struct Case {
        const char* what;
        std::string bytes;
        audio::OpenFailure why;
        // 0 for the refused cases, where the length is never checked.
        int64_t length;
    } cases[] = {
        {"24-bit PCM", riff(fmt24 + chunk("data", s24)), audio::OpenFailure::none, 100},
        {"chunks before fmt", riff(chunk("JUNK", "abcd") + fmt24 + chunk("data", s24)),
         audio::OpenFailure::none, 100},
        {"RF64 with its sizes in ds64", rf64, audio::OpenFailure::none, 100},
        {"extensible float", riff(chunk("fmt ", extensible(3, 2, 32)) + chunk("data", s24)),
         audio::OpenFailure::none, 75},
        {"IMA ADPCM, two blocks and a part",
         riff(chunk("fmt ", ima_fmt) + chunk("data", std::string(90, '\0'))),
         audio::OpenFailure::none, 130},
        {"IMA ADPCM with a fact count",
         riff(chunk("fmt ", ima_fmt) + chunk("fact", u32(60)) +
              chunk("data", std::string(72, '\0'))),
         audio::OpenFailure::none, 60},
        {"MP3 in WAV", riff(chunk("fmt ", fmt16(0x55, 2, 44100, 0)) + chunk("data", s24)),
         audio::OpenFailure::unsupported, 0},
        {"extensible of an unknown GUID",
         riff(chunk("fmt ", extensible(1, 2, 24).substr(0, 26) + std::string(16, 'x')) +
              chunk("data", s24)),
         audio::OpenFailure::unsupported, 0},
        {"extensible IMA ADPCM", riff(chunk("fmt ", extensible(0x11, 2, 4)) + chunk("data", s24)),
         audio::OpenFailure::unsupported, 0},
        {"64 channels", riff(chunk("fmt ", fmt16(1, 64, 44100, 16)) + chunk("data", s24)),
         audio::OpenFailure::unsupported, 0},
        {"500 Hz", riff(chunk("fmt ", fmt16(1, 2, 500, 24)) + chunk("data", s24)),
         audio::OpenFailure::unsupported, 0},
        {"no channels", riff(chunk("fmt ", fmt16(1, 0, 44100, 24)) + chunk("data", s24)),
         audio::OpenFailure::damaged, 0},
        {"5-byte integer samples", riff(chunk("fmt ", fmt16(1, 2, 44100, 40)) + chunk("data", s24)),
         audio::OpenFailure::damaged, 0},
        {"float of 24 bits", riff(chunk("fmt ", fmt16(3, 2, 44100, 24)) + chunk("data", s24)),
         audio::OpenFailure::damaged, 0},
        {"IMA block that is no whole group",
         riff(chunk("fmt ", u16(0x11) + u16(1) + u32(8000) + u32(4000) + u16(38) + u16(4)) +
              chunk("data", s24)),
         audio::OpenFailure::damaged, 0},
        {"extensible cut short",
         riff(chunk("fmt ", extensible(1, 2, 24).substr(0, 30)) + chunk("data", s24)),
         audio::OpenFailure::damaged, 0},
        {"header cut inside fmt", riff(fmt24 + chunk("data", s24)).substr(0, 30),
         audio::OpenFailure::damaged, 0},
        {"no data chunk", riff(fmt24), audio::OpenFailure::damaged, 0},
        {"RIFF of another kind", "RIFF" + u32(100) + "AVI LIST", audio::OpenFailure::not_audio, 0},
        {"text", "just some words\n", audio::OpenFailure::not_audio, 0},
    };
    // Every case is written to the same t.wav and opened through file().
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::WavCodecReader reader(file(c.bytes));
        EXPECT_EQ(reader.open_failure(), c.why);
        // open_failure and is_open must agree: open exactly when the reason is none.
        EXPECT_EQ(reader.is_open(), c.why == audio::OpenFailure::none);
        if (!reader.is_open()) {
            // A refused reader still answers calls, behaving as an empty source at its end.
            EXPECT_TRUE(reader.at_end());
            EXPECT_TRUE(reader.pull(100).empty());
            continue;
        }
        EXPECT_EQ(reader.length(), c.length);
        // For the extensible float case this is 75 frames times 2, or 150 samples.
        EXPECT_EQ(codec_support::pull_all(reader).samples.size(),
                  size_t(c.length) * size_t(reader.channels()));
    }
    // A missing file is reported as unreadable, a reason none of the byte-built cases produces.
    EXPECT_EQ(audio::WavCodecReader(u"\\no\\such.wav").open_failure(),
              audio::OpenFailure::unreadable);
}

// Samples at the edges of each codec's range: rounding to 16 bits is to the
// nearest and saturates; a float that is no number is silence.
TEST_F(WavCodecReaderTest, SampleValuesAtTheEdges) {
    // Copies the float's bits into an integer so u32 writes them little-endian, as a WAV float
    // sample is stored.
    auto f32 = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u32(u);
    };
    struct Case {
        const char* what;
        std::string fmt, data;
        std::vector<int16_t> want;
    } cases[] = {
        {"24-bit",
         fmt16(1, 1, 8000, 24),
         std::string("\x7F\x00\x00\x81\x00\x00\xFF\xFF\x7F\x00\x00\x80\xFF\xFF\xFF", 15),
         {0, 1, 32767, -32768, 0}},
        {"32-bit",
         fmt16(1, 1, 8000, 32),
         u32(0x00008001) + u32(0x7FFFFFFF) + u32(0x80000000),
         {1, 32767, -32768}},
        {"float",
         fmt16(3, 1, 8000, 32),
         f32(0.5f) + f32(-1.0f) + f32(2.0f) + f32(-7.0f) + u32(0x7FC00000),
         {16384, -32768, 32767, -32768, 0}},
        {"A-law", fmt16(6, 1, 8000, 8), "\xD5\x55\x2A\xAA", {8, -8, -32256, 32256}},
        {"mu-law", fmt16(7, 1, 8000, 8), std::string("\xFF\x7F\x00\x80", 4), {0, 0, -32124, 32124}},
    };
    // Worked values for 24-bit: 0x00007F is 127/256 of a 16-bit step and rounds to 0, 0x000081 is
    // 129/256 and rounds to 1, 0x7FFFFF saturates at 32767, and 0xFFFFFF is -1/256 and rounds to
    // 0. For 32-bit, 0x8001 is 32769/65536 and rounds to 1. For float, 0.5 gives 16384, 2.0 and
    // -7.0 saturate, and the quiet NaN gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets the minimal header: fmt first, then data, inside a RIFF.
        audio::WavCodecReader reader(file(riff(chunk("fmt ", c.fmt) + chunk("data", c.data))));
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(codec_support::pull_all(reader).samples, c.want);
    }
}

}  // namespace
