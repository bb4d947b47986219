/*
 * Tests the MP3 file reader, alone and chained to the MP3 decoder, on files made once per suite
 * with lame and sox, and on byte-level edits of them: a tag in front, junk with false syncs, runs
 * of frames cut short, random bytes and a program. The reader's format, byte-counted length and
 * bitrate are checked against how the files were made, and the decoder's PCM against ffmpeg's by
 * signal to noise ratio. Chain connects the reader to the decoder, so pulling or pumping the
 * decoder draws frames from the reader. Every test shares one temporary directory that lives until
 * the suite ends.
 */
#include "audio/mp3/file_reader_mp3.h"

#include <gtest/gtest.h>

#include <memory>

#include "audio/mp3/decoder_mp3.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

class Mp3Files : public testing::Test {
protected:
    // Runs once before the first test, so every test sees the same encoded files; an external tool
    // that fails stops the setup there.
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        const fs::path d = dir_->path();
        ASSERT_TRUE(make_wav(d / "s44.wav", 44100, 2, 3));
        ASSERT_TRUE(make_wav(d / "m22.wav", 22050, 1, 2));
        // -t: no information frame, so ffmpeg and we decode the same frames.
        ASSERT_TRUE(run("lame -t --cbr -b 128 " + q(d / "s44.wav") + " " + q(d / "cbr128.mp3")));
        // 32 kbit/s mono from a 22050 Hz source is an MPEG-2 stream, and the next command's
        // resampling to 8000 Hz makes it MPEG-2.5; both have 576-sample frames.
        ASSERT_TRUE(run("lame -t --cbr -b 32 -m m " + q(d / "m22.wav") + " " + q(d / "mpeg2.mp3")));
        ASSERT_TRUE(run("lame -t --cbr -b 16 -m m --resample 8 " + q(d / "m22.wav") + " " +
                        q(d / "mpeg25.mp3")));
        // Long enough (over 100000 bytes) for the bitrate to be sampled across the file.
        ASSERT_TRUE(run("sox -n -r 44100 -b 16 -c 2 " + q(d / "noise.wav") +
                        " synth 20 pinknoise vol 0.3 tremolo 0.5 90"));
        // Without -t this variable-bitrate file begins with lame's information frame, which the
        // reader is expected to leave out of the audio.
        ASSERT_TRUE(run("lame -V 2 " + q(d / "noise.wav") + " " + q(d / "vbr.mp3")));
    }
    // Frees the shared directory after the last test.
    static void TearDownTestSuite() { delete dir_; }

    // Single quotes make the shell pass each path as one argument.
    static std::string q(const fs::path& p) { return "'" + p.string() + "'"; }
    static fs::path file(const std::string& name) { return dir_->path() / name; }

    // Reader and decoder joined as the "mp3" source joins them.
    struct Chain {
        // Members are built in declaration order, reader before decoder, so both exist when the
        // body connects them.
        explicit Chain(const fs::path& p) : reader(device_path(p)) {
            audio::connect(reader, &decoder);
        }
        audio::FileReaderMp3 reader;
        audio::DecoderMp3 decoder;
    };

    // Inline so the static needs no definition outside the class; null outside the suite's
    // lifetime.
    static inline testing_support::TempDir* dir_ = nullptr;
};

TEST_F(Mp3Files, CbrStereoOpensAndDecodesLikeFfmpeg) {
    Chain chain(file("cbr128.mp3"));
    audio::FileReaderMp3& r = chain.reader;
    ASSERT_TRUE(r.is_open());
    EXPECT_EQ(r.channels(), 2);
    EXPECT_EQ(r.sample_rate(), 44100);
    EXPECT_EQ(r.bitrate(), 128000);
    // Length and position are counted in bytes: at 128 kbit/s one second is 128000 / 8 = 16000
    // bytes, as units_from_seconds gives.
    EXPECT_EQ(r.length(), static_cast<int64_t>(fs::file_size(file("cbr128.mp3"))));
    EXPECT_EQ(r.units_from_seconds(1.0), 16000);
    EXPECT_DOUBLE_EQ(r.seconds_from_units(16000), 1.0);

    // Pulls in steps of one MPEG-1 layer 3 frame until the decoder is empty; with no information
    // frame in this file, our frame count and ffmpeg's can be compared exactly.
    const Pulled ours = pull_all(chain.decoder, 1152);
    const std::vector<int16_t> theirs = ffmpeg_decode(file("cbr128.mp3"));
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours.samples.size(), theirs.size());
    // Above 60 dB the two decoders differ by little more than rounding.
    EXPECT_GT(snr_db(theirs, ours.samples), 60.0);
    EXPECT_TRUE(r.at_end());
}

