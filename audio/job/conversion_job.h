#pragma once
// ConversionJob: makes one ringtone. It opens the source file a second time
// (apart from any player), measures the loudest moment of the fragment
// [start, end) in a first pass (and its loudness, for the "louder" level),
// then encodes the fragment mixed to mono, leveled and shaped as its
// SaveOptions say, into an MP3 file at 32 or 64 kbit/s in a second pass.
//
// The fragment is cut to the sample: it starts on the sample at which START
// lies in the source's audio and holds exactly the samples up to END, also
// for an MP3 source, whose decoder is warmed up on the frames before START
// and whose encoder delay (from its LAME extension) is dropped as decoders
// that honour it drop it. With the Info frame on, the ringtone's encoder
// works at its own rate (the fragment is resampled first when the encoder
// would change the rate), and the frame tells decoders to play exactly the
// fragment's samples. All audio work runs on the job's own
// worker thread; the owner (the progress form, or the command-line cutter)
// starts it, watches it, and may stop it.
//
// The owner learns what happens either by polling pass(), progress() and
// outcome() (each safe from any thread), or through a ConversionListener,
// whose calls come on the worker thread.
//
// The "louder" level keeps the fragment from the measuring pass (at the
// encoder's rate and in its band), limits it at the gain that lands it on
// -12 LUFS (LouderGain), encodes it in memory and judges the MP3 decoded,
// making it again under a lower ceiling when its true peak rose above
// -1 dBTP; only then is the file written, whole. (A fragment too long to keep,
// over about three minutes, takes the streaming road with the plain gain.)
//
// Output file: while the job runs the file grows; a job that fails leaves no
// file (an empty or partly written one is deleted). A stopped job leaves the
// part written so far, which the owner deletes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/job/fraction.h"
#include "audio/job/save_options.h"
#include "audio/source/audio_source.h"
#include "platform/scheduler/thread.h"

namespace audio {

enum class JobOutcome { running, completed, stopped, failed };

enum class JobFailure {
    none,
    no_source,           // no reader accepts the file
    unsupported_format,  // samples of a depth the chain cannot mix
    empty_fragment,      // start is not before end
    no_room,             // the output's volume has too few free bytes
    write_failed,        // the output could not be opened or written
    nothing_written,     // the encoder produced nothing
};

class ConversionListener {
public:
    virtual ~ConversionListener() = default;
    // The measuring pass is over and encoding begins.
    virtual void on_encoding_begins() {}
    // The last thing the worker does; the output file is final by then.
    virtual void on_job_ended(JobOutcome) {}
};

class ConversionJob : public platform::Thread {
public:
    // Opens the source and decides the bitrate; start and end are in the
    // source reader's units.
    ConversionJob(const std::u16string& source_path, const std::u16string& output_path,
                  int64_t start, int64_t end);
    // The same over a source the owner opened already (to learn its format and
    // turn times into units), so that one open serves both; null is no source.
    ConversionJob(std::unique_ptr<AudioSource> source, const std::u16string& output_path,
                  int64_t start, int64_t end);
    // Waits for the worker (without asking it to stop), then closes the source.
    ~ConversionJob() override;

    // Whether the output folder's volume has more free bytes than the file
    // will take (the fragment's seconds x bitrate / 8).
    bool has_room() const;
    bool has_room(double free_bytes) const;
    double estimated_bytes() const;

    // Why the job would make no ringtone if started now: no_source,
    // unsupported_format (no channels, no rate, or a depth other than 8 and
    // 16 bits), empty_fragment or no_room; none when it can start.
    JobFailure cannot_start() const;

    // Asks the worker to stop and waits until it has.
    void stop();

    AudioSource* source() const { return source_.get(); }
    int32_t source_bitrate() const { return source_bitrate_; }
    // The target bitrate in bits per second: 32000 or 64000.
    int32_t bitrate() const { return bitrate_; }
    const std::u16string& output_path() const { return output_path_; }

    // From 0 to 1, once per pass.
    double progress() const { return progress_.load(std::memory_order_relaxed); }
    // 0 before the worker runs, 1 while measuring, 2 while encoding.
    int pass() const { return pass_.load(); }
    JobOutcome outcome() const { return outcome_.load(); }
    JobFailure failure() const { return failure_.load(); }
    // Valid once encoding has begun: the gain applied ({0, 0}: none) and the
    // sample rate of the MP3 frames.
    Fraction gain() const { return {gain_numerator_.load(), gain_denominator_.load()}; }
    int32_t out_sample_rate() const { return out_sample_rate_.load(); }

