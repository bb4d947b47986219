#include "audio/peaks/vorbis_peaks.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "audio/ffmpeg/avcodec_decoder.h"
#include "audio/ogg_page/ogg_packet_reader.h"
#include "platform/services/file_stream.h"
#include "platform/services/log.h"

namespace audio {

namespace {

// A packet's output ends at most half its block (4096 samples at most) after
// the packet before, and decoding from a page starts two packets later at
// worst (the rest of a packet begun before it, then one that only primes).
constexpr int64_t kPreRoll = 3 * 4096;
// Bisection stops when the span left is this small: what it leaves is
// decoded and thrown away (about a second at 128 kbit/s).
constexpr uint32_t kBisectBytes = 16 * 1024;
// Samples held before a page places them; a stream that ends packets this
// rarely is not one we decode.
constexpr size_t kMaxUnplaced = size_t{1} << 22;
// Granule positions past this (a thousand years of audio) are damage.
constexpr int64_t kMaxGranule = int64_t{1} << 50;
// Damage hides at most this many samples (six minutes at 44.1 kHz); a page
// that places its output further on than that is believed no more than one
// that places it before what is there.
constexpr int64_t kMaxGap = int64_t{1} << 24;

// The byte offset of the last page found whose granule position is at most
// `target` (0 when none is).
uint32_t page_before(OggPacketReader& reader, uint32_t file_size, int64_t target) {
    uint32_t lo = 0, hi = file_size, best = 0;
    while (hi - lo > kBisectBytes) {
        const uint32_t middle = lo + (hi - lo) / 2;
        OggPageHeader page;
        uint32_t at = 0;
        if (!reader.granule_page_at(middle, hi - middle, page, at)) {
            hi = middle;
        } else if (page.granule <= target) {
            best = lo = at;
        } else {
            hi = middle;
        }
    }
    return best;
}

// One part's decode: mixes each frame to mono and hands it to the bins at
// its place.
class PartDecode {
public:
    PartDecode(PeakBins& bins, int64_t to) : bins_(bins), to_(to) {}

    // Forgets what is not yet placed (after damage or a seek).
    void restart() {
        placed_ = false;
        top_ = false;
        unplaced_.clear();
    }
    // The stream's headers were just read: what follows starts at sample 0.
    void at_top() { top_ = true; }
    bool placed() const { return placed_; }
    // The place of the first sample placed.
    int64_t first_placed() const { return first_placed_; }
    bool full() const { return unplaced_.size() > kMaxUnplaced; }

    void frame(const AvcodecDecoder::Planes& frame) {
        const float* mono = mix(frame);
        const auto n = static_cast<size_t>(frame.frames);
        if (!placed_) {
            unplaced_.insert(unplaced_.end(), mono, mono + n);
            return;
        }
        emit(mono, static_cast<int64_t>(n));
    }

    // The page that ended a packet just decoded ends at `granule`: what was
    // waiting for a place takes it. At the stream's end, samples past the
    // last granule are padding (so a song of one page, decoded from its
    // headers on, starts at 0; the granule places its end).
    void page_end(int64_t granule, bool end_of_stream) {
        if (!placed_) {
            placed_ = true;
            const bool whole_song = end_of_stream && top_;
            position_ = whole_song ? 0 : granule - static_cast<int64_t>(unplaced_.size());
            first_placed_ = position_;
            emit(unplaced_.data(), static_cast<int64_t>(unplaced_.size()));
            unplaced_.clear();
        }
        if (end_of_stream) to_ = std::min(to_, granule);
    }

