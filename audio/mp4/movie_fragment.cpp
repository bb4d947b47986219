/*
 * Turns one movie fragment box into access units for the track whose id `defaults` carries.
 * read_movie_fragment walks the fragment's track fragments and reads each one's header with
 * read_header, which settles the data base and the default duration and size. It then feeds that
 * track fragment's runs to read_run in order, sharing one running place `at`, so a run without its
 * own data offset continues where the previous run ended. Samples, total duration and the
 * truncated flag build up in the caller's FragmentSamples across calls.
 */
#include "audio/mp4/movie_fragment.h"

#include "audio/mp4/box.h"
#include "audio/mp4/sample_table.h"

namespace audio {

namespace {

// Track fragment header flags.
constexpr uint32_t kBaseDataOffset = 0x01;
constexpr uint32_t kDescriptionIndex = 0x02;
constexpr uint32_t kDefaultDuration = 0x08;
constexpr uint32_t kDefaultSize = 0x10;
constexpr uint32_t kDefaultFlags = 0x20;
// Track run flags.
constexpr uint32_t kDataOffset = 0x01;
constexpr uint32_t kFirstSampleFlags = 0x04;
constexpr uint32_t kSampleDuration = 0x100;
constexpr uint32_t kSampleSize = 0x200;
constexpr uint32_t kSampleFlags = 0x400;
constexpr uint32_t kCompositionOffset = 0x800;

// What a track fragment header settles for its runs: `base` is the file offset that run data
// offsets count from, and `duration` and `size` are the per-sample values a run uses when it
// leaves them out.
struct TrackFragment {
    uint64_t base = 0;
    uint32_t duration = 0;
    uint32_t size = 0;
};

// The header of a track fragment: false when it is not for `defaults`' track.
bool read_header(ByteView tfhd, uint64_t moof_offset, const FragmentDefaults& defaults,
                 TrackFragment& t) {
    // The version byte is dropped; only the 24 flag bits decide which optional fields follow, in
    // the fixed order read below.
    const uint32_t flags = tfhd.u32() & 0xFFFFFF;
    // A header for another track id makes the caller skip the whole track fragment; `ok()` catches
    // a body too short for these two words.
    if (tfhd.u32() != defaults.track_id || !tfhd.ok()) return false;
    // Without an explicit base the data counts from the fragment box (the
    // usual writers' "default base is moof").
    t.base = (flags & kBaseDataOffset) ? tfhd.u64() : moof_offset;
    // The description index and the default flags are not used, but they must be skipped so the
    // fields after them are read from the right place.
    if (flags & kDescriptionIndex) tfhd.skip(4);
    t.duration = (flags & kDefaultDuration) ? tfhd.u32() : defaults.sample_duration;
    t.size = (flags & kDefaultSize) ? tfhd.u32() : defaults.sample_size;
    if (flags & kDefaultFlags) tfhd.skip(4);
    return tfhd.ok();
}

// Appends the run's samples at `at` and advances it past each one. A data offset in the run resets
// `at` to the base plus that signed offset: base 1000 with 0xFFFFFFF8 gives 1000 - 8 = 992.
OpenFailure read_run(ByteView trun, const TrackFragment& t, uint64_t& at, uint64_t file_size,
                     FragmentSamples& out) {
    const uint32_t flags = trun.u32() & 0xFFFFFF;
    const uint32_t count = trun.u32();
    if (flags & kDataOffset) at = t.base + static_cast<int64_t>(static_cast<int32_t>(trun.u32()));
    if (flags & kFirstSampleFlags) trun.skip(4);
    // `entry` is the bytes of one per-sample record. Flags 0x301 (offset, duration, size) give 8,
    // so `count` may be at most remaining/8. The last test keeps the samples of all fragments
    // together within kMaxAccessUnits.
    size_t entry = 0;
    for (uint32_t f : {kSampleDuration, kSampleSize, kSampleFlags, kCompositionOffset})
        if (flags & f) entry += 4;
    if (!trun.ok() || (entry && count > trun.remaining() / entry) ||
        count > kMaxAccessUnits - out.samples.size())
        return OpenFailure::damaged;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t duration = (flags & kSampleDuration) ? trun.u32() : t.duration;
        const uint32_t size = (flags & kSampleSize) ? trun.u32() : t.size;
        // Skips the record's remaining fields: with entry 16 and both duration and size present, 8
        // bytes of flags and composition offset.
        trun.skip(entry - ((flags & kSampleDuration) ? 4 : 0) - ((flags & kSampleSize) ? 4 : 0));
        if (size == 0 || size > kMaxAccessUnitBytes) return OpenFailure::damaged;
        // A sample reaching past the file's end marks the result truncated and returns success;
        // the outer loops stop on that flag, keeping the samples before it.
        if (at > file_size || size > file_size - at) {
            out.truncated = true;
            return OpenFailure::none;
        }
        out.samples.push_back({static_cast<uint32_t>(at), size});
        out.duration += duration;
        at += size;
    }
    return OpenFailure::none;
}

}  // namespace

OpenFailure read_movie_fragment(ByteView moof, uint64_t moof_offset, uint64_t file_size,
                                const FragmentDefaults& defaults, FragmentSamples& out) {
    for (Box traf; next_box(moof, traf) && !out.truncated;) {
        if (traf.type != box_type("traf")) continue;
        TrackFragment t;
        // A missing or short header, or one for another track, skips this track fragment.
        if (!read_header(find_box(traf.body, box_type("tfhd")), moof_offset, defaults, t)) continue;
        // The first run starts at the base; later runs without a data offset follow on from the
        // previous run.
        uint64_t at = t.base;
        ByteView children = traf.body;
        for (Box run; next_box(children, run) && !out.truncated;) {
            if (run.type != box_type("trun")) continue;
            if (const OpenFailure f = read_run(run.body, t, at, file_size, out);
                f != OpenFailure::none)
                return f;
        }
        // A child box that did not fit inside the track fragment makes the fragment damaged, as a
        // broken box list in the fragment itself does below.
        if (!children.ok()) return OpenFailure::damaged;
    }
    return moof.ok() ? OpenFailure::none : OpenFailure::damaged;
}

}  // namespace audio
