#pragma once
// PeakAnalysis: makes the overview (PeakTrack) of one song on a background
// worker, so that choosing a file never waits for it.
//
// What the worker does, in order:
//   1. A cache hit (same host file, size and modification time) fills the
//      track at once, exact and complete.
//   2. Otherwise the song is opened through its own reader (any format the
//      program reads). For an MP3 file a rough overview from the frames' side
//      information appears first, within milliseconds.
//   3. The song's tags are read and published (tags()).
//   4. The exact overview. An MP3 file is split in two halves decoded by two
//      threads, which replace the rough overview in one step (a new
//      generation) when both are done. A long file of a format that seeks
//      to the sample (Ogg Vorbis, through libavcodec where it loads; FLAC as
//      stored; Opus) is split the same way: its first half fills the track
//      left to right, the second follows when both are done. Every other
//      format fills the track left to right as it decodes.
//   5. The exact peaks of a song read to its end go into the cache.
//
// Threads: start(), cancel(), wait() and the destructor belong to the owner's
// thread (the user interface); track(), tags(), outcome() may be read from
// any thread at any time. The worker makes the first overview (a cache hit,
// the rough MP3 one: milliseconds of work the view waits for) at the
// owner's priority, then drops to a low one (nice 10), as its helper runs,
// and yields often, so the player and the user interface keep their time.
// Cancelling (a new start(), cancel(), the destructor) returns within a few
// milliseconds: the workers look at the stop flag after every frame or block.
// Nothing is posted to the owner: a view polls the track from a timer (ten
// times a second is plenty) until track().complete().
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "audio/peaks/peak_track.h"
#include "audio/tags/song_tags.h"

namespace audio {

enum class PeakOutcome {
    idle,  // nothing started
    running,
    done,        // exact peaks of the whole song
    cached,      // exact peaks from the cache
    cut_short,   // the file could not be read to its end; the track keeps what it got
    unreadable,  // no reader accepted the file; the track stays empty
    cancelled,
};

class PeakAnalysis {
public:
    struct Options {
        int32_t pairs_per_second = 100;
        // Pairs of exactly rate / pairs_per_second samples (for waveform
        // files, whose readers want a whole number of samples per pair).
        bool whole_samples = false;
        bool use_cache = true;
        bool rough_first = true;  // the MP3 overview from the side information
        int workers = 2;          // threads for the formats that split
        // Workers at nice 10, yielding often: for a program that plays while
        // it analyses. A tool that only analyses runs at full speed.
        bool background = true;
    };

    PeakAnalysis();
    explicit PeakAnalysis(Options options);
    // Cancels the analysis and waits for its workers.
    ~PeakAnalysis();
    PeakAnalysis(const PeakAnalysis&) = delete;
    PeakAnalysis& operator=(const PeakAnalysis&) = delete;

    // Starts on the file at a device path; a running analysis is cancelled
    // first, and the track begins a new generation.
    void start(const std::u16string& path);
    void cancel();
    // Waits for the analysis to end (timeout_ms -1: no limit); true when it has.
    bool wait(int timeout_ms = -1);

    const PeakTrack& track() const { return track_; }
    PeakOutcome outcome() const { return outcome_.load(); }
    // The song's tags, once the worker has read them.
    std::optional<SongTags> tags() const;
    // The song's sample rate once it is known (0 before, and for unreadable files).
    int32_t sample_rate() const { return sample_rate_.load(); }

private:
    struct Run;
    void run(const std::u16string& path, Run& run);

    Options options_;
    PeakTrack track_;
    std::atomic<PeakOutcome> outcome_{PeakOutcome::idle};
    std::atomic<int32_t> sample_rate_{0};
    mutable std::mutex tags_lock_;
    std::optional<SongTags> tags_;
    std::shared_ptr<Run> current_;
    std::thread worker_;
};

}  // namespace audio
