#include "audio/job/conversion_job.h"

#include <algorithm>
#include <cmath>

#include "audio/ebur128/ebur128_state.h"
#include "audio/encoder/encoder_mp3.h"
#include "audio/encoder/file_writer_mp3.h"
#include "audio/encoder/lame_encoder.h"
#include "audio/job/bitrate_rules.h"
#include "audio/job/fade_envelope.h"
#include "audio/job/filter_mono.h"
#include "audio/job/filter_resample.h"
#include "audio/job/filter_shape.h"
#include "audio/job/filter_trim.h"
#include "audio/job/loudness_sink.h"
#include "audio/job/true_peak_limiter.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/pipeline/block_hand_off.h"
#include "audio/source/open_audio_source.h"
#include "platform/services/file_system.h"

namespace audio {

namespace {

// -60 dBFS: fragments whose loudest frame stays below count as silent.
constexpr Fraction kSilencePeak{1, 1000};
// The "louder" level's integrated loudness, and the most it raises a quiet
// fragment by.
constexpr double kLouderLufs = -12.0;
constexpr double kLouderMaxGainDb = 40.0;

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
    return has_room(platform::free_space(output_path_));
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

ConversionJob::Plan ConversionJob::plan() const {
    Plan p;
    AudioReader& reader = *source_->reader();
    if (auto* mp3 = dynamic_cast<FileReaderMp3*>(&reader)) {
        const ExactSpanMp3 span = mp3->exact_span(start_, end_);
        p.seek_to = span.seek_to;
        p.warm_up_end = span.warm_up_end;
        p.drop = span.drop;
        p.keep = span.samples;
        p.pump_end = span.pump_end;
        p.first_sample = span.first_sample;
        return p;
    }
    // Every other reader delivers its samples from where it was sought.
    p.seek_to = p.warm_up_end = start_;
    p.pump_end = end_;
    p.first_sample = std::llround(reader.seconds_from_units(start_) * reader.sample_rate());
    return p;
}

bool ConversionJob::pump_fragment(FilterTrim& trim) {
    if (!source_ || start_ >= end_) return false;
    AudioReader& reader = *source_->reader();
    reader.seek(plan_.seek_to);
    source_->reset();
    if (plan_.warm_up_end > plan_.seek_to) {
        // One frame at a time, so the warm-up ends on the frame before the
        // fragment's first.
        connect(*source_->output(), nullptr);
        while (!stop_requested() && !reader.at_end() && reader.position() < plan_.warm_up_end) {
            const int64_t position = reader.position();
            reader.pump(1);
            if (reader.position() == position) break;
        }
    }
    connect(*source_->output(), &trim);
    const double span = static_cast<double>(std::max<int64_t>(plan_.pump_end - plan_.seek_to, 1));
    while (!stop_requested()) {
        const int64_t position = reader.position();
        if (reader.at_end() || position >= plan_.pump_end || trim.full()) return true;
        progress_.store(static_cast<double>(position - plan_.seek_to) / span,
                        std::memory_order_relaxed);
        reader.pump(std::min<int64_t>(plan_.pump_end - position, 5000));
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

    plan_ = plan();
    first_sample_ = plan_.first_sample;
    FilterTrim trim;
    trim.set(plan_.drop, plan_.keep);
    FilterMono filter;
    connect(trim, &filter);
    // The loudness is measured on the fragment as the encoder will get it,
    // with its fades, over the samples the plan expects.
    const int32_t rate = reader.sample_rate();
    const int64_t expected = plan_.keep >= 0
                                 ? plan_.keep
                                 : std::llround(reader.seconds_from_units(end_ - start_) * rate);
    const bool louder = options_.level == SaveOptions::Level::louder;
    std::unique_ptr<LoudnessSink> meter;
    if (louder) {
        meter = std::make_unique<LoudnessSink>(
            FadeEnvelope(expected, rate, options_.fade_in_seconds, options_.fade_out_seconds,
                         options_.declick),
            rate);
        connect(filter, meter.get());
    }
    const bool pumped = pump_fragment(trim);
    connect(*source_->output(), nullptr);
    connect(filter, nullptr);
    if (!pumped) {
        if (stop_requested()) return end(JobOutcome::stopped);
        return end(JobOutcome::failed, JobFailure::empty_fragment);
    }
    fragment_samples_ = trim.passed();
    loudness_ = meter ? meter->loudness() : -HUGE_VAL;

    double gain = choose_gain(filter, loudness_.load());
    if (meter) gain = refine_louder_gain(gain, meter->kept(), rate, filter.peak);
    if (gain != 1.0) {
        gain_numerator_ = static_cast<int32_t>(std::lround(gain * 10000));
        gain_denominator_ = 10000;
    }
    const JobOutcome outcome = encode(trim, filter, gain);
    connect(*source_->output(), nullptr);
    if (outcome == JobOutcome::stopped) return end(outcome);
    end(outcome, failure_.load());
}

double ConversionJob::choose_gain(FilterMono& filter, double loudness) {
    // Near-silence (a peak below -60 dBFS: dither, hiss) keeps its level at
    // every level, as digital silence does: raised, it would only be loud noise.
    const bool silent = greater(kSilencePeak, filter.peak);
    double shaper_gain = 1;
    if (options_.level == SaveOptions::Level::normal) {
        // Raise the loudest frame to 3/4 of full scale when it is below that.
        if (greater(Fraction{3, 4}, filter.peak) && !silent) {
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
    } else if (options_.level == SaveOptions::Level::louder && !silent && std::isfinite(loudness)) {
        const double db = std::min(kLouderLufs - loudness, kLouderMaxGainDb);
        shaper_gain = std::pow(10.0, db / 20);
        gain_numerator_ = static_cast<int32_t>(std::lround(shaper_gain * 10000));
        gain_denominator_ = 10000;
    }
    return shaper_gain;
}

namespace {

// Pieces of a long fragment that stand for all of it where the limiter's
// loss of loudness is judged: 2.5 s of every 10 s; a short one whole.
std::vector<int16_t> sample_of(const std::vector<int16_t>& fragment, int32_t rate) {
    const size_t piece = size_t(rate) * 5 / 2, every = size_t(rate) * 10;
    if (fragment.size() <= every) return fragment;
    std::vector<int16_t> sample;
    for (size_t at = 0; at < fragment.size(); at += every) {
        const size_t n = std::min(piece, fragment.size() - at);
        sample.insert(sample.end(), fragment.begin() + int64_t(at),
                      fragment.begin() + int64_t(at + n));
    }
    return sample;
}

// The loudness of the samples at a gain, through the limiter when given.
double loudness_of(const std::vector<int16_t>& samples, double gain, int32_t rate,
                   TruePeakLimiter* limiter) {
    Ebur128State meter(1, rate);
    std::vector<float> in, out;
    const double scale = gain / 32768;
    constexpr size_t kChunk = 8192;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        in.resize(n);
        for (size_t i = 0; i < n; ++i) in[i] = static_cast<float>(samples[at + i] * scale);
        if (!limiter) {
            meter.add(in.data(), static_cast<int64_t>(n));
            continue;
        }
        out.clear();
        limiter->process(in.data(), static_cast<int64_t>(n), out);
        meter.add(out.data(), static_cast<int64_t>(out.size()));
    }
    if (limiter) {
        out.clear();
        limiter->flush(out);
        meter.add(out.data(), static_cast<int64_t>(out.size()));
    }
    return meter.loudness();
}

}  // namespace

// The limiter takes loudness off what it limits, so a gain chosen from the
// plain measure falls short of the target where it acts. When it may act,
// the loss is judged on pieces of the fragment kept from the measuring pass
// at that gain and at one raised by the loss, and the gain is set along the
// line through the two.
double ConversionJob::refine_louder_gain(double gain, const std::vector<int16_t>& fragment,
                                         int32_t rate, const Fraction& peak) const {
    if (gain == 1.0 || fragment.empty() || peak.denominator == 0) return gain;
    const double ceiling = std::pow(10.0, FilterShape::ceiling_db(bitrate_) / 20);
    // Inter-sample peaks stay within about 3 dB of the samples' own.
    const double sample_peak = std::fabs(double(peak.numerator) / peak.denominator);
    if (sample_peak * gain * 1.42 < ceiling) return gain;
    const std::vector<int16_t> sample = sample_of(fragment, rate);
    const double plain = loudness_of(sample, gain, rate, nullptr);
    if (!std::isfinite(plain)) return gain;
    // The loss at a gain step of `db` above the first.
    auto loss = [&](double db) {
        TruePeakLimiter limiter(rate, ceiling);
        const double limited = loudness_of(sample, gain * std::pow(10.0, db / 20), rate, &limiter);
        return std::isfinite(limited) ? plain + db - limited : 0.0;
    };
    // The whole fragment reaches the target at step 0 without the limiter,
    // so with it it reaches target + step - loss(step).
    const double first = loss(0);
    if (first < 0.05) return gain;
    const double second = loss(first);
    const double slope = std::clamp(1 - (second - first) / first, 0.2, 1.0);
    const double db =
        std::clamp(20 * std::log10(gain) + first / slope, -kLouderMaxGainDb, kLouderMaxGainDb);
    return std::pow(10.0, db / 20);
}

JobOutcome ConversionJob::encode(FilterTrim& trim, FilterMono& filter, double gain) {
    pass_ = 2;
    progress_ = 0;
    if (listener_) listener_->on_encoding_begins();

    // Exactly the samples the measuring pass saw.
    trim.set(plan_.drop, fragment_samples_.load());
    const int32_t in_rate = source_->reader()->sample_rate();
    // With the Info frame the encoder must not change the rate itself: its
    // resampler neither keeps the samples' places nor says how many it made.
    const int32_t encoder_rate = LameEncoder::out_sample_rate_for(in_rate, 1, bitrate_ / 1000);
    std::unique_ptr<FilterResample> resample;
    if (options_.info_frame && encoder_rate > 0 && encoder_rate != in_rate) {
        resample = std::make_unique<FilterResample>(in_rate, encoder_rate);
        if (!resample->ok()) resample.reset();
    }
    const int32_t shape_rate = resample ? encoder_rate : in_rate;
    const int64_t shape_frames =
        resample ? std::llround(double(fragment_samples_.load()) * encoder_rate / in_rate)
                 : fragment_samples_.load();
    FilterShape shape;
    shape.set(FadeEnvelope(shape_frames, shape_rate, options_.fade_in_seconds,
                           options_.fade_out_seconds, options_.declick),
              gain, options_.level == SaveOptions::Level::louder, FilterShape::ceiling_db(bitrate_),
              shape_rate);

    EncoderMp3 encoder(bitrate_, options_.info_frame);
    FileWriterMp3 writer(output_path_, false);
    if (!writer.is_ok()) {
        failure_ = JobFailure::write_failed;
        return JobOutcome::failed;
    }
    connect(encoder, &writer);
    // The encoder and the writer work on a thread of their own while this one
    // decodes and mixes ahead: the same blocks in the same order, on two cores.
    BlockHandOff hand_off;
    connect(trim, &filter);
    if (resample) {
        connect(filter, resample.get());
        connect(*resample, &shape);
    } else {
        connect(filter, &shape);
    }
    connect(shape, &hand_off);
    connect(hand_off, &encoder);

    if (!pump_fragment(trim)) return JobOutcome::stopped;  // the owner deletes the part written
    if (resample) resample->finish();
    shape.finish();
    hand_off.finish();
    encoder.flush_encoder();
    out_sample_rate_ = encoder.out_sample_rate();
    if (!writer.finish()) {
        failure_ = JobFailure::write_failed;
        return JobOutcome::failed;  // the writer deletes the partial file
    }
    if (writer.written() == 0 || encoder.audio_bytes() == 0) {
        writer.abandon();
        failure_ = JobFailure::nothing_written;
        return JobOutcome::failed;  // the writer deletes the file
    }
    if (options_.info_frame) {
        const std::vector<uint8_t> info = encoder.info_frame();
        if (!info.empty() && !writer.write_head(info)) {
            failure_ = JobFailure::write_failed;
            return JobOutcome::failed;
        }
    }
    progress_ = 1;
    return JobOutcome::completed;
}

}  // namespace audio
