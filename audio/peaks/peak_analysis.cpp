/*
 * Runs a song's peak analysis on a worker thread and fills a PeakTrack with the result. start()
 * cancels any earlier run, clears the track, rate and tags, and launches run(), which tries the
 * cache first. For an MP3 whose reader indexed frames, run() draws rough peaks from the side
 * information, then decodes exact ones; any other format is pulled as PCM or, for Vorbis, decoded
 * through libavcodec. Long songs are split at the middle between the worker and a helper thread,
 * whose bins are merged after the join. Each Run carries the stop flag and the ended signal that
 * cancel() and wait() use, and outcome_ reports how the run finished.
 */
#include "audio/peaks/peak_analysis.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <vector>

#include "audio/ffmpeg/avcodec_decoder.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/peaks/mp3_exact_peaks.h"
#include "audio/peaks/mp3_frames.h"
#include "audio/peaks/mp3_rough_peaks.h"
#include "audio/peaks/pcm_peaks.h"
#include "audio/peaks/peak_bins.h"
#include "audio/peaks/peak_cache.h"
#include "audio/peaks/split_pcm_peaks.h"
#include "audio/peaks/vorbis_peaks.h"
#include "audio/source/open_audio_source.h"
#include "host/fs/device_path.h"

namespace audio {

namespace {

// A song shorter than this is decoded by one thread: a second reader's
// opening and seek would cost more than it saves.
constexpr double kSplitSeconds = 20;

// Below the player and the user interface, which run at nice 0.
void lower_this_thread() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

// Each PeakBins starts at its own first_pair; its ranges are merged into the song-wide vector at
// that offset, and pairs past the vector's end are dropped.
void merge(const PeakBins& bins, std::vector<PeakRange>& whole) {
    const auto& ranges = bins.ranges();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const auto at = static_cast<size_t>(bins.first_pair()) + i;
        if (at < whole.size()) whole[at].merge(ranges[i]);
    }
}

std::vector<PeakPair> pairs_of(const std::vector<PeakRange>& ranges) {
    std::vector<PeakPair> pairs(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) pairs[i] = ranges[i].to_pair();
    return pairs;
}

// Hands the pairs of `bins` that no later sample can change to the track.
class Publisher {
public:
    Publisher(PeakTrack& track, const PeakBins& bins) : track_(track), bins_(bins) {}
    void settled() { upto(bins_.settled()); }
    void all() { upto(static_cast<int64_t>(bins_.ranges().size())); }

private:
    // Appends only the pairs not yet published, so a call with the same or a smaller end adds
    // nothing; buffer_ keeps its storage between calls.
    void upto(int64_t end) {
        if (end <= published_) return;
        const auto& ranges = bins_.ranges();
        buffer_.clear();
        for (int64_t i = published_; i < end; ++i)
            buffer_.push_back(ranges[static_cast<size_t>(i)].to_pair());
        track_.append(buffer_.data(), static_cast<int64_t>(buffer_.size()));
        published_ = end;
    }
    PeakTrack& track_;
    const PeakBins& bins_;
    int64_t published_ = 0;
    std::vector<PeakPair> buffer_;
};

}  // namespace

// The worker lambda holds its own shared_ptr to the Run, so the Run stays alive for as long as the
// thread uses it.
struct PeakAnalysis::Run {
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable ended_signal;
    bool ended = false;
};

PeakAnalysis::PeakAnalysis() : PeakAnalysis(Options{}) {}
PeakAnalysis::PeakAnalysis(Options options) : options_(options) {}

PeakAnalysis::~PeakAnalysis() {
    cancel();
}

// Sets the stop flag and joins, so run() has returned before the outcome is looked at; a run that
// already ended keeps its outcome, and only one still marked running becomes cancelled.
void PeakAnalysis::cancel() {
    if (current_) current_->stop.store(true);
    if (worker_.joinable()) worker_.join();
    if (outcome_.load() == PeakOutcome::running) outcome_.store(PeakOutcome::cancelled);
    current_.reset();
}

void PeakAnalysis::start(const std::u16string& path) {
    cancel();
    // The previous song's track, rate and tags are cleared before the new thread starts.
    track_.reset(0, 0);
    sample_rate_.store(0);
    {
        std::lock_guard guard(tags_lock_);
        tags_.reset();
    }
    init_song_tags();  // the library's settings, made before any worker reads tags
    outcome_.store(PeakOutcome::running);
    current_ = std::make_shared<Run>();
    // The path is captured by value and the Run by shared_ptr; ended is set under the Run's lock
    // after run() returns, which is the condition wait() waits on.
    worker_ = std::thread([this, path, run = current_] {
        this->run(path, *run);
        std::lock_guard guard(run->lock);
        run->ended = true;
        run->ended_signal.notify_all();
    });
}

