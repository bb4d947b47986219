/*
 * Expands a track's sample table into one AccessUnit per sample. read_sample_table first reads the
 * sizes, whose count is the number of samples, and sums the durations. It then reads the chunk
 * offsets and the sample-to-chunk runs. Finally it walks the chunks in order, gives each chunk the
 * sample count of the run it falls in, and lays its samples back to back from the chunk's offset.
 * Each helper returns false when its box does not fit or its values cannot hold, which the caller
 * reports as damaged.
 */
#include "audio/mp4/sample_table.h"

#include <algorithm>

#include "audio/mp4/box.h"

namespace audio {

namespace {

// One stsc entry: from `first_chunk` up to the next run's first chunk, each chunk holds `samples`
// samples.
struct ChunkRun {
    uint32_t first_chunk;  // 1-based
    uint32_t samples;
};

// A full box's body after its version and flags, and the entry count that
// follows them, when `count` entries of `entry_bytes` fit in the rest.
bool table_of(ByteView box, size_t entry_bytes, ByteView& entries, uint32_t& count) {
    // The version and flags are skipped. The count is checked by division, so no product of count
    // and entry size is formed.
    box.skip(4);
    count = box.u32();
    if (!box.ok() || count > box.remaining() / entry_bytes) return false;
    entries = box;
    return true;
}

// A nonzero `fixed` means every sample has that size and no per-sample list follows. Then fixed
// times count must fit in the file; both are below 2^32, so the 64-bit product cannot wrap. The
// count is capped before anything is allocated.
bool read_sizes(ByteView stsz, uint64_t file_size, std::vector<uint32_t>& sizes) {
    stsz.skip(4);
    const uint32_t fixed = stsz.u32();
    const uint32_t count = stsz.u32();
    if (!stsz.ok() || count > kMaxAccessUnits) return false;
    if (fixed != 0) {
        if (fixed > kMaxAccessUnitBytes || uint64_t{fixed} * count > file_size) return false;
        sizes.assign(count, fixed);
        return true;
    }
    if (count > stsz.remaining() / 4) return false;
    sizes.resize(count);
    for (uint32_t& size : sizes) {
        size = stsz.u32();
        if (size == 0 || size > kMaxAccessUnitBytes) return false;
    }
    return true;
}

bool read_chunk_offsets(ByteView stbl, std::vector<uint64_t>& offsets) {
    ByteView entries;
    uint32_t count = 0;
    // stco is used whenever present, even when broken; co64 is looked for only without it.
    if (ByteView stco = find_box(stbl, box_type("stco")); stco.ok()) {
        if (!table_of(stco, 4, entries, count)) return false;
        offsets.resize(count);
        for (uint64_t& o : offsets) o = entries.u32();
        return true;
    }
    ByteView co64 = find_box(stbl, box_type("co64"));
    if (!co64.ok() || !table_of(co64, 8, entries, count)) return false;
    offsets.resize(count);
    for (uint64_t& o : offsets) o = entries.u64();
    return true;
}

// First chunks must strictly rise and each run must hold samples. Runs (1,10),(3,5) mean chunks 1
// and 2 hold 10 samples each, and chunk 3 onward hold 5.
bool read_chunk_runs(ByteView stsc, std::vector<ChunkRun>& runs) {
    ByteView entries;
    uint32_t count = 0;
    if (!table_of(stsc, 12, entries, count)) return false;
    runs.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        runs[i].first_chunk = entries.u32();
        runs[i].samples = entries.u32();
        entries.skip(4);  // sample description index
        const uint32_t before = i == 0 ? 0 : runs[i - 1].first_chunk;
        if (runs[i].first_chunk <= before || runs[i].samples == 0) return false;
    }
    return true;
}

// The sum of the sample durations; false when the table does not fit or the
// sum overflows.
bool read_durations(ByteView stts, uint64_t& total) {
    ByteView entries;
    uint32_t count = 0;
    if (!table_of(stts, 8, entries, count)) return false;
    total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t n = entries.u32();
        const uint64_t delta = entries.u32();
        // n and delta are each below 2^32, so their product fits in 64 bits; the total is kept
        // below UINT64_MAX/2.
        if (n * delta > UINT64_MAX / 2 - total) return false;
        total += n * delta;
    }
    return true;
}

}  // namespace

OpenFailure read_sample_table(ByteView stbl, uint64_t file_size, SampleTable& out) {
    // The result starts empty, so a second call never keeps samples from an earlier one.
    out = SampleTable{};
    std::vector<uint32_t> sizes;
    ByteView stsz = find_box(stbl, box_type("stsz"));
    if (!stsz.ok() || !read_sizes(stsz, file_size, sizes)) return OpenFailure::damaged;
    if (ByteView stts = find_box(stbl, box_type("stts")); stts.ok()) {
        if (!read_durations(stts, out.duration)) return OpenFailure::damaged;
    }
    // A track without samples succeeds without needing the chunk tables.
    if (sizes.empty()) return OpenFailure::none;

    std::vector<uint64_t> chunks;
    std::vector<ChunkRun> runs;
    ByteView stsc = find_box(stbl, box_type("stsc"));
    // The first run must begin at chunk 1 so that every chunk falls in some run.
    if (!read_chunk_offsets(stbl, chunks) || !stsc.ok() || !read_chunk_runs(stsc, runs) ||
        runs.empty() || runs[0].first_chunk != 1)
        return OpenFailure::damaged;

    out.samples.reserve(sizes.size());
    size_t s = 0, run = 0;
    for (size_t c = 0; c < chunks.size() && s < sizes.size(); ++c) {
        while (run + 1 < runs.size() && runs[run + 1].first_chunk <= c + 1) ++run;
        uint64_t at = chunks[c];
        for (uint32_t k = 0; k < runs[run].samples && s < sizes.size(); ++k, ++s) {
            // The comparison is written as a subtraction, so at + size is never formed and cannot
            // overflow.
            if (at > file_size || sizes[s] > file_size - at) {
                // Cut short: what follows lies past the end (a later chunk
                // placed before this one is not worth believing either).
                out.truncated = true;
                return OpenFailure::none;
            }
            out.samples.push_back({static_cast<uint32_t>(at), sizes[s]});
            at += sizes[s];
        }
    }
    // The chunks ran out before the sizes did. Chunks beyond the last size are ignored by the loop
    // condition.
    if (s < sizes.size()) return OpenFailure::damaged;
    return OpenFailure::none;
}

}  // namespace audio
