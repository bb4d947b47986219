/*
 * Joins two MP3 byte streams of the same mono signal: the first stream's frames up to a chosen
 * frame, then the second's from there on. frames_of splits each stream into frames with their side
 * information, and main_data_before finds the main-data bytes lying in frames before a given one.
 * join looks for the first frame whose borrowed bytes in the second stream fit into the space
 * borrowed by the matching frame of the first, and copies them in.
 */
#include "audio/job/splice_mp3.h"

#include <algorithm>

namespace audio {

namespace {

// Whether every granule of two single-channel frames is windowed alike.
bool same_windows(const Mp3SideInfo& a, const Mp3SideInfo& b) {
    // Compares channel 0 of each granule, the only channel of a mono frame.
    for (int g = 0; g < a.granules; ++g)
        if (a.at[g][0].block_type != b.at[g][0].block_type ||
            a.at[g][0].mixed_block != b.at[g][0].mixed_block)
            return false;
    return a.granules == b.granules;
}

}  // namespace

bool SpliceMp3::frames_of(const std::vector<uint8_t>& mp3, std::vector<Frame>& frames) {
    frames.clear();
    for (size_t at = 0; at < mp3.size();) {
        Frame f;
        f.at = at;
        // A frame with a check word, one cut short, one from a different stream than the first
        // frame, or one that is not mono ends the split with false.
        if (mp3.size() - at < 4 || !f.header.parse(&mp3[at]) || f.header.crc ||
            size_t(f.header.frame_length) > mp3.size() - at ||
            (!frames.empty() && !f.header.same_stream(frames.front().header)) ||
            f.header.channels != 1)
            return false;
        f.side = parse_side_info(f.header, &mp3[at], uint32_t(f.header.frame_length));
        if (f.side.granules == 0 || f.header.frame_length < f.side.bytes) return false;
        f.length = f.header.frame_length;
        frames.push_back(f);
        at += size_t(f.length);
    }
    return !frames.empty();
}

std::vector<size_t> SpliceMp3::main_data_before(const std::vector<Frame>& frames, size_t f,
                                                size_t count) {
    std::vector<size_t> at;
    // Walks back from the frame before f, and within each frame from its last byte down to just
    // after its side information, then reverses, so positions come out in stream order. Fewer than
    // count come back when the stream's start is reached first.
    for (size_t i = f; i-- > 0 && at.size() < count;) {
        const Frame& frame = frames[i];
        const size_t begin = frame.at + size_t(frame.side.bytes);
        for (size_t b = frame.at + size_t(frame.length); b-- > begin && at.size() < count;)
            at.push_back(b);
    }
    std::reverse(at.begin(), at.end());
    return at;
}

bool SpliceMp3::join(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                     int64_t offset, int64_t from, int64_t to, std::vector<uint8_t>& out,
                     int64_t* joined_at) {
    std::vector<Frame> a, b;
    if (!frames_of(first, a) || !frames_of(second, b) ||
        !a.front().header.same_stream(b.front().header))
        return false;
    // Frame k of the first stream lines up with frame k - offset of the second. Starting at offset
    // + 1 and at 1 keeps both k and kb at least 1, so each candidate has frames before it in both
    // streams.
    for (int64_t k = std::max<int64_t>({from, offset + 1, 1}); k < to; ++k) {
        const int64_t kb = k - offset;
        if (k >= int64_t(a.size()) || kb >= int64_t(b.size())) break;
        const Mp3SideInfo& sa = a[size_t(k)].side;
        const Mp3SideInfo& sb = b[size_t(kb)].side;
        // The second stream's frame may borrow no more bytes than frame k of the first does. In
        // the layer III reservoir those bytes belong to frame k and later frames, so writing over
        // them leaves earlier frames intact. For example, with main_data_begin 300 in the first
        // and 120 in the second, the last 120 main-data bytes before frame k are replaced.
        if (sb.main_data_begin > sa.main_data_begin || !same_windows(sa, sb)) continue;
        const size_t reach = size_t(sb.main_data_begin);
        const std::vector<size_t> source = main_data_before(b, size_t(kb), reach);
        const std::vector<size_t> room = main_data_before(a, size_t(k), reach);
        // A candidate is skipped when either stream has too few main-data bytes before its frame.
        if (source.size() != reach || room.size() != reach) continue;
        out.assign(first.begin(), first.begin() + std::ptrdiff_t(a[size_t(k)].at));
        for (size_t i = 0; i < reach; ++i) out[room[i]] = second[source[i]];
        out.insert(out.end(), second.begin() + std::ptrdiff_t(b[size_t(kb)].at), second.end());
        // The join point is given as the first stream's frame index.
        if (joined_at) *joined_at = k;
        return true;
    }
    return false;
}

}  // namespace audio
