/*
 * Wraps libmad so that each call decodes one MPEG audio frame into fixed-point PCM held inside the
 * decoder. State bundles the stream, frame and synth structs; the constructor initialises them and
 * the destructor finishes them in reverse order. decode() and decode_mixed() each point the stream
 * at the caller's bytes, decode one frame and synthesise it. The accessors then read the synth's
 * PCM until the next call.
 */
#include "audio/mp3/mad_decoder.h"

#include <mad.h>

#include <type_traits>

namespace audio {

// samples() reinterprets libmad's PCM as int32_t, which holds only while mad_fixed_t is a signed
// 32-bit type with 28 fractional bits.
static_assert(sizeof(mad_fixed_t) == sizeof(int32_t) && std::is_signed_v<mad_fixed_t>);
static_assert(MAD_F_FRACBITS == 28);
static_assert(MadDecoder::kGuardBytes == MAD_BUFFER_GUARD);

struct MadDecoder::State {
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    State() {
        mad_stream_init(&stream);
        mad_frame_init(&frame);
        mad_synth_init(&synth);
    }
    ~State() {
        mad_synth_finish(&synth);
        mad_frame_finish(&frame);
        mad_stream_finish(&stream);
    }
};

MadDecoder::MadDecoder() : state_(std::make_unique<State>()) {}
MadDecoder::~MadDecoder() = default;

bool MadDecoder::decode(const uint8_t* data, size_t size) {
    State& s = *state_;
    // Cleared first so that a failed decode leaves length() at 0 instead of showing the previous
    // frame.
    s.synth.pcm.length = 0;
    mad_stream_buffer(&s.stream, data, size);
    // Cleared on every call so that synthesis always gives full-rate output.
    s.stream.options &= ~MAD_OPTION_HALFSAMPLERATE;
    if (mad_frame_decode(&s.frame, &s.stream) != 0) return false;
    mad_synth_frame(&s.synth, &s.frame);
    return true;
}

bool MadDecoder::decode_mixed(const uint8_t* data, size_t size) {
    State& s = *state_;
    s.synth.pcm.length = 0;
    mad_stream_buffer(&s.stream, data, size);
    s.stream.options &= ~MAD_OPTION_HALFSAMPLERATE;
    if (mad_frame_decode(&s.frame, &s.stream) != 0) return false;
    if (MAD_NCHANNELS(&s.frame.header) == 2) {
        const unsigned slots = MAD_NSBSAMPLES(&s.frame.header);
        for (unsigned t = 0; t < slots; ++t) {
            for (int band = 0; band < 32; ++band) {
                // Each channel is halved before adding, so two full-scale values cannot overflow
                // 32 bits; 0x40000000 and 0x40000000 give 0x40000000.
                s.frame.sbsample[0][t][band] =
                    (s.frame.sbsample[0][t][band] >> 1) + (s.frame.sbsample[1][t][band] >> 1);
            }
        }
        // Marking the frame single-channel makes mad_synth_frame synthesise only channel 0, which
        // now holds the mix.
        s.frame.header.mode = MAD_MODE_SINGLE_CHANNEL;
    }
    mad_synth_frame(&s.synth, &s.frame);
    return true;
}

int MadDecoder::length() const {
    return state_->synth.pcm.length;
}
int MadDecoder::channels() const {
    return state_->synth.pcm.channels;
}
const int32_t* MadDecoder::samples(int channel) const {
    return reinterpret_cast<const int32_t*>(state_->synth.pcm.samples[channel]);
}

}  // namespace audio
