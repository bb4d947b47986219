#include "audio/job/conversion_job.h"

#include <algorithm>

#include "audio/encoder/encoder_mp3.h"
#include "audio/encoder/file_writer_mp3.h"
#include "audio/job/bitrate_rules.h"
#include "audio/job/filter_mono.h"
#include "audio/pipeline/block_hand_off.h"
#include "audio/source/open_audio_source.h"
#include "platform/services/file_system.h"

namespace {

// -60 dBFS: fragments whose loudest frame stays below count as silent.
constexpr Fraction kSilencePeak{1, 1000};

}  // namespace

ConversionJob::ConversionJob(const std::u16string& source_path, const std::u16string& output_path,
                             int64_t start, int64_t end)
    : source_(open_audio_source(source_path)),
      source_path_(source_path),
      output_path_(output_path),
      start_(start),
      end_(end) {
    choose_bitrate();
}

ConversionJob::ConversionJob(std::unique_ptr<AudioSource> source, const std::u16string& output_path,
                             int64_t start, int64_t end)
    : source_(std::move(source)), output_path_(output_path), start_(start), end_(end) {
    choose_bitrate();
}

void ConversionJob::choose_bitrate() {
    if (source_) {
        const AudioReader& reader = *source_->reader();
        source_bitrate_ = reader.bitrate();
        bitrate_ = target_bitrate(source_->format_name(), reader.channels(), reader.sample_rate(),
                                  reader.bits_per_sample(), source_bitrate_);
    }
}

ConversionJob::~ConversionJob() {
    wait_for_end();
    source_.reset();
}

double ConversionJob::estimated_bytes() const {
    if (!source_) return 0;
    return source_->reader()->seconds_from_units(end_ - start_) * bitrate_ / 8;
}

bool ConversionJob::has_room(double free_bytes) const {
    return free_bytes > estimated_bytes();
}

bool ConversionJob::has_room() const {
    return has_room(free_space(output_path_));
}

JobFailure ConversionJob::cannot_start() const {
    if (!source_) return JobFailure::no_source;
    const AudioReader& reader = *source_->reader();
    const int32_t bits = reader.bits_per_sample();
    if (reader.channels() < 1 || reader.sample_rate() < 1 || (bits != 8 && bits != 16))
        return JobFailure::unsupported_format;
    if (start_ >= end_) return JobFailure::empty_fragment;
    if (!has_room()) return JobFailure::no_room;
    return JobFailure::none;
}

void ConversionJob::stop() {
    request_stop();
    wait_for_end();
}

void ConversionJob::end(JobOutcome outcome, JobFailure failure) {
    failure_ = failure;
    outcome_ = outcome;
    if (listener_) listener_->on_job_ended(outcome);
}

bool ConversionJob::pump_fragment() {
    while (!stop_requested()) {
        if (!source_ || start_ >= end_) return false;
        AudioReader& reader = *source_->reader();
        const int64_t position = reader.position();
        if (reader.at_end() || position >= end_) return true;
        progress_.store(static_cast<double>(position - start_) / static_cast<double>(end_ - start_),
                        std::memory_order_relaxed);
        reader.pump(std::min<int64_t>(end_ - position, 5000));
        // A reader that cannot move on (a damaged file, or less than one frame
        // left before the end) has nothing more to give: the fragment ends here.
        if (reader.position() == position) return true;
    }
    return false;
}

void ConversionJob::run() {
    pass_ = 1;
    if (!source_) return end(JobOutcome::failed, JobFailure::no_source);
    AudioReader& reader = *source_->reader();
    const int32_t bits = reader.bits_per_sample();
    if (bits != 8 && bits != 16) return end(JobOutcome::failed, JobFailure::unsupported_format);

    reader.seek(start_);
    FilterMono filter;
    connect(*source_->output(), &filter);
    if (!pump_fragment()) {
        connect(*source_->output(), nullptr);
        if (stop_requested()) return end(JobOutcome::stopped);
        return end(JobOutcome::failed, JobFailure::empty_fragment);
    }

    // Raise the loudest frame to 3/4 of full scale when it is below that, but
    // leave near-silence (a peak below -60 dBFS: dither, hiss) at its level as
    // digital silence is: raised, it would only be loud noise.
    if (greater(Fraction{3, 4}, filter.peak) && !greater(kSilencePeak, filter.peak)) {
        int64_t numerator = int64_t{filter.peak.denominator} * 3;
        int64_t denominator = int64_t{filter.peak.numerator} * 4;
        while (numerator > INT32_MAX || numerator < INT32_MIN || denominator > INT32_MAX ||
               denominator < INT32_MIN) {
            numerator /= 2;  // only with absurd channel counts
            denominator /= 2;
        }
        filter.gain = {static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
    }
    gain_numerator_ = filter.gain.numerator;
    gain_denominator_ = filter.gain.denominator;

    const JobOutcome outcome = encode(filter);
    connect(*source_->output(), nullptr);
    if (outcome == JobOutcome::stopped) return end(outcome);
    end(outcome, failure_.load());
}

JobOutcome ConversionJob::encode(FilterMono& filter) {
    pass_ = 2;
    progress_ = 0;
    if (listener_) listener_->on_encoding_begins();
    source_->reader()->seek(start_);
    source_->reset();

    EncoderMP3 encoder(bitrate_);
    FileWriterMP3 writer(output_path_, false);
    if (!writer.is_ok()) {
        failure_ = JobFailure::write_failed;
        return JobOutcome::failed;
    }
    connect(encoder, &writer);
    // The encoder and the writer work on a thread of their own while this one
    // decodes and mixes ahead: the same blocks in the same order, on two cores.
    BlockHandOff hand_off;
    connect(filter, &hand_off);
    connect(hand_off, &encoder);

    if (!pump_fragment()) return JobOutcome::stopped;  // the owner deletes the part written
    hand_off.finish();
    encoder.flush_encoder();
    out_sample_rate_ = encoder.out_sample_rate();
    if (!writer.finish()) {
        failure_ = JobFailure::write_failed;
        return JobOutcome::failed;  // the writer deletes the partial file
    }
    if (writer.written() == 0) {
        failure_ = JobFailure::nothing_written;
        return JobOutcome::failed;  // the writer deletes the empty file
    }
    progress_ = 1;
    return JobOutcome::completed;
}
