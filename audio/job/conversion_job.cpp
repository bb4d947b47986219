#include "audio/job/conversion_job.h"

#include <algorithm>
#include <cmath>

#include "audio/encoder/encoder_mp3.h"
#include "audio/encoder/file_writer_mp3.h"
#include "audio/encoder/lame_encoder.h"
#include "audio/job/bitrate_rules.h"
#include "audio/job/decoded_mp3.h"
#include "audio/job/fade_envelope.h"
#include "audio/job/filter_mono.h"
#include "audio/job/filter_resample.h"
#include "audio/job/filter_shape.h"
#include "audio/job/filter_trim.h"
#include "audio/job/louder_gain.h"
#include "audio/job/loudness_sink.h"
#include "audio/job/true_peak_limiter.h"
#include "audio/job/two_core_encoding.h"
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
// Where the decoded ringtone's true peak may reach, less a margin for what
// the limiter's 4x interpolation misses between its points and for the
// encoder's noise peaking higher outside the probed piece.
constexpr double kLouderPeakDb = -1.0 - 0.2;
// What a try must not exceed, by the same measure (other meters, working at
// a higher rate, read up to about 0.15 dB more).
constexpr double kLouderHardPeakDb = -1.15;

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
    // The loudness is measured on the fragment as the encoder will get it:
    // at its rate, in its band, with the fades, over the samples the plan
    // expects; the measure keeps it for the encoding.
    const int32_t rate = reader.sample_rate();
    const int64_t expected = plan_.keep >= 0
                                 ? plan_.keep
                                 : std::llround(reader.seconds_from_units(end_ - start_) * rate);
    const bool louder = options_.level == SaveOptions::Level::louder;
    std::unique_ptr<FilterResample> resample;
    std::unique_ptr<LoudnessSink> meter;
    int32_t shape_rate = rate;
    if (louder) {
        resample = make_resample(rate);
        shape_rate = resample ? resample_rate(rate) : rate;
        const int64_t frames = std::llround(double(expected) * shape_rate / rate);
        meter = std::make_unique<LoudnessSink>(
            FadeEnvelope(frames, shape_rate, options_.fade_in_seconds, options_.fade_out_seconds,
                         options_.declick),
            shape_rate, encoder_lowpass(shape_rate));
        if (resample) {
            connect(filter, resample.get());
            connect(*resample, meter.get());
        } else {
            connect(filter, meter.get());
        }
    }
    const bool pumped = pump_fragment(trim);
    connect(*source_->output(), nullptr);
    if (pumped && resample) resample->finish();
    if (pumped && meter) meter->finish();
    connect(filter, nullptr);
    resample.reset();
    if (!pumped) {
        if (stop_requested()) return end(JobOutcome::stopped);
        return end(JobOutcome::failed, JobFailure::empty_fragment);
    }
    fragment_samples_ = trim.passed();
    loudness_ = meter ? meter->loudness() : -HUGE_VAL;

    double gain = choose_gain(filter, loudness_.load());
    JobOutcome outcome;
    if (meter && !meter->kept().empty()) {
        std::vector<uint8_t> mp3;
        outcome = encode_louder(*meter, shape_rate, gain, mp3);
        meter.reset();
        if (outcome == JobOutcome::completed) outcome = write_file(mp3);
    } else {
        meter.reset();
        set_gain(gain);
        outcome = encode(trim, filter, gain);
    }
    connect(*source_->output(), nullptr);
    if (outcome == JobOutcome::stopped) return end(outcome);
    end(outcome, failure_.load());
}