// Without a run there is nothing to wait for; a negative timeout waits until the end, any other
// returns whether the run ended within it.
bool PeakAnalysis::wait(int timeout_ms) {
    if (!current_) return true;
    std::unique_lock guard(current_->lock);
    auto ended = [&] { return current_->ended; };
    if (timeout_ms < 0) {
        current_->ended_signal.wait(guard, ended);
        return true;
    }
    return current_->ended_signal.wait_for(guard, std::chrono::milliseconds(timeout_ms), ended);
}

std::optional<SongTags> PeakAnalysis::tags() const {
    std::lock_guard guard(tags_lock_);
    return tags_;
}

void PeakAnalysis::run(const std::u16string& path, Run& run) {
    const std::atomic<bool>& stop = run.stop;
    // A stop request overrides whatever outcome the branch reports.
    auto finish = [&](PeakOutcome outcome) {
        track_.set_complete();
        outcome_.store(stop.load() ? PeakOutcome::cancelled : outcome);
    };
    // The first overview (a cache hit, or the rough one of an MP3 file) is
    // made at the owner's priority, since the view waits for it; the rest
    // runs below the player and the user interface.
    auto step_back = [background = options_.background] {
        if (background) lower_this_thread();
    };
    auto publish_tags = [&] {
        SongTags tags = read_song_tags(path);
        std::lock_guard guard(tags_lock_);
        tags_ = std::move(tags);
    };

    // The key is built from the host path and the scale options; with the cache disabled there is
    // no key, so nothing is loaded or stored.
    const std::optional<PeakCacheKey> key =
        options_.use_cache ? PeakCacheKey::of(host::to_host_path(path), options_.pairs_per_second,
                                              options_.whole_samples)
                           : std::nullopt;
    PeakCache cache;
    if (key) {
        // A hit fills the whole track at once as exact and finishes as cached; the tags are read
        // afterwards, at the lowered priority.
        if (std::optional<CachedPeaks> hit = cache.load(*key)) {
            const PeakScale scale =
                PeakScale::of(hit->sample_rate, options_.pairs_per_second, options_.whole_samples);
            sample_rate_.store(hit->sample_rate);
            track_.reset(scale.pairs_per_second(hit->sample_rate),
                         static_cast<int64_t>(hit->pairs.size()));
            track_.replace(std::move(hit->pairs), /*exact=*/true);
            finish(PeakOutcome::cached);
            step_back();
            publish_tags();
            return;
        }
    }

    std::unique_ptr<AudioSource> source = open_audio_source(path);
    // A stop before the source opened also lands here, and finish turns it into cancelled.
    if (!source || stop.load()) {
        step_back();
        publish_tags();
        finish(PeakOutcome::unreadable);
        return;
    }
    AudioReader& reader = *source->reader();
    const int32_t rate = reader.sample_rate();
    const PeakScale scale = PeakScale::of(rate, options_.pairs_per_second, options_.whole_samples);
    // Rounded to the nearest frame: 180.4 s at 44100 Hz gives 7955640 frames.
    const auto song_frames = static_cast<int64_t>(reader.duration_seconds() * rate + 0.5);
    sample_rate_.store(rate);
    track_.reset(scale.pairs_per_second(rate), scale.pairs_for(song_frames));
    auto yield = [background = options_.background] {
        if (background) std::this_thread::yield();
    };

    std::vector<PeakPair> exact;
    bool whole = false;
    // The MP3 path reads the frames the reader indexed on its own; should the
    // index hold none, the reader's own decode serves.
    Mp3Frames frames;
    const auto* mp3 = source->format_name() == u"mp3"
                          ? dynamic_cast<const FileReaderMp3*>(source->reader())
                          : nullptr;
    if (mp3 != nullptr && frames.adopt(path, mp3->frame_index())) {
        // The source is closed here; from now on the frames are read through cursors of their own.
        source.reset();
        if (options_.rough_first) {
            std::vector<PeakPair> rough = rough_mp3_peaks(frames, scale, stop);
            if (!rough.empty()) track_.replace(std::move(rough), /*exact=*/false);
        }
        step_back();
        publish_tags();
        const int64_t count = frames.index().frames();
        const int64_t song = frames.song_samples();
        // With one worker, middle equals count, so no helper starts and the second bins stay
        // empty.
        const int64_t middle = options_.workers > 1 ? count / 2 : count;
        // Each set of bins starts at the song sample of its first frame, which for frame 0 is
        // negative by the encoder's delay.
        PeakBins first(scale, frames.song_sample_of(0), song);
        PeakBins second(scale, frames.song_sample_of(middle), song);
        bool second_whole = true;
        std::thread helper;
        if (middle < count) {
            helper = std::thread([&] {
                if (options_.background) lower_this_thread();
                // The helper writes second and second_whole, which this thread reads only after
                // the join.
                second_whole = decode_mp3_peaks(frames, middle, count, second, stop, yield);
            });
        }
        whole = decode_mp3_peaks(frames, 0, middle, first, stop, yield);
        if (helper.joinable()) helper.join();
        whole = whole && second_whole;
        std::vector<PeakRange> ranges(static_cast<size_t>(scale.pairs_for(song)));
        merge(first, ranges);
        merge(second, ranges);
        exact = pairs_of(ranges);
        // The exact pairs replace the rough ones; after a stop the rough pairs stay in the track.
        if (!stop.load()) track_.replace(exact, /*exact=*/true);
    } else {
        step_back();
        publish_tags();
        // Ogg Vorbis goes through libavcodec's faster decoder when it loads;
        // else the reader decodes. A format that seeks to the sample lets a
        // second reader (or decoder) start in the middle.
        const int64_t length = reader.length();
        AvcodecDecoder vorbis_decoder;
        const std::optional<VorbisSong> vorbis =
            source->format_name() == u"Vorbis" ? prepare_vorbis_peaks(path, length, vorbis_decoder)
                                               : std::nullopt;
        // Vorbis needs no warm-up; for other formats a negative warm-up from split_warm_up rules
        // out a split.
        const int64_t warm_up = vorbis ? 0 : split_warm_up(*source);
        const bool split =
            options_.workers > 1 && warm_up >= 0 && reader.duration_seconds() > kSplitSeconds;
        // -1 is pull_pcm_peaks' no-limit value, so an unsplit pull runs to the source's end;
        // split, the first half stops at the middle frame.
        const int64_t middle = split ? song_frames / 2 : -1;
        PeakBins first(scale, 0);
        PeakBins second(scale, std::max<int64_t>(middle, 0));
        bool second_whole = true;
        std::thread helper;
        if (split) {
            helper = std::thread([&] {
                if (options_.background) lower_this_thread();
                if (!vorbis) {
                    second_whole = pull_pcm_peaks_from(path, middle, warm_up, second, stop, yield);
                    return;
                }
                AvcodecDecoder decoder;
                std::string reason;
                second_whole = open_vorbis_decoder(*vorbis, decoder, reason) &&
                               decode_vorbis_peaks(path, *vorbis, decoder, middle, length, second,
                                                   stop, yield);
            });
        }
        // Only the first half publishes while decoding: each progress call appends its newly
        // settled pairs to the track.
        Publisher publisher(track_, first);
        const auto progress = [&] {
            publisher.settled();
            yield();
        };
        whole = vorbis ? decode_vorbis_peaks(path, *vorbis, vorbis_decoder, 0,
                                             split ? middle : length, first, stop, progress)
                       : pull_pcm_peaks(*source, first, middle, stop, progress);
        if (helper.joinable()) helper.join();
        // A stop also marks the result as not whole, so a stopped run is never cached.
        whole = whole && second_whole && !stop.load();
        if (split) {
            // The merged vector is as long as whichever half reaches further.
            std::vector<PeakRange> ranges(
                std::max(first.ranges().size() + static_cast<size_t>(first.first_pair()),
                         second.ranges().size() + static_cast<size_t>(second.first_pair())));
            merge(first, ranges);
            merge(second, ranges);
            exact = pairs_of(ranges);
            // The first half's settled pairs are already in the track and final.
            const int64_t shown = track_.filled();
            if (!stop.load() && static_cast<int64_t>(exact.size()) > shown)
                track_.append(exact.data() + shown, static_cast<int64_t>(exact.size()) - shown);
        } else {
            // Without a split, all remaining pairs, unsettled ones included, are published at the
            // end.
            publisher.all();
            exact = pairs_of(first.ranges());
        }
    }
    if (stop.load()) {
        finish(PeakOutcome::cancelled);
        return;
    }
    track_.set_exact();
    // Only a run that read every frame is cached, so a cut-short result is analysed again next
    // time.
    if (whole && key) cache.store(*key, CachedPeaks{rate, std::move(exact)});
    finish(whole ? PeakOutcome::done : PeakOutcome::cut_short);
}

}  // namespace audio
