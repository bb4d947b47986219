#pragma once
// One libavcodec audio decoder: its codec context, packet and frame, freed
// together when the object goes. Packets go in whole; what comes out is
// planar float, as the decoders of the codecs we use it for give it.
//
// One object per thread; objects share nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace audio {

class AvcodecDecoder {
public:
    // A decoded frame: `channels` planes of `frames` samples each, valid
    // until the next call on the decoder.
    struct Planes {
        const float* const* planes = nullptr;
        int channels = 0;
        int frames = 0;
    };

    enum class Codec { vorbis };

    AvcodecDecoder() = default;
    ~AvcodecDecoder();
    AvcodecDecoder(const AvcodecDecoder&) = delete;
    AvcodecDecoder& operator=(const AvcodecDecoder&) = delete;

    // Opens the decoder of `codec` with the codec's setup bytes (for Vorbis
    // its three header packets, Xiph-laced). False when the library cannot be loaded, lacks the
    // decoder or refuses the setup; `reason` then says which.
    bool open(Codec codec, const std::vector<uint8_t>& setup, std::string& reason);
    bool is_open() const { return open_; }

    // Decodes one packet and hands each frame it yields to `on_frame`
    // (`void(const Planes&)`). Returns the frames' total sample count, or -1
    // when the decoder refused the packet (damaged) or gave a format other
    // than planar float; the decoder goes on with the next packet either way.
    template <class OnFrame>
    int64_t decode(const uint8_t* data, size_t size, OnFrame&& on_frame) {
        if (!send(data, size)) return -1;
        int64_t total = 0;
        bool refused = false;
        for (Planes planes; receive(planes);) {
            if (planes.frames < 0) {
                refused = true;
                continue;
            }
            on_frame(static_cast<const Planes&>(planes));
            total += planes.frames;
        }
        return refused ? -1 : total;
    }

    // Forgets the packets before, as after a seek: the next packet only
    // primes the decoder.
    void flush();

private:
    bool send(const uint8_t* data, size_t size);
    // False when the decoder has no frame ready; frames -1 for a frame of a
    // format we do not take.
    bool receive(Planes& planes);

    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    std::vector<uint8_t> padded_;
    bool open_ = false;
};

}  // namespace audio