// The fragment is at hand: the limiter's loss is made up on all of it, and
// the encoder takes the very samples judged.
JobOutcome ConversionJob::encode_louder(const LoudnessSink& meter, int32_t shape_rate, double gain,
                                        std::vector<uint8_t>& mp3) {
    JobOutcome outcome;
    std::vector<float> shaped;
    LouderGain louder_gain(meter, shape_rate, kLouderMaxGainDb);
    LouderGain::Result chosen;
    if (gain != 1.0) {
        chosen = louder_gain.settle(kLouderLufs, FilterShape::ceiling_db(bitrate_), kLouderPeakDb,
                                    bitrate_, shaped);
        gain = chosen.gain;
    }
    if (shaped.empty()) shaped = meter.kept();
    // The decoded ringtone is the judge: where the encoder's noise rose
    // higher than the probe showed, the fragment is limited again under a
    // ceiling lowered by the excess (and by more each time) and encoded
    // anew, aiming kLouderPeakDb; the first try under kLouderHardPeakDb
    // is the loudest that passes. (Limited harder, dense material makes
    // the encoder overshoot more: when none passes, the lowest wins.)
    constexpr double kSpares[] = {0.2, 0.5, 1.5};
    std::vector<uint8_t> kept_mp3;
    double kept_peak_db = HUGE_VAL, kept_gain = gain;
    for (size_t attempt = 0;; ++attempt) {
        set_gain(gain);
        outcome = encode_kept(shaped, shape_rate, mp3);
        if (outcome != JobOutcome::completed || gain == 1.0) break;
        const double peak_db = 20 * std::log10(decoded_peak_);
        if (peak_db <= kLouderHardPeakDb) {
            kept_mp3.clear();  // this one
            break;
        }
        if (peak_db < kept_peak_db) kept_mp3 = mp3, kept_peak_db = peak_db, kept_gain = gain;
        if (attempt == std::size(kSpares)) break;
        const double ceiling_db =
            20 * std::log10(chosen.ceiling) - (peak_db - kLouderPeakDb) - kSpares[attempt];
        chosen = louder_gain.choose(chosen.aim_lufs, std::pow(10.0, ceiling_db / 20), shaped,
                                    20 * std::log10(chosen.gain), chosen.slope);
        gain = chosen.gain;
    }
    if (outcome == JobOutcome::completed && !kept_mp3.empty()) {
        mp3.swap(kept_mp3);
        set_gain(kept_gain);
    }
    return outcome;
}

void ConversionJob::set_gain(double gain) {
    if (gain == 1.0) return;
    gain_numerator_ = static_cast<int32_t>(std::lround(gain * 10000));
    gain_denominator_ = 10000;
}

int32_t ConversionJob::resample_rate(int32_t in_rate) const {
    return LameEncoder::out_sample_rate_for(in_rate, 1, bitrate_ / 1000);
}

// With the Info frame the encoder must not change the rate itself: its
// resampler neither keeps the samples' places nor says how many it made.
std::unique_ptr<FilterResample> ConversionJob::make_resample(int32_t in_rate) const {
    const int32_t encoder_rate = resample_rate(in_rate);
    if (!options_.info_frame || encoder_rate <= 0 || encoder_rate == in_rate) return nullptr;
    auto resample = std::make_unique<FilterResample>(in_rate, encoder_rate);
    if (!resample->ok()) return nullptr;
    return resample;
}