TEST_F(Mp3Files, LowSampleRatesGiveHalfFrames) {
    for (const auto& [name, rate] : {std::pair{"mpeg2.mp3", 22050}, {"mpeg25.mp3", 8000}}) {
        SCOPED_TRACE(name);
        Chain chain(file(name));
        ASSERT_TRUE(chain.reader.is_open());
        // The per-frame sample count read from the stream's header, half the 1152 of MPEG-1.
        EXPECT_EQ(chain.reader.stream().samples, 576);
        EXPECT_EQ(chain.reader.sample_rate(), rate);
        EXPECT_EQ(chain.reader.channels(), 1);
        // Asking for far more than a frame still yields exactly one decoded frame of 576 mono
        // samples.
        const audio::Block first = chain.decoder.pull(100000);
        EXPECT_EQ(audio::frames(first), 576);
        const Pulled rest = pull_all(chain.decoder, 576);
        const std::vector<int16_t> theirs = ffmpeg_decode(file(name));
        // The first frame was pulled on its own, so its 576 samples are added back for the count
        // and left out of ffmpeg's output for the comparison.
        EXPECT_EQ(rest.samples.size() + 576, theirs.size());
        EXPECT_GT(snr_db(std::vector<int16_t>(theirs.begin() + 576, theirs.end()), rest.samples),
                  60.0);
    }
}

TEST_F(Mp3Files, VbrFileSkipsItsInformationFrameAndKnowsItsTrueRate) {
    Chain chain(file("vbr.mp3"));
    ASSERT_TRUE(chain.reader.is_open());
    int audio_frames = 0;
    {
        // A second reader over the same file counts raw frames one pull at a time, and none it
        // hands out may be the information frame.
        audio::FileReaderMp3 counter(device_path(file("vbr.mp3")));
        for (audio::Block b = counter.pull(1); !b.empty(); b = counter.pull(1)) {
            EXPECT_FALSE(audio::FrameHeaderMp3::is_info_frame(b.data.data(), uint32_t(b.length())));
            ++audio_frames;
        }
    }
    const Pulled pcm = pull_all(chain.decoder, 1152);
    // Each audio frame decodes to 1152 samples for each of 2 channels, so the skipped information
    // frame adds no PCM.
    EXPECT_EQ(pcm.samples.size(), static_cast<size_t>(audio_frames) * 1152 * 2);
    // Every frame counts: the average is the file's own, to the kbit/s.
    const double true_rate =
        fs::file_size(file("vbr.mp3")) * 8.0 / (pcm.samples.size() / 2 / 44100.0);
    EXPECT_NEAR(chain.reader.bitrate(), true_rate, 1500);
    // LAME's delay and padding are not part of the audio's length.
    EXPECT_NEAR(chain.reader.duration_seconds(), 20.0, 0.001);
}

TEST_F(Mp3Files, SkipsALargeId3v2TagAndFalseSyncs) {
    const std::string audio = read_bytes(file("cbr128.mp3"));
    // A 4 KB tag whose contents look like frame headers of the same stream.
    std::string payload(4096 - 10, '\0');
    // A header like the real stream's every 417 bytes from offset 100; since the PCM must match
    // the plain file's, the reader has to pass over the whole tag rather than sync inside it.
    for (size_t at = 100; at + 4 < payload.size(); at += 417)
        payload.replace(at, 4, "\xFF\xFB\x90\x44");
    const uint32_t n = static_cast<uint32_t>(payload.size());
    // The ID3v2 size is synchsafe, four 7-bit groups high first: 4086 becomes 0, 0, 31, 118, and
    // with the 10-byte header the tag is 4096 bytes.
    std::string tag = std::string("ID3\x03\x00\x00", 6) + char((n >> 21) & 127) +
                      char((n >> 14) & 127) + char((n >> 7) & 127) + char(n & 127);
    write_bytes(file("id3v2.mp3"), tag + payload + audio);
    // Junk with a single false sync before the first frame, no tag.
    std::string junk(300, '\x55');
    // One lone header inside the junk, which the reader has to pass over to reach the first real
    // frame.
    junk.replace(20, 4, "\xFF\xFB\x90\x44");
    write_bytes(file("false_sync.mp3"), junk + audio);

    Chain plain(file("cbr128.mp3"));
    const Pulled expected = pull_all(plain.decoder, 1152);
    for (const char* name : {"id3v2.mp3", "false_sync.mp3"}) {
        SCOPED_TRACE(name);
        Chain chain(file(name));
        ASSERT_TRUE(chain.reader.is_open());
        // Nothing in front of the audio changes the bitrate read from its frames.
        EXPECT_EQ(chain.reader.bitrate(), 128000);
        const Pulled got = pull_all(chain.decoder, 1152);
        EXPECT_EQ(got.samples, expected.samples);
    }
}