    bool done() const { return placed_ && position_ >= to_; }

private:
    const float* mix(const AvcodecDecoder::Planes& frame) {
        if (frame.channels == 1) return frame.planes[0];
        const auto n = static_cast<size_t>(frame.frames);
        mono_.resize(n);
        float* out = mono_.data();
        const float* const* in = frame.planes;
        if (frame.channels == 2) {
            size_t i = 0;
#if defined(__SSE2__)
            // Four at a time (the same sums and halvings as the plain loop).
            const __m128 half = _mm_set1_ps(0.5f);
            for (; i + 4 <= n; i += 4) {
                const __m128 sum = _mm_add_ps(_mm_loadu_ps(in[0] + i), _mm_loadu_ps(in[1] + i));
                _mm_storeu_ps(out + i, _mm_mul_ps(sum, half));
            }
#endif
            for (; i < n; ++i) out[i] = (in[0][i] + in[1][i]) * 0.5f;
            return out;
        }
        std::copy(in[0], in[0] + n, out);
        for (int c = 1; c < frame.channels; ++c)
            for (size_t i = 0; i < n; ++i) out[i] += in[c][i];
        const float share = 1.0f / static_cast<float>(frame.channels);
        for (size_t i = 0; i < n; ++i) out[i] *= share;
        return out;
    }

    // Samples from `position_` on; the bins take those in [their next sample, to).
    void emit(const float* mono, int64_t n) {
        const int64_t start = position_;
        position_ += n;
        const int64_t next = bins_.next_sample();
        const int64_t from = std::max<int64_t>(start, next);
        const int64_t end = std::min<int64_t>(position_, to_);
        if (end <= from) return;
        if (from - next > kMaxGap) {
            placed_ = false;  // the next page places the output again
            return;
        }
        if (from > next) bins_.skip(from - next);  // samples lost to damage
        bins_.add_float(mono + (from - start), end - from);
    }

    PeakBins& bins_;
    int64_t to_;
    bool placed_ = false;
    bool top_ = false;
    int64_t position_ = 0;
    int64_t first_placed_ = 0;
    std::vector<float> unplaced_;
    std::vector<float> mono_;
};

}  // namespace

std::optional<VorbisSong> prepare_vorbis_peaks(const std::u16string& path, int64_t length,
                                               AvcodecDecoder& decoder) {
    platform::FileStream file;
    if (!file.open(path, platform::FileStream::mode_read)) return std::nullopt;
    std::optional<VorbisSong> song = read_vorbis_song(file);
    if (!song || song->last_granule != length || length <= 0) return std::nullopt;
    std::string reason;
    if (!open_vorbis_decoder(*song, decoder, reason)) {
        platform::get_log() << "Vorbis peaks: " << reason << "; decoding with Tremor\n";
        return std::nullopt;
    }
    return song;
}

bool decode_vorbis_peaks(const std::u16string& path, const VorbisSong& song,
                         AvcodecDecoder& decoder, int64_t from, int64_t to, PeakBins& bins,
                         const std::atomic<bool>& stop, const std::function<void()>& on_progress) {
    platform::FileStream file;
    if (!file.open(path, platform::FileStream::mode_read)) return false;
    OggPacketReader reader(file, song.serial);
    PartDecode part(bins, to);
    // A part inside the song starts from a page before it; should that page
    // place the output after `from` even so, the part starts from the top.
    bool from_top = from <= kPreRoll;
    reader.start_at(from_top ? 0 : page_before(reader, file.size(), from - kPreRoll));
    for (OggPacketReader::Packet packet; reader.next(packet);) {
        if (stop.load(std::memory_order_relaxed)) return false;
        if (packet.after_gap) {
            decoder.flush();
            part.restart();
        }
        // Header packets (an odd first byte) carry no audio, and their pages'
        // granule positions place none; the last one, the setup, comes just
        // before the song's first sample.
        if (packet.size == 0 || (packet.data[0] & 1) != 0) {
            if (packet.size > 0 && packet.data[0] == 5) part.at_top();
            continue;
        }
        const int64_t decoded =
            decoder.decode(packet.data, packet.size,
                           [&part](const AvcodecDecoder::Planes& frame) { part.frame(frame); });
        if (decoded < 0 || part.full()) {
            decoder.flush();
            part.restart();
            continue;
        }
        if (packet.granule < 0 || packet.granule > kMaxGranule) continue;
        const bool first_place = !part.placed();
        part.page_end(packet.granule, packet.end_of_stream);
        if (first_place && !from_top && part.first_placed() > from) {
            from_top = true;
            reader.start_at(0);
            decoder.flush();
            part.restart();
            continue;
        }
        if (on_progress) on_progress();
        if (part.done() || packet.end_of_stream) return true;
    }
    return false;
}

}  // namespace audio