double ConversionJob::encoder_lowpass(int32_t rate) const {
    LameEncoder probe;
    return probe.open(rate, 1, bitrate_ / 1000) ? probe.lowpass_hz() : 0;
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

JobOutcome ConversionJob::encode(FilterTrim& trim, FilterMono& filter, double gain) {
    pass_ = 2;
    progress_ = 0;
    if (listener_) listener_->on_encoding_begins();

    // Exactly the samples the measuring pass saw.
    trim.set(plan_.drop, fragment_samples_.load());
    const int32_t in_rate = source_->reader()->sample_rate();
    std::unique_ptr<FilterResample> resample = make_resample(in_rate);
    const int32_t shape_rate = resample ? resample_rate(in_rate) : in_rate;
    const int64_t shape_frames =
        resample ? std::llround(double(fragment_samples_.load()) * shape_rate / in_rate)
                 : fragment_samples_.load();
    FilterShape shape;
    shape.set(FadeEnvelope(shape_frames, shape_rate, options_.fade_in_seconds,
                           options_.fade_out_seconds, options_.declick),
              gain, options_.level == SaveOptions::Level::louder,
              // A fragment too long to keep is neither probed nor judged
              // decoded: its limiter leaves the encoder a dB more room.
              FilterShape::ceiling_db(bitrate_) - 1.0, shape_rate);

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
    return finish_file(encoder, writer);
}

JobOutcome ConversionJob::encode_kept(const std::vector<float>& samples, int32_t rate,
                                      std::vector<uint8_t>& mp3) {
    pass_ = 2;
    progress_ = 0;
    if (listener_) listener_->on_encoding_begins();
    const FadeEnvelope envelope(static_cast<int64_t>(samples.size()), rate,
                                options_.fade_in_seconds, options_.fade_out_seconds,
                                options_.declick);
    std::vector<int16_t> pcm(samples.size());
    const int64_t body_end = envelope.frames() - envelope.tail();
    for (size_t i = 0; i < samples.size(); ++i) {
        const int64_t index = static_cast<int64_t>(i);
        double v = samples[i] * 32768.0;
        if (index < envelope.head() || index >= body_end) v *= envelope.gain(index);
        pcm[i] = static_cast<int16_t>(std::clamp(std::lrint(v), -32768L, 32767L));
    }

    // The whole fragment is at hand: two encoders share it, one per core.
    TwoCoreEncoding::Result halves = TwoCoreEncoding::encode(
        pcm, rate, bitrate_, options_.info_frame, [this] { return stop_requested(); },
        [this](double done) { progress_.store(done, std::memory_order_relaxed); });
    if (stop_requested()) return JobOutcome::stopped;
    if (halves.ok) {
        out_sample_rate_ = halves.out_sample_rate;
        decoded_peak_ = halves.decoded_peak;
        mp3.swap(halves.mp3);
        return JobOutcome::completed;
    }

    // In one piece (a short fragment, or halves that would not join).
    EncoderMp3 encoder(bitrate_, options_.info_frame);
    // The MP3 is decoded as it is made, on a thread of its own, to be judged.
    DecodedMp3 decoded;
    BlockHandOff hand_off;
    connect(encoder, &hand_off);
    connect(hand_off, &decoded);
    constexpr size_t kBlock = 1152 * 16;
    for (size_t at = 0; at < pcm.size(); at += kBlock) {
        if (stop_requested()) return JobOutcome::stopped;
        const size_t n = std::min(kBlock, pcm.size() - at);
        const Block block{Buffer(pcm.data() + at, n * 2), 1, 16, rate};
        {
            std::lock_guard<std::recursive_mutex> guard(encoder.lock());
            encoder.on_data(block);
        }
        progress_.store(double(at + n) / double(pcm.size()), std::memory_order_relaxed);
    }
    encoder.flush_encoder();
    hand_off.finish();
    decoded.finish();
    out_sample_rate_ = encoder.out_sample_rate();
    if (encoder.audio_bytes() == 0) {
        failure_ = JobFailure::nothing_written;
        return JobOutcome::failed;
    }
    mp3.swap(decoded.bytes());
    decoded_peak_ = TruePeakLimiter::true_peak_of(decoded.pcm().data(),
                                                  static_cast<int64_t>(decoded.pcm().size()));
    if (options_.info_frame) {
        // The frame's space came first; the frame itself is known now.
        const std::vector<uint8_t> info = encoder.info_frame();
        if (!info.empty() && info.size() <= mp3.size())
            std::copy(info.begin(), info.end(), mp3.begin());
    }
    return JobOutcome::completed;
}

JobOutcome ConversionJob::write_file(const std::vector<uint8_t>& mp3) {
    FileWriterMp3 writer(output_path_, false);
    if (writer.is_ok() && !mp3.empty()) {
        Block block{Buffer(mp3.data(), mp3.size()), static_cast<int32_t>(mp3.size()), 0, 0};
        std::lock_guard<std::recursive_mutex> guard(writer.lock());
        writer.on_data(block);
    }
    if (!writer.finish() || writer.written() != mp3.size()) {
        failure_ = JobFailure::write_failed;
        return JobOutcome::failed;  // the writer deletes the partial file
    }
    progress_ = 1;
    return JobOutcome::completed;
}

JobOutcome ConversionJob::finish_file(EncoderMp3& encoder, FileWriterMp3& writer) {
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
