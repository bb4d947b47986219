/*
 * Runs audio::ConversionJob end to end on generated WAV files inside an isolated home folder and
 * inspects the MP3 ringtone it writes, using ffprobe and mpg123 through the peer tools. A job is
 * built from a source path, an output path and a start and end position in the reader's own units.
 * start runs it on a worker, and wait_for_end, outcome and failure report how it ended. The tests
 * cover the output's format, length and peak level, the listener's callbacks, failures that must
 * leave no file, stops during each pass, and the size estimate behind has_room.
 */
#include "audio/job/conversion_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "audio/encoder/file_size_limit.h"
#include "audio/encoder/peer_tools.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ConversionJobTest : public testing::Test {
protected:
    void SetUp() override {
        // The output is checked with these tools, so without either one the fixture skips the
        // test.
        for (const char* tool : {"ffprobe", "mpg123"})
            if (!peers::have(tool)) GTEST_SKIP() << tool << " missing";
    }
    // A WAV of a 440 Hz sine at the given level, in the device's root.
    std::u16string tune(const std::string& name, int channels, int rate, int bits, double seconds,
                        double amplitude) {
        peers::write_wav(home_.root() / name, channels, rate, bits,
                         peers::sine(channels, rate, bits, seconds, 440, amplitude));
        // Returns the device path, a backslash before the name; each byte becomes one char16_t, so
        // only ASCII names come through intact.
        return u"\\" + std::u16string(name.begin(), name.end());
    }
    fs::path out_path() const { return home_.root() / "ring.mp3"; }
    std::u16string out() const { return u"\\ring.mp3"; }

    // Runs a job on [from, to) seconds of the source and waits for its end.
    audio::JobOutcome convert(audio::ConversionJob& job) {
        EXPECT_TRUE(job.start());
        job.wait_for_end();
        return job.outcome();
    }
    // Positions are in the reader's units, so a throwaway job with an empty range opens the source
    // just to convert seconds.
    int64_t units(const std::u16string& source, double seconds) {
        audio::ConversionJob probe(source, out(), 0, 0);
        return probe.source()->reader()->units_from_seconds(seconds);
    }

    testing_support::IsolatedHome home_;
};

