#include "audio/job/two_core_encoding.h"

#include <algorithm>
#include <thread>

#include "audio/encoder/lame_encoder.h"
#include "audio/encoder/lame_tag_frame.h"
#include "audio/job/decoded_mp3.h"
#include "audio/job/splice_mp3.h"
#include "audio/job/true_peak_limiter.h"

namespace audio {

namespace {

// Frames the second encoder runs before the middle, and the first past it.
constexpr int64_t kLeadFrames = 12;
constexpr int64_t kTrailFrames = 6;
// Frames the second encoder needs before its frames can be joined on, and
// the first encoder's last frames, made from its padding, that cannot.
constexpr int64_t kSettleFrames = 6;
constexpr int64_t kEndFrames = 3;
// Shorter signals are encoded in one piece (halving them gains little).
constexpr int64_t kShortestFrames = 64;

// Encodes samples [from, to) whole frames at a time, then flushes.
bool encode_range(LameEncoder& encoder, const std::vector<int16_t>& samples, int64_t from,
                  int64_t to, const std::function<bool()>& stopped,
                  const std::function<void(double)>* progress, std::vector<uint8_t>& mp3) {
    std::vector<uint8_t> out(LameEncoder::kOutputBytes);
    const int64_t frame = encoder.frame_size();
    for (int64_t at = from; at < to; at += frame) {
        if ((at - from) % (frame * 16) == 0) {
            if (stopped()) return false;
            if (progress) (*progress)(double(at - from) / double(to - from));
        }
        const int32_t count = static_cast<int32_t>(std::min(frame, to - at));
        const int bytes =
            encoder.encode(samples.data() + at, nullptr, count, out.data(), out.size());
        if (bytes < 0) return false;
        mp3.insert(mp3.end(), out.begin(), out.begin() + bytes);
    }
    const int bytes = encoder.flush(out.data(), out.size());
    if (bytes < 0) return false;
    mp3.insert(mp3.end(), out.begin(), out.begin() + bytes);
    return true;
}

// Decodes frames [from, to) of `mp3` and measures the true peak of the
// samples of frames [first, last) among them; the frames before `first`
// give the decoder its reservoir and overlap, those from `last` on the
// samples' neighbours.
double decoded_peak(const std::vector<uint8_t>& mp3, const std::vector<SpliceMp3::Frame>& frames,
                    size_t from, size_t first, size_t last, size_t to) {
    const size_t begin = frames[from].at;
    const size_t end = to < frames.size() ? frames[to].at : mp3.size();
    DecodedMp3 decoded;
    {
        const Block block{Buffer(mp3.data() + begin, end - begin),
                          static_cast<int32_t>(end - begin), 0, 0};
        std::lock_guard<std::recursive_mutex> guard(decoded.lock());
        decoded.on_data(block);
    }
    decoded.finish();
    const int64_t frame = frames[from].header.samples;
    const std::vector<float>& pcm = decoded.pcm();
    return TruePeakLimiter::true_peak_of(pcm.data(), static_cast<int64_t>(pcm.size()),
                                         int64_t(first - from) * frame,
                                         int64_t(last - from) * frame);
}

}  // namespace

TwoCoreEncoding::Result TwoCoreEncoding::encode(const std::vector<int16_t>& samples, int32_t rate,
                                                int32_t bitrate, bool info_frame,
                                                const std::function<bool()>& stopped,
                                                const std::function<void(double)>& progress) {
    Result result;
    const int32_t kbps = bitrate / 1000;
    LameEncoder first, second;
    if (!first.open(rate, 1, kbps) || !second.open(rate, 1, kbps)) return result;
    const int64_t frame = first.frame_size();
    const int64_t n = static_cast<int64_t>(samples.size());
    // Frames stand for the same samples in both encodings only where the
    // library does not resample (its resampler's phase would differ).
    if (frame <= 0 || n < kShortestFrames * frame || first.out_sample_rate() != rate ||
        first.encoder_delay() != second.encoder_delay())
        return result;

    const int64_t middle = n / 2 / frame;  // in frames
    const int64_t offset = middle - kLeadFrames;
    std::vector<uint8_t> a, b;
    bool b_ok = false;
    std::thread helper(
        [&] { b_ok = encode_range(second, samples, offset * frame, n, stopped, nullptr, b); });
    const bool a_ok =
        encode_range(first, samples, 0, (middle + kTrailFrames) * frame, stopped, &progress, a);
    helper.join();
    if (!a_ok || !b_ok) return result;

    std::vector<uint8_t> joined;
    if (!SpliceMp3::join(a, b, offset, offset + kSettleFrames, middle + kTrailFrames - kEndFrames,
                         joined, &result.joined_at))
        return result;

    std::vector<SpliceMp3::Frame> frames;
    if (!SpliceMp3::frames_of(joined, frames)) return result;
    // The decoder of the second half starts early enough to have the
    // reservoir (at most three frames back) and the overlap by its first
    // judged frame.
    const size_t join = static_cast<size_t>(result.joined_at);
    const size_t split = join - 2, lead = join >= 8 ? join - 8 : 0;
    double second_peak = 0;
    helper = std::thread([&] {
        second_peak = decoded_peak(joined, frames, lead, split, frames.size(), frames.size());
    });
    const double first_peak = decoded_peak(joined, frames, 0, 0, split, join);
    helper.join();
    result.decoded_peak = std::max(first_peak, second_peak);
    result.out_sample_rate = first.out_sample_rate();
    if (info_frame) {
        LameTagFacts facts;
        facts.sample_rate = result.out_sample_rate;
        facts.channels = 1;
        facts.kbps = kbps;
        facts.frames = static_cast<int64_t>(frames.size());
        facts.audio_bytes = static_cast<int64_t>(joined.size());
        facts.delay = first.encoder_delay();
        const int64_t padding = facts.frames * frame - facts.delay - n;
        if (padding < 0 || padding > 4095) return result;
        facts.padding = static_cast<int32_t>(padding);
        facts.lowpass_hz = first.lowpass_hz();
        facts.quality = first.quality_figure();
        facts.music_crc = crc16_update(0, joined.data(), joined.size());
        result.mp3 = make_lame_tag_frame(facts);
        if (result.mp3.empty()) return result;
    }
    result.mp3.insert(result.mp3.end(), joined.begin(), joined.end());
    result.ok = true;
    return result;
}

}  // namespace audio