TEST_F(Mp3Files, SeekPositionAndEnd) {
    audio::FileReaderMp3 r(device_path(file("cbr128.mp3")));
    const int64_t size = r.length();
    // Seeking is by byte offset, and position reports the offset asked for even mid-frame; the
    // next pull still starts with a header that parses.
    r.seek(size / 2);
    EXPECT_EQ(r.position(), size / 2);
    const audio::Block frame = r.pull(1);
    ASSERT_FALSE(frame.empty());
    audio::FrameHeaderMp3 h;
    ASSERT_TRUE(h.parse(frame.data.data()));
    EXPECT_EQ(frame.channels, h.frame_length);
    EXPECT_EQ(frame.length(), 2000u);
    // A seek past the end is held at the file size, which counts as the end, and pulls there give
    // nothing.
    r.seek(size + 1000);
    EXPECT_EQ(r.position(), size);
    EXPECT_TRUE(r.at_end());
    EXPECT_TRUE(r.pull(1).empty());
}

TEST_F(Mp3Files, PumpSendsFramesUntilTheBytesPassed) {
    Chain chain(file("cbr128.mp3"));
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override {
            bytes += b.length();
            ++blocks;
        }
        size_t bytes = 0;
        int blocks = 0;
    } sink;
    audio::connect(chain.decoder, &sink);
    // pump takes a byte count and sends whole frames through the decoder to the sink until the
    // position has passed it; it returns false once the end is reached, as the second call shows.
    EXPECT_TRUE(chain.reader.pump(4000));
    EXPECT_EQ(sink.blocks, 10);  // 417/418-byte frames: 4000 bytes take ten
    EXPECT_GE(chain.reader.position(), 4000);
    EXPECT_FALSE(chain.reader.pump(1 << 30));
    EXPECT_TRUE(chain.reader.at_end());
}

TEST_F(Mp3Files, OnlyARunOfConsistentFramesIsAudio) {
    const std::string audio = read_bytes(file("cbr128.mp3"));
    // Where frame k ends.
    auto end_of = [&audio](int k) {
        size_t at = 0;
        for (audio::FrameHeaderMp3 h;
             k-- > 0 && h.parse(reinterpret_cast<const uint8_t*>(&audio[at]));)
            at += static_cast<size_t>(h.frame_length);
        return at;
    };
    // Two frames that end the file, or stand before a trailing tag, are a
    // stream; three that lead to one another and then break off into junk are not.
    write_bytes(file("two_frames.mp3"), audio.substr(0, end_of(2)));
    // An ID3v1 tag is 128 bytes beginning with "TAG", here 3 + 125.
    write_bytes(file("two_tagged.mp3"), audio.substr(0, end_of(2)) + "TAG" + std::string(125, ' '));
    for (const char* name : {"two_frames.mp3", "two_tagged.mp3"}) {
        audio::FileReaderMp3 r(device_path(file(name)));
        EXPECT_TRUE(r.is_open()) << name;
        // Two 1152-sample frames at 44100 Hz last about 52.2 ms, and the trailing tag adds no
        // length.
        EXPECT_NEAR(r.duration_seconds(), 2 * 1152 / 44100.0, 1e-9) << name;
    }
    // Three frames, then 4000 bytes of text: the run breaks into junk instead of ending the file
    // or meeting a tag.
    write_bytes(file("broken.mp3"), audio.substr(0, end_of(3)) + std::string(4000, 'a'));

    // Random bytes and a program are full of sync-like patterns; each must be
    // a stream of frames, and is not.
    std::string noise(200000, '\0');
    uint32_t seed = 7;
    // A fixed seed, so the noise file is the same on every run.
    for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 16);
    write_bytes(file("noise.mp3"), noise);
    write_bytes(file("ls.mp3"), read_bytes("/bin/ls"));
    write_bytes(file("empty.mp3"), "");
    // A single frame's worth of bytes, with no second frame to confirm it.
    write_bytes(file("one_frame.mp3"), audio.substr(0, 417));
    write_bytes(file("text.mp3"), std::string(5000, 'a'));
    for (const char* name : {"broken.mp3", "noise.mp3", "ls.mp3", "empty.mp3", "one_frame.mp3",
                             "text.mp3", "missing.mp3"}) {
        audio::FileReaderMp3 r(device_path(file(name)));
        EXPECT_FALSE(r.is_open()) << name;
        // A reader that refused its file still answers pull, with an empty block.
        EXPECT_TRUE(r.pull(1).empty());
    }
}

TEST_F(Mp3Files, SourceResetStartsTheDecoderAfresh) {
    // Opens the file as a generic source, chosen without naming the format, which must call itself
    // mp3.
    auto source = audio::open_audio_source(device_path(file("cbr128.mp3")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format_name(), u"mp3");
    const Pulled first = pull_all(*source->output(), 1152);
    source->reader()->seek(source->reader()->length() / 2);
    // Decodes a few blocks from mid-file so the decoder carries state from there.
    pull_all(*source->output(), 1152, 5);
    // Back to the start with a fresh decoder: the very same PCM again.
    source->reader()->seek(0);
    // Seek first, then reset, in this order; the PCM must then match the first pass sample for
    // sample.
    source->reset();
    EXPECT_EQ(pull_all(*source->output(), 1152).samples, first.samples);
}

}  // namespace
