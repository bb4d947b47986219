// Ogg Vorbis through libavcodec: two parts decoded apart join sample for
// sample wherever the seam falls, a damaged or cut file keeps the peaks of
// what is there, and a file the decoder cannot place is left to the reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/ffmpeg/avcodec_decoder.h"
#include "audio/ogg_page/ogg_packet_reader.h"
#include "audio/peaks/peak_analysis.h"
#include "audio/peaks/vorbis_peaks.h"
#include "audio/source/open_audio_source.h"
#include "codec_support.h"
#include "peak_reference.h"
#include "platform/services/file_stream.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class VorbisFixtures {
public:
    static VorbisFixtures& get() {
        static VorbisFixtures f;
        return f;
    }
    // A 30-second song encoded by `command` (IN and OUT in it) as `name`.
    fs::path made(const std::string& name, const std::string& command) {
        const fs::path out = dir_.path() / name;
        if (fs::exists(out)) return out;
        const fs::path in = dir_.path() / "song.wav";
        if (!fs::exists(in)) {
            EXPECT_TRUE(codec_support::make_song(in, 30));
        }
        std::string cmd = command;
        for (const auto& [word, value] : {std::pair{std::string("IN"), in.string()},
                                          std::pair{std::string("OUT"), out.string()}})
            for (size_t at = cmd.find(word); at != std::string::npos;
                 at = cmd.find(word, at + value.size() + 2))
                cmd.replace(at, word.size(), "'" + value + "'");
        EXPECT_TRUE(codec_support::run(cmd)) << cmd;
        return out;
    }
    fs::path dir() const { return dir_.path(); }

private:
    testing_support::TempDir dir_;
};

const std::string kStereo = "oggenc -Q -q 4 -o OUT IN";

int64_t length_of(const std::u16string& path) {
    std::unique_ptr<audio::AudioSource> source = audio::open_audio_source(path);
    return source ? source->reader()->length() : -1;
}

std::vector<audio::PeakPair> analyse(const fs::path& file, audio::PeakOutcome& outcome) {
    audio::PeakAnalysis::Options options;
    options.use_cache = false;
    audio::PeakAnalysis analysis(options);
    analysis.start(peaks_test::device_path(file));
    EXPECT_TRUE(analysis.wait(60000));
    outcome = analysis.outcome();
    return analysis.track().snapshot();
}

}  // namespace

// Parts decoded by decoders of their own, each part after the first found by
// bisecting the pages and primed by a packet before it, give every 16-bit
// sample of the mono mix that one decode from the start gives: the seam
// inside a pair, on a page's last sample, within the first blocks (decoded
// from the top), near the end; in stereo, mono and six channels.
TEST(VorbisPeaks, PartsJoinSampleForSample) {
    VorbisFixtures& f = VorbisFixtures::get();
    const std::pair<const char*, std::string> files[] = {
        {"stereo.ogg", kStereo},
        {"mono22k.ogg", "ffmpeg -nostdin -v error -y -i IN -ac 1 -ar 22050 -c:a libvorbis OUT"},
        {"six.ogg", "ffmpeg -nostdin -v error -y -i IN -ac 6 -ar 48000 -c:a libvorbis OUT"},
    };
    const std::atomic<bool> stop{false};
    const audio::PeakScale one{1, 1};  // a pair per sample: the samples themselves
    for (const auto& [name, command] : files) {
        SCOPED_TRACE(name);
        const fs::path file = f.made(name, command);
        const std::u16string path = peaks_test::device_path(file);
        const int64_t length = length_of(path);
        ASSERT_GT(length, 0);
        audio::AvcodecDecoder decoder;
        const std::optional<audio::VorbisSong> song =
            audio::prepare_vorbis_peaks(path, length, decoder);
        ASSERT_TRUE(song) << "libavcodec did not load, or the song was refused";
        audio::PeakBins whole(one, 0);
        ASSERT_TRUE(audio::decode_vorbis_peaks(path, *song, decoder, 0, length, whole, stop, {}));
        ASSERT_EQ(int64_t(whole.ranges().size()), length) << "the last page's granule ends it";

        // A page's granule position in the middle of the file: the seam on
        // the page's last sample and on the one after it.
        platform::FileStream stream(path, platform::FileStream::mode_read);
        audio::OggPacketReader pages(stream, song->serial);
        audio::OggPageHeader page;
        uint32_t at = 0;
        ASSERT_TRUE(pages.granule_page_at(stream.size() / 2, stream.size(), page, at));
        for (const int64_t middle :
             {length / 2 + 333, page.granule - 1, page.granule, int64_t{7000}, length - 100}) {
            SCOPED_TRACE(middle);
            audio::AvcodecDecoder first_decoder, second_decoder;
            std::string reason;
            ASSERT_TRUE(audio::open_vorbis_decoder(*song, first_decoder, reason) &&
                        audio::open_vorbis_decoder(*song, second_decoder, reason));
            audio::PeakBins first(one, 0), second(one, middle);
            ASSERT_TRUE(
                audio::decode_vorbis_peaks(path, *song, first_decoder, 0, middle, first, stop, {}));
            ASSERT_TRUE(audio::decode_vorbis_peaks(path, *song, second_decoder, middle, length,
                                                   second, stop, {}));
            ASSERT_EQ(int64_t(first.ranges().size()), middle);
            ASSERT_EQ(int64_t(second.ranges().size()), length - middle);
            int64_t differing = 0, first_differing = -1;
            for (int64_t i = 0; i < length; ++i) {
                const audio::PeakRange& got =
                    i < middle ? first.ranges()[size_t(i)] : second.ranges()[size_t(i - middle)];
                const audio::PeakRange& want = whole.ranges()[size_t(i)];
                if (got.min != want.min || got.max != want.max) {
                    if (first_differing < 0) first_differing = i;
                    ++differing;
                }
            }
            EXPECT_EQ(differing, 0) << "from sample " << first_differing;
        }
    }
}