    // Set before start(); called on the worker thread.
    void set_listener(ConversionListener* listener) { listener_ = listener; }
    // Set before start(); without it the job keeps SaveOptions::plain().
    void set_options(const SaveOptions& options) { options_ = options; }
    const SaveOptions& options() const { return options_; }

    // Valid once encoding has begun: the fragment's first sample in the
    // source's audio (second 0 is sample 0) and its samples at the source's
    // rate; the loudness measured for the "louder" level (LUFS, minus
    // infinity when not measured or silent).
    int64_t first_sample() const { return first_sample_.load(); }
    int64_t fragment_samples() const { return fragment_samples_.load(); }
    double measured_loudness() const { return loudness_.load(); }

protected:
    void run() override;

private:
    // Where the decoding of the fragment starts and ends, in reader units.
    struct Plan {
        int64_t seek_to = 0;
        int64_t warm_up_end = 0;  // decoded before it: the decoder's warm-up only
        int64_t drop = 0;         // samples dropped behind the warm-up
        int64_t keep = -1;        // samples kept (-1: up to pump_end)
        int64_t pump_end = 0;
        int64_t first_sample = 0;
    };
    Plan plan() const;

    // Seeks to the plan's start, warms the decoder up with the source's
    // output unhooked, then hooks it to `trim` and pumps to the plan's end in
    // steps of at most 5000 units, updating progress. True at the end of the
    // fragment or of the data; false without a source, for an empty
    // fragment, or when a stop was requested.
    bool pump_fragment(class FilterTrim& trim);
    void choose_bitrate();
    // Sets the filter's or the shaper's gain for the level; 1 when the gain
    // is the filter's.
    double choose_gain(class FilterMono& filter, double loudness);
    JobOutcome encode(class FilterTrim& trim, class FilterMono& filter, double gain);
    // Encodes the fragment kept in memory (full scale +-1, at `rate`), with
    // the envelope of the options, into `mp3` (its Info frame in place), on
    // two cores where its halves join (TwoCoreEncoding), else in one piece,
    // and decodes it for its true peak (decoded_peak_); write_file() then
    // writes it out whole.
    JobOutcome encode_kept(const std::vector<float>& samples, int32_t rate,
                           std::vector<uint8_t>& mp3);
    // Louder: limits the kept fragment to the loudness goal and encodes it
    // into `mp3`, again under lower ceilings while the decoded MP3 peaks too
    // high (keeping the loudest try that passes, else the lowest).
    JobOutcome encode_louder(const class LoudnessSink& meter, int32_t shape_rate, double gain,
                             std::vector<uint8_t>& mp3);
    JobOutcome write_file(const std::vector<uint8_t>& mp3);
    // Flushes the encoder, completes the file and judges the outcome.
    JobOutcome finish_file(class EncoderMp3& encoder, class FileWriterMp3& writer);
    void set_gain(double gain);
    // The rate the encoder works at for this input rate, the resampler that
    // brings the fragment there when the Info frame needs it (null: none), and
    // the encoder's low-pass in Hz at a rate.
    int32_t resample_rate(int32_t in_rate) const;
    std::unique_ptr<class FilterResample> make_resample(int32_t in_rate) const;
    double encoder_lowpass(int32_t rate) const;
    void end(JobOutcome outcome, JobFailure failure = JobFailure::none);

    std::unique_ptr<AudioSource> source_;
    std::u16string source_path_;
    std::u16string output_path_;
    int64_t start_;
    int64_t end_;
    int32_t source_bitrate_ = 32000;
    int32_t bitrate_ = 32000;
    ConversionListener* listener_ = nullptr;
    SaveOptions options_ = SaveOptions::plain();
    Plan plan_;

    std::atomic<double> progress_{0};
    std::atomic<int> pass_{0};
    std::atomic<JobOutcome> outcome_{JobOutcome::running};
    std::atomic<JobFailure> failure_{JobFailure::none};
    std::atomic<int32_t> gain_numerator_{0};
    std::atomic<int32_t> gain_denominator_{0};
    std::atomic<int32_t> out_sample_rate_{0};
    std::atomic<int64_t> first_sample_{0};
    std::atomic<int64_t> fragment_samples_{0};
    std::atomic<double> loudness_{0};
    double decoded_peak_ = 0;  // of the last MP3 made in memory, linear
};

}  // namespace audio