TEST_F(ConversionJobTest, RingtonesFromWavFiles) {
    struct Case {
        const char* what;
        int channels, rate, bits;
        double amplitude;
        int bitrate, out_rate;
        double peak;  // of the decoded ringtone
    } cases[] = {
        {"stereo at 50 % is raised to 75 %", 2, 44100, 16, 0.5, 64000, 44100, 0.75},
        {"80 % keeps its level", 2, 44100, 16, 0.8, 64000, 44100, 0.8},
        {"silence stays silent", 2, 44100, 16, 0.0, 64000, 44100, 0.0},
        {"below -60 dBFS is near-silence and keeps its level", 2, 44100, 16, 0.0009, 64000, 44100,
         0.0009},
        {"just above -60 dBFS is raised to 75 %", 2, 44100, 16, 0.0015, 64000, 44100, 0.75},
        {"22.05 kHz gets 32 kbit/s", 1, 22050, 16, 0.5, 32000, 22050, 0.75},
        {"8 kHz stays 8 kHz", 1, 8000, 16, 0.5, 32000, 8000, 0.75},
        {"8-bit mono through the whole chain", 1, 44100, 8, 0.5, 32000, 22050, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four seconds are written and seconds 1 to 3 are taken, so every ringtone should last two
        // seconds.
        const std::u16string source = tune("in.wav", c.channels, c.rate, c.bits, 4.0, c.amplitude);
        audio::ConversionJob job(source, out(), units(source, 1.0), units(source, 3.0));
        EXPECT_EQ(job.bitrate(), c.bitrate);
        ASSERT_EQ(convert(job), audio::JobOutcome::completed);
        EXPECT_EQ(job.out_sample_rate(), c.out_rate);

        const peers::Mp3Facts mp3 = peers::inspect_mp3(out_path());
        EXPECT_EQ(mp3.codec, "mp3");
        // Every case expects a mono ringtone, whatever the source's channel count.
        EXPECT_EQ(mp3.channels, 1);
        EXPECT_EQ(mp3.sample_rate, c.out_rate);
        EXPECT_EQ(mp3.bitrates, std::vector<int>{c.bitrate / 1000}) << "constant bitrate";
        EXPECT_TRUE(mp3.bare_frames);
        EXPECT_FALSE(mp3.id3v1 || mp3.id3v2 || mp3.info_tag) << "no tag of any kind";
        // Nothing of the fragment is lost. Without a tag to say so, decoders
        // also play the encoder's start-up delay (about one frame) and its
        // padding of the last frame: less than three frames in all.
        const double frame = (c.out_rate > 24000 ? 1152.0 : 576.0) / c.out_rate;
        EXPECT_GE(mp3.duration, 2.0);
        EXPECT_LT(mp3.duration, 2.0 + 3 * frame);
        // The decoded peak must land within 0.04 of full scale of the expected level after
        // encoding.
        EXPECT_NEAR(mp3.peak, c.peak, 0.04);
        fs::remove(out_path());
    }
}

TEST_F(ConversionJobTest, TellsItsOwnerWhenEncodingBeginsAndHowItEnded) {
    // Records each callback as text so the order and the pass at which encoding begins can be
    // compared in one check.
    struct Log : audio::ConversionListener {
        std::vector<std::string> events;
        audio::ConversionJob* job = nullptr;
        void on_encoding_begins() override {
            events.push_back("encoding at pass " + std::to_string(job->pass()));
        }
        void on_job_ended(audio::JobOutcome o) override {
            events.push_back(o == audio::JobOutcome::completed ? "completed" : "other");
        }
    } log;
    const std::u16string source = tune("in.wav", 2, 44100, 16, 1.0, 0.5);
    audio::ConversionJob job(source, out(), 0, units(source, 1.0));
    log.job = &job;
    job.set_listener(&log);
    EXPECT_EQ(job.pass(), 0);
    EXPECT_EQ(convert(job), audio::JobOutcome::completed);
    // Encoding begins on the second pass, and the end callback follows with completed.
    EXPECT_EQ(log.events, (std::vector<std::string>{"encoding at pass 2", "completed"}));
    EXPECT_DOUBLE_EQ(job.progress(), 1.0);
    // For this two-channel source the numerator is channels × 32767 × 3, the form of the gains
    // FilterMono's tests build for the job.
    EXPECT_EQ(job.gain().numerator, 2 * 32767 * 3);
    EXPECT_TRUE(fs::exists(out_path()));
}

TEST_F(ConversionJobTest, FailuresLeaveNoFile) {
    testing_support::write_file(home_.root() / "text.wav", "not audio at all");
    const std::u16string source = tune("in.wav", 1, 8000, 16, 1.0, 0.5);
    const int64_t second = units(source, 1.0);
    // Besides an unreadable file and a missing one, an empty range and a reversed range both count
    // as an empty fragment.
    struct Case {
        std::u16string source;
        int64_t start, end;
        audio::JobFailure failure;
    } cases[] = {
        {u"\\text.wav", 0, 1000, audio::JobFailure::no_source},
        {u"\\missing.wav", 0, 1000, audio::JobFailure::no_source},
        {source, second / 2, second / 2, audio::JobFailure::empty_fragment},
        {source, second, 0, audio::JobFailure::empty_fragment},
    };
    for (const Case& c : cases) {
        audio::ConversionJob job(c.source, out(), c.start, c.end);
        // cannot_start must name the failure before the job is started, and running it must end
        // with the same failure.
        EXPECT_EQ(job.cannot_start(), c.failure) << "the job says why before it runs";
        EXPECT_EQ(convert(job), audio::JobOutcome::failed);
        EXPECT_EQ(job.failure(), c.failure);
        EXPECT_FALSE(fs::exists(out_path()));
    }
}

TEST_F(ConversionJobTest, AFailedWriteIsReportedAndThePartialFileDeleted) {
    const std::u16string source = tune("in.wav", 2, 44100, 16, 10.0, 0.5);
    audio::ConversionJob job(source, out(), 0, units(source, 10.0));
    {
        // At 64 kbit/s a ringtone takes 8000 bytes a second, so 20000 bytes run out about 2.5 s
        // into the ten; the limit applies only inside this block.
        FileSizeLimit full_disk(20000);  // about 2.5 s of the 80 kB ringtone
        EXPECT_EQ(convert(job), audio::JobOutcome::failed);
    }
    EXPECT_EQ(job.failure(), audio::JobFailure::write_failed);
    EXPECT_FALSE(fs::exists(out_path()));
}

TEST_F(ConversionJobTest, AnOutputThatCannotBeCreatedFails) {
    const std::u16string source = tune("in.wav", 1, 8000, 16, 1.0, 0.5);
    // A folder that does not exist makes the output uncreatable, which is reported as
    // write_failed, like a full disk.
    audio::ConversionJob job(source, u"\\no such folder\\ring.mp3", 0, units(source, 1.0));
    EXPECT_EQ(convert(job), audio::JobOutcome::failed);
    EXPECT_EQ(job.failure(), audio::JobFailure::write_failed);
}

TEST_F(ConversionJobTest, AStopWhileMeasuringLeavesNoFile) {
    // Asks for the stop as the worker starts, so the measuring pass sees it.
    struct StoppedEarly : audio::ConversionJob {
        using audio::ConversionJob::ConversionJob;
        // Requesting the stop before the base run means the first pass already sees it.
        void run() override {
            request_stop();
            audio::ConversionJob::run();
        }
    };
    const std::u16string source = tune("in.wav", 2, 44100, 16, 2.0, 0.5);
    StoppedEarly job(source, out(), 0, units(source, 2.0));
    EXPECT_EQ(convert(job), audio::JobOutcome::stopped);
    // The job stopped on pass 1, the measuring pass, and never reached pass 2, where encoding
    // begins.
    EXPECT_EQ(job.pass(), 1);
    EXPECT_FALSE(fs::exists(out_path()));
}

TEST_F(ConversionJobTest, AStopWhileEncodingLeavesThePartWritten) {
    const std::u16string source = tune("in.wav", 2, 44100, 16, 60.0, 0.5);
    audio::ConversionJob job(source, out(), 0, units(source, 60.0));
    ASSERT_TRUE(job.start());
    // Polls every millisecond until the encoding pass is past 5 % or the job ends on its own.
    while (job.is_running() && !(job.pass() == 2 && job.progress() > 0.05))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.stop();
    ASSERT_EQ(job.outcome(), audio::JobOutcome::stopped)
        << "the job ran to its end before the stop";
    ASSERT_TRUE(fs::exists(out_path())) << "what was written stays for the owner to delete";
    EXPECT_GT(fs::file_size(out_path()), 0u);
    // The bound is half of 60 s at 64 kbit/s (240000 bytes), showing that the stop cut the
    // encoding short.
    EXPECT_LT(fs::file_size(out_path()), 60 * 64000 / 8 / 2);
}

TEST_F(ConversionJobTest, HasRoomOnlyForMoreThanTheEstimate) {
    const std::u16string source = tune("in.wav", 2, 44100, 16, 3.0, 0.5);
    audio::ConversionJob job(source, out(), 0, units(source, 2.5));
    // 2.5 s at 64 kbit/s is 2.5 × 8000 = 20000 bytes.
    const double estimate = 2.5 * 64000 / 8;
    EXPECT_DOUBLE_EQ(job.estimated_bytes(), estimate);
    // A value equal to the estimate is not enough; one byte more is.
    EXPECT_FALSE(job.has_room(estimate));
    EXPECT_TRUE(job.has_room(estimate + 1));
    EXPECT_TRUE(job.has_room()) << "the test folder has 20 kB to spare";
}

}  // namespace