// Bytes wiped inside the song cost the overview only the pairs around them:
// the decoder starts afresh at the next good page, whose granule position
// puts what follows back in its place. A file cut in the middle is a
// shorter song (its last whole page ends it, for the reader too): the peaks
// of that part.
TEST(VorbisPeaks, DamagedAndCutFilesKeepTheirPeaks) {
    VorbisFixtures& f = VorbisFixtures::get();
    const fs::path good = f.made("stereo.ogg", kStereo);
    audio::PeakOutcome outcome{};
    const std::vector<audio::PeakPair> intact = analyse(good, outcome);
    ASSERT_EQ(outcome, audio::PeakOutcome::done);
    ASSERT_NEAR(double(intact.size()), 3000, 2);
    const std::string bytes = codec_support::read_bytes(good);

    struct Case {
        const char* name;
        size_t at;      // the byte where the damage starts, as a share of the file
        size_t wiped;   // bytes overwritten (0: the file ends there)
        double second;  // about where the damage lies in the song
    };
    const Case cases[] = {
        {"wiped_first_half.ogg", bytes.size() / 4, 3000, 7.5},
        {"wiped_second_half.ogg", bytes.size() * 3 / 4, 3000, 22.5},
        {"cut.ogg", bytes.size() * 3 / 5, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = bytes.substr(0, c.wiped == 0 ? c.at : bytes.size());
        if (c.wiped) std::fill_n(damaged.begin() + long(c.at), c.wiped, '\x55');
        const fs::path file = f.dir() / c.name;
        codec_support::write_bytes(file, damaged);
        const std::vector<audio::PeakPair> got = analyse(file, outcome);
        const auto damage = size_t(c.second * 100);
        EXPECT_EQ(outcome, audio::PeakOutcome::done);
        if (c.wiped == 0) {
            const int64_t length = length_of(peaks_test::device_path(file));
            const audio::PeakScale scale{100, 44100};
            EXPECT_EQ(int64_t(got.size()), scale.pairs_for(length));
            EXPECT_NEAR(double(got.size()), double(damage), 150);
        } else {
            EXPECT_EQ(got.size(), intact.size());
        }
        // Away from the damage every pair is the intact file's.
        size_t differing = 0;
        for (size_t i = 0; i < std::min(got.size(), intact.size()); ++i) {
            const bool near = i + 200 > damage && i < damage + 200;
            if (!near && !(got[i] == intact[i])) ++differing;
        }
        EXPECT_EQ(differing, 0u);
    }
}

// A chained file (two streams one after the other) is not one stream the
// decoder can place: the reader's own decode makes its overview.
TEST(VorbisPeaks, ChainedFileIsLeftToTheReader) {
    VorbisFixtures& f = VorbisFixtures::get();
    const fs::path one = f.made("stereo.ogg", kStereo);
    const fs::path two = f.made("stereo_q1.ogg", "oggenc -Q -q 1 -o OUT IN");
    const fs::path chained = f.dir() / "chained.ogg";
    codec_support::write_bytes(chained,
                               codec_support::read_bytes(one) + codec_support::read_bytes(two));
    const std::u16string path = peaks_test::device_path(chained);
    const int64_t length = length_of(path);
    ASSERT_GT(length, 30 * 44100) << "the reader reads both links";
    audio::AvcodecDecoder decoder;
    EXPECT_FALSE(audio::prepare_vorbis_peaks(path, length, decoder));

    audio::PeakOutcome outcome{};
    const std::vector<audio::PeakPair> ours = analyse(chained, outcome);
    EXPECT_EQ(outcome, audio::PeakOutcome::done);
    const std::vector<audio::PeakPair> reference =
        peaks_test::reference_peaks(peaks_test::decode_with_source(path), 100);
    EXPECT_NEAR(double(ours.size()), double(reference.size()), 2);
    EXPECT_EQ(peaks_test::mismatch(ours, reference, 1), 0.0);
}

// Short songs, some on a single page that is both the first and the last
// (its granule position trims the end, not the start): the overview ends
// where the reader's decode ends and matches its samples.
TEST(VorbisPeaks, ShortSongsMatchTheReader) {
    VorbisFixtures& f = VorbisFixtures::get();
    for (const double seconds : {0.3, 1.0, 2.5}) {
        for (const char* quality : {"-1", "4"}) {
            const std::string name =
                "short" + std::to_string(int(seconds * 10)) + "q" + quality + ".ogg";
            SCOPED_TRACE(name);
            const fs::path file =
                f.made(name, "sox IN OUT.wav trim 0 " + std::to_string(seconds) +
                                 " && oggenc -Q -q " + quality + " -o OUT OUT.wav");
            const std::u16string path = peaks_test::device_path(file);
            audio::AvcodecDecoder decoder;
            ASSERT_TRUE(audio::prepare_vorbis_peaks(path, length_of(path), decoder));
            audio::PeakOutcome outcome{};
            const std::vector<audio::PeakPair> ours = analyse(file, outcome);
            EXPECT_EQ(outcome, audio::PeakOutcome::done);
            const std::vector<audio::PeakPair> reference =
                peaks_test::reference_peaks(peaks_test::decode_with_source(path), 100);
            EXPECT_EQ(ours.size(), reference.size());
            EXPECT_EQ(peaks_test::mismatch(ours, reference, 1), 0.0);
        }
    }
}
