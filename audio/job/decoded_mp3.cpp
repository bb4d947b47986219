#include "audio/job/decoded_mp3.h"

#include <algorithm>

#include "audio/mp3/frame_header_mp3.h"
#include "audio/mp3/mad_decoder.h"

namespace audio {

DecodedMp3::DecodedMp3() : decoder_(std::make_unique<MadDecoder>()) {}

DecodedMp3::~DecodedMp3() = default;

void DecodedMp3::on_data(const Block& block) {
    std::lock_guard<std::recursive_mutex> guard(lock());
    const size_t n = std::min<size_t>(size_t(std::max(block.channels, 0)), block.length());
    bytes_.insert(bytes_.end(), block.data.data(), block.data.data() + n);
    decode(false);
}

void DecodedMp3::finish() {
    std::lock_guard<std::recursive_mutex> guard(lock());
    decode(true);
}

void DecodedMp3::decode(bool end) {
    FrameHeaderMp3 header;
    while (!broken_ && decoded_ + 4 <= bytes_.size()) {
        if (!header.parse(&bytes_[decoded_]) || header.frame_length <= 0) {
            broken_ = true;
            return;
        }
        const size_t length = size_t(header.frame_length);
        if (decoded_ + length > bytes_.size()) return;  // the rest comes later
        // libmad reads a little beyond the frame: the next bytes, or zeros.
        const size_t guard = MadDecoder::kGuardBytes;
        if (!end && decoded_ + length + guard > bytes_.size()) return;
        frame_.assign(
            bytes_.begin() + std::ptrdiff_t(decoded_),
            bytes_.begin() + std::ptrdiff_t(std::min(bytes_.size(), decoded_ + length + guard)));
        frame_.resize(length + guard, 0);
        if (decoder_->decode(frame_.data(), frame_.size()) && decoder_->channels() >= 1) {
            const int32_t* s = decoder_->samples(0);
            for (int i = 0; i < decoder_->length(); ++i)
                pcm_.push_back(static_cast<float>(s[i] * (1.0 / (1 << 28))));
        } else {
            pcm_.insert(pcm_.end(), size_t(header.samples), 0.0f);
        }
        decoded_ += length;
    }
}

}  // namespace audio
